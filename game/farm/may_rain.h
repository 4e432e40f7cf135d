#pragma once
// The day's weather roll (MayRain), the built sprinkler's display (spinkler) and Unpack, which lets an
// object stay put in the world when its parent moves.

#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"

#include <string>
#include <vector>

namespace engine {
class Animator;
}

namespace game {

// The weather object of a map scene: rolls "RainChance" once a day; a 4 means rain all that day.
class MayRain final : public engine::Component {
public:
	// The roll that brings rain; rolls run from 1 to kRollMax.
	static constexpr int kRainRoll = 4;
	static constexpr int kRollMax = 5;

	engine::Ref<engine::Animator> Anim; // the weather's animator, with the bool "baron"
	engine::ObjectRef BaronPartcle;     // the rain effect, shown while it rains
	engine::ObjectRef seda;             // a sound silenced while it rains

	int ShansBaran = 0;   // state: today's roll
	bool Raining = false; // state: it rains today

	// Rolls on the first load of a day, reuses the roll on later loads, and starts the rain.
	void onBegin() override;

	static void describe(engine::Fields<MayRain> &fields);
};

// Shows the sprinkler once it is built: the sprinklers replace their patches of ground.
class spinkler final : public engine::Component {
public:
	std::string Name;                        // the store key that reads 1 once it is built
	std::vector<engine::ObjectRef> Spinkler; // the two sprinkler objects
	std::vector<engine::ObjectRef> Zaminesh; // the two ground objects they replace

	void onLateTick() override; // calls Spinkler1
	// Shows the first two sprinklers and hides the first two ground objects when built.
	void Spinkler1();

	static void describe(engine::Fields<spinkler> &fields);
};

// Detaches its object from its parent as it starts, keeping its place in the world.
class Unpack final : public engine::Component {
public:
	void onBegin() override;

	static void describe(engine::Fields<Unpack> &fields);
};

} // namespace game
