#pragma once
// Doors into other scenes, some open only in working hours, and the player's door button.

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"
#include "game/core/door.h"
#include "game/core/player_state.h"

#include <string>

namespace game {

class Clock;

// A door (tag "Door") that loads its scene behind the loading screen.
class DoorHome final : public engine::Component, public DoorDestination {
public:
	std::string lvlName;            // the scene it opens
	engine::ObjectRef loadingscene; // the loading screen
	bool Seda = false;              // play the door's sound (its own AudioSource)
	bool Job = false;               // a workplace with opening hours
	int MinH = 0;                   // first open hour
	int MaxH = 24;                  // first closed hour
	engine::ObjectRef SaatKari;     // the notice that the place is closed
	engine::Ref<Clock> clock;       // state: the scene's clock, for a workplace

	void onBegin() override; // finds the clock

	void OpenDoor(); // a closed workplace shows its notice; otherwise the scene loads
	void setDestination(const std::string &scene) override { lvlName = scene; }

	static void describe(engine::Fields<DoorHome> &fields);

private:
	engine::Routine LevelCo();
};

// The player's door sensor: shows the door button while a door is in reach and he walks.
class OneBtnDoor final : public engine::Component {
public:
	engine::ObjectRef btn;         // the on-screen door button
	engine::Ref<DoorHome> dorcode; // state: the door in reach
	engine::Ref<RidingState> joy;  // state: the joystick, read for riding

	void onBegin() override;
	void onAreaStay(const engine::Contact &contact) override;
	void onAreaExit(const engine::Contact &contact) override;

	void OpenUp(); // opens the door in reach

	static void describe(engine::Fields<OneBtnDoor> &fields);
};

} // namespace game
