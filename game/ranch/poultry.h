#pragma once
// Hens and ostriches: the coop's hen slots filled by the hens owned, and the nests whose egg is laid the
// day after the bird's trough was filled; JamKon lets a pick-up that waits in the world (an egg in its
// nest, slime meat in the pen) go to the player once he comes near.

#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"

namespace game {

// One hen slot: its hen is shown once that many hens are owned.
class CoopManage final : public engine::Component {
public:
	engine::ObjectRef Morq; // the hen
	int adad = 1;           // the slot number

	void onBegin() override;

	static void describe(engine::Fields<CoopManage> &fields);
};

// One nest: at a load its egg stays only on the day after the bird's trough was filled, while the trough
// was not filled again today and the egg was not collected today.
class EggHen final : public engine::Component {
public:
	engine::ObjectRef Egg;   // the egg, a pick-up ("Egg" or "Ostrich Egg") that waits in the nest
	engine::ObjectRef yonje; // the bird's trough

	void onBegin() override;

	// Whether an egg lies in the nest on day `day`, with the trough filled on `fed` and the egg last
	// collected on `collected`.
	static bool laid(int day, int fed, int collected);

	static void describe(engine::Fields<EggHen> &fields);
};

// Marks an ostrich's nest; the nest's EggHen does the work.
class EggOstich final : public engine::Component {
public:
	static void describe(engine::Fields<EggOstich> &fields);
};

// On a trigger by a waiting pick-up: when the player's body enters, the pick-up's ItemMove and its
// colliders are switched on, so it starts (an egg stamps its day then) and flies to him.
class JamKon final : public engine::Component {
public:
	engine::ObjectRef item; // the waiting pick-up
	bool released = false;  // state: let go

	void onAreaEnter(const engine::Contact &contact) override;
	// Lets the pick-up go (also for a robot or a button).
	void release();

	static void describe(engine::Fields<JamKon> &fields);
};

} // namespace game
