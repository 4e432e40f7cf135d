#pragma once
// Beehives that give a jar of honey four days after the last one, the button that collects it near a hive,
// wild bees that fly about until caught, the bee count label and the limit on a shop offer.

#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"
#include "engine/ui/ui.h"

#include <string>

namespace engine {
class AudioSource;
class Rigidbody;
} // namespace engine

namespace game {

class BuyCow;

// On a hive's harvest trigger (a child of the hive, tagged "Asal"): honey four days after the last
// collection, the hive's name making the key.
class KandoAsal final : public engine::Component {
public:
	// Days from a collection to the next jar.
	static constexpr int kDays = 4;
	// Experience for a jar.
	static constexpr int kXp = 25;
	// Lowest and highest pitch of the collecting sound.
	static constexpr float kPitchLow = 0.8f;
	static constexpr float kPitchHigh = 1.2f;

	engine::ObjectRef Asal;               // the honey shown on the hive
	engine::Ref<engine::AudioSource> Sda; // the collecting sound
	int Day = 0;                          // state: the day read at start
	std::string Name;                     // state: the hive's name
	bool ndare = false;                   // state: no honey now

	void onBegin() override; // no honey yet: the honey and the trigger are hidden

	// Collects the jar; does nothing without honey.
	void GetAsal();

	// Whether a hive last collected on `collected` has honey on `day`.
	static bool full(int day, int collected);

	static void describe(engine::Fields<KandoAsal> &fields);
};

// On the player's reach: the collect button shows at a hive.
class OneBtnAsal final : public engine::Component {
public:
	engine::ObjectRef btn;           // the collect button
	engine::Ref<KandoAsal> farmCode; // state: the hive met

	void onAreaEnter(const engine::Contact &contact) override;
	void onAreaExit(const engine::Contact &contact) override;
	void harvest(); // collects the hive met and hides the button

	static void describe(engine::Fields<OneBtnAsal> &fields);
};

// On a label: the bees caught, white with some, red with none.
class ShowZanbor final : public engine::Component {
public:
	int Tdad = 0; // state: the bee count

	void onTick() override;

	static void describe(engine::Fields<ShowZanbor> &fields);
};

// A wild bee with a body: flies in random directions until caught, and stays gone once caught.
class ZanborMove final : public engine::Component {
public:
	// Shortest and longest flight in one direction, game seconds.
	static constexpr float kMinInterval = 1;
	static constexpr float kMaxInterval = 3;

	float speed = 1;                   // flying speed factor (units per second per unit of direction)
	engine::Vec2 Direction;            // state: this interval's direction, each axis -1..1
	bool move = false;                 // state: flying in this interval
	engine::Ref<engine::Rigidbody> rb; // state: the body

	void onBegin() override; // a bee caught before is removed; otherwise it starts flying
	void onTick() override;  // the body's velocity

	// Catches the bee: one more "Zanbor", and it is gone for good.
	void GetBee();

	bool handlesTap() const override { return true; }
	void onTap() override { GetBee(); } // the bee itself is its button

	static void describe(engine::Fields<ZanborMove> &fields);

private:
	engine::Routine TimeToChange();
};

// On a shop offer: once the count reaches the limit, its texts hide and its button stops taking presses.
class StopSellAsal final : public engine::Component {
public:
	std::string Name;                // the count key
	int Adad = 1;                    // the limit
	engine::ObjectRef Txts;          // the offer's texts
	engine::Ref<engine::Button> Btn; // its button
	engine::Ref<BuyCow> shop;        // state: the shop's buy logic, found once the limit is reached

	void onTick() override;

	static void describe(engine::Fields<StopSellAsal> &fields);
};

} // namespace game
