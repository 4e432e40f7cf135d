#pragma once
// The farm view: the button that appears in a farm's area (OneBtnFarm) and the fixed view it opens
// (OpenFarm), where the player stands frozen, the camera is fixed and the plots take taps.

#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"

namespace game {

class JoyStick2;
class BoostActivate;

// On the object tagged "Farm" whose trigger area marks the farm.
class OpenFarm final : public engine::Component {
public:
	// Seconds after the start before the plots stop taking taps (they have loaded by then).
	static constexpr float kStartUpSeconds = 2;

	engine::ObjectRef Player;   // the player object
	engine::ObjectRef Cam;      // the main camera object
	engine::ObjectRef btns;     // the normal control group, hidden while the view is open
	engine::ObjectRef farmBtns; // the farm controls (seed buttons, close), shown while it is open
	engine::ObjectRef Pos;      // where the camera goes
	engine::ObjectRef plyrPos;  // where the player stands
	float zoom = 7;             // the camera's view half-height in the view, world units
	engine::ObjectRef Horse;    // the horse, hidden while the view is open
	engine::ObjectRef shild;    // the shield button (ActivateShild), reset on closing

	engine::Vec3 DefPlyrPos;    // state: the player's position before opening
	float DefZoom = 0;          // state: the camera's view half-height before opening
	bool FarmActivate = false;  // state: the view is open
	engine::Ref<JoyStick2> joy; // state: the player's joystick

	// Finds the joystick and starts FarmFalseFrst.
	void onBegin() override;
	// Opens the view; does nothing while it is open already.
	void OpenFarms();
	// The close button: puts everything back as it was; does nothing while it is closed.
	void CloseFarms();

	static void describe(engine::Fields<OpenFarm> &fields);

private:
	// After kStartUpSeconds the plots stop taking taps, unless the view was opened meanwhile.
	engine::Routine FarmFalseFrst();
	// Turns the plot component and the collider of every "FarmG" object on or off.
	void plots(bool on);
};

// On the player: shows the farm button while he stands in a farm's area ("Farm" tag).
class OneBtnFarm final : public engine::Component {
public:
	engine::ObjectRef btn;            // the button that opens the farm
	bool Barfi = false;               // this one opens the ice-land farm
	engine::Ref<OpenFarm> OpnFarmcod; // state: the farm whose area he is in
	engine::ObjectRef BarfiFarmCod;   // state: the ice-land farm whose area he is in (its own work
	                                  // completes it; it is opened through its OpenFarms operation)
	engine::Ref<BoostActivate> bost;  // state: the speed boost, reset when a farm opens

	void onBegin() override; // finds the speed boost
	void onAreaEnter(const engine::Contact &contact) override;
	void onAreaExit(const engine::Contact &contact) override;
	// Turned off or hidden: the area is left as far as this button is concerned.
	void onHidden() override;
	// The farm button: opens the farm met, if it is still there.
	void OpenFarmBtn();

	static void describe(engine::Fields<OneBtnFarm> &fields);

private:
	void forget();
};

} // namespace game
