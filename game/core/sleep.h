#pragma once
// Sleep: a bed. Sleeping ends the day, wakes at 06:00 of the next one with full energy, a little health
// and less food and water, and reloads a scene so every day-based system moves on.

#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"
#include "engine/scene/template_ref.h"

#include <string>

namespace game {

class Clock;
class Vitals;
class SavePosition;

// One per bed. A bed at home (Home) lays the player down for 2 s before the day changes; any other bed
// changes the day at once and loads behind the loading screen.
class Sleep final : public engine::Component {
public:
	// Seconds the player lies in a home bed before the day changes.
	static constexpr float kLieDownSeconds = 2;
	// Seconds between the day change and the scene load at any other bed.
	static constexpr float kAwayBedSeconds = 2.5f;

	std::string lvlName;                        // the scene loaded after sleeping
	engine::ObjectRef loadingscene;             // the loading screen, shown at the day change; may be empty
	engine::TemplateRef ShowTxt;                // the "not now" message copied when sleeping is not allowed
	bool Home = false;                          // a bed at home, with the lying-down sequence
	engine::ObjectRef btn;                      // the sleep button, hidden while lying down
	engine::ObjectRef Pos;                      // where the player lies
	engine::ObjectRef plyr;                     // the player object; the scene's "Player" tag when empty
	engine::ObjectRef shock;                    // hidden when the player lies down; may be empty
	engine::Vec2 horseMorning{-16.8f, -14.88f}; // where the horse waits on the map in the morning
	engine::Vec2 dogMorning{-16, -5};           // where the dog waits on the map in the morning

	int CurentDay = 0;                        // state: the day that is ending, taken at the press
	bool sleeping = false;                    // state: a sleep is under way; further presses do nothing
	engine::Ref<Clock> clock;                 // state: the scene's clock, found at start
	engine::Ref<Vitals> vitals;               // state: the player's meters, found at start
	engine::Ref<SavePosition> positionKeeper; // state: the scene's position keeper, found at start

	void onBegin() override; // finds the clock, the player's meters and the position keeper

	// The bed's button: sleeps from 18:00 to 05:59 or when energy is 10 or less, else shows ShowTxt.
	void SleepBTN();

	static void describe(engine::Fields<Sleep> &fields);

private:
	engine::Routine LevelCo();
	void lieDown();     // the home bed's sequence: the player in the bed with his eyes shut
	void dayChange();   // 06:00 of the next day and the meters after a night
	void sceneChange(); // the horse and the dog to their morning spots, then the load of lvlName
	engine::GameObject *player() const;
};

} // namespace game
