#pragma once
// JoyStick2: the on-screen joystick, and the walking and riding physics it drives.

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "engine/ui/ui.h"
#include "game/core/player_state.h"

namespace engine {
class Animator;
class Rigidbody;
} // namespace engine

namespace game {

class Player;
class SvarShodnAsb;

// On the joystick's background image in the HUD. A press or drag gives the walking direction and,
// up to the background's edge, the speed; the desktop's keys and gamepad stick feed it too. The
// player is the scene's object tagged "Player"; while he rides, the same input steers the horse.
//
// Local coordinates: a pointer's offset from the background's centre, in canvas units, taken over
// half the background's size, so the background's edge is at 1 on each axis and a drag to (or past)
// the edge walks at full speed.
class JoyStick2 final : public engine::Component, public engine::PointerReceiver, public RidingState {
public:
	// Speed of the ridden horse, units per second (the boost does not change it).
	static constexpr float kHorseSpeed = 13;
	// Knob offset from the centre, canvas units, past which the player turns to that side.
	static constexpr float kTurnOffset = 0.5f;

	engine::Vec3 InputDir; // state: the current input, each axis -1..1, length at most 1; z stays 0
	float speed = 0;       // state: the walking speed in use, units per second
	float speedAsli = 6;   // the base walking speed, units per second (the boost sets 9, then 6)
	float S = 0;           // state: a quarter of the player's speed, fed to his walk animation
	float SAsb = 0;        // state: a quarter of the horse's speed, fed to its walk animation
	bool Riding = false;   // state: the player is on the horse
	bool rast = false;     // state: the player faces right
	float zPos = 0.32f;    // the player's scale (positive: facing his art's own way, right)
	float zposAsb = 0;     // state: the horse's scale, taken at start

	engine::ObjectRef JoystickImage;   // the knob, a child of this background
	float offset = 3;                  // divisor from the background's size to the knob's travel
	engine::Color def{1, 1, 1, 1};     // colour of the background while in use
	engine::Color hide{1, 1, 1, 0.5f}; // colour of the background at rest
	engine::ObjectRef Asb;             // the horse
	engine::ObjectRef asbBtn;          // the mount/dismount button
	engine::ObjectRef editAsb;         // shown with the mount button; may be empty
	bool Map = false;                  // this scene has the horse
	float asbReach = 2.5f; // world units from the horse within which the walking player sees asbBtn

	bool pressed = false; // state: a finger holds the joystick

	void onBegin() override;
	void onTick() override;
	void onPhysicsTick() override;
	void onHidden() override;
	bool riding() const override { return Riding; }

	// Pointer routing: a press is handled exactly like a drag.
	void pointerDown(const engine::PointerEvent &event) override;
	void pointerMove(const engine::PointerEvent &event) override;
	void pointerUp(const engine::PointerEvent &event, bool inside) override;

	// Takes a point in the background's local coordinates (see above) as the input.
	void Drag(float x, float y);
	// Lets go: no input, the knob back at the centre.
	void Release();

	static void describe(engine::Fields<JoyStick2> &fields);

private:
	void dragAt(engine::Vec2 screen);
	// Drag with the background's rect already found (nullptr: it has none), so a tick lays it out once.
	void dragIn(float x, float y, const engine::Rect *rect);
	void placeKnob();
	void placeKnob(const engine::Rect *rect);
	void colourBackground();

	engine::ObjectRef player_;                  // the player object
	engine::Ref<engine::Rigidbody> playerBody_; // his body
	engine::Ref<engine::Animator> playerAnim_;  // his animator
	engine::Ref<Player> actions_;               // his tools; a swing locks the joystick
	engine::Ref<SvarShodnAsb> rider_;           // mounting and dismounting
	engine::Ref<engine::Rigidbody> horseBody_;  // the horse's body
	engine::Ref<engine::Animator> horseAnim_;   // the horse's animator
	bool keyDriven_ = false;                    // the keys or the gamepad gave the input last frame
};

} // namespace game
