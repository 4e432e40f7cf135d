#pragma once
// Input: what the player's fingers, keys and gamepad are doing this frame, for components to read.

#include "engine/core/math.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Pinch pixels one step of a mouse wheel is worth.
inline constexpr float kWheelPixels = 40;

// One finger on the screen (the mouse is finger 0).
struct Touch {
	int finger = 0;     // id, stable while the finger is down
	Vec2 screen;        // position, pixels from the top left
	Vec2 delta;         // movement since the previous frame, pixels
	bool onUi = false;  // the press began on a UI widget
	bool began = false; // it went down this frame
};

// A named action (what an on-screen button does) and the desktop keys and gamepad buttons that do it too.
struct ActionBinding {
	std::string action;               // "attack", "use", "inventory", ...
	std::vector<std::string> keys;    // key names ("space", "e")
	std::vector<std::string> buttons; // gamepad button names ("x", "a")
};

// The desktop's usual map: attack = space, j or pad X / right shoulder; use = e, enter, k or pad A;
// inventory = i, tab or pad Y; back = escape, backspace, a phone's back (acback) or pad B; confirm (press the focused button of a
// ButtonNavigator panel) = enter or pad A; the tools axe, pickaxe, weapon (the sword) and gun = 1, 2, 3, 4 or
// the pad's left, up, right and down.
std::vector<ActionBinding> defaultBindings();

class Input {
public:
	// Fingers down now, in the order they went down.
	const std::vector<Touch> &touches() const { return touches_; }
	// Change of the distance between the first two world fingers this frame, pixels (plus the mouse
	// wheel); positive spreads apart (zoom in).
	float pinchDelta() const { return pinchDelta_; }

	bool keyHeld(std::string_view key) const;
	// The key went down this frame.
	bool keyPressed(std::string_view key) const;
	void keyDown(const std::string &key);
	void keyUp(const std::string &key);

	// Gamepad buttons by name ("a", "b", "x", "y", "lb", "rb", "start", "back"), like keys.
	bool buttonHeld(std::string_view button) const;
	bool buttonPressed(std::string_view button) const;
	void buttonDown(const std::string &button);
	void buttonUp(const std::string &button);

	// The walking direction from WASD, the arrows and the gamepad's left stick together: each axis -1..1,
	// up is +y, length at most 1; zero when none is used. The on-screen joystick adds it to its own.
	Vec2 move() const;
	// An action is held (or went down this frame) when any of its keys or gamepad buttons is.
	bool actionHeld(std::string_view action) const;
	bool actionPressed(std::string_view action) const;
	// Lets go of every key, button and the stick (the window lost focus, the gamepad was unplugged).
	void releaseAll();

	Vec2 gamepadStick; // left stick, each axis -1..1 (up is +y), dead zone applied
	float wheel = 0;   // mouse wheel steps this frame, as pinch pixels
	std::vector<ActionBinding> bindings = defaultBindings(); // what each named action listens to

	// Called by the engine's pointer routing.
	void fingerDown(int finger, Vec2 screen, bool onUi);
	void fingerMove(int finger, Vec2 screen);
	void fingerUp(int finger);
	// Computes this frame's pinch; called once a frame after the pointer events.
	void endPointerEvents();
	// Clears what lasts one frame; called at the end of the frame.
	void endFrame();

private:
	std::vector<Touch> touches_;              // fingers down
	std::vector<std::string> keysHeld_;       // keys down
	std::vector<std::string> keysPressed_;    // keys that went down this frame
	std::vector<std::string> buttonsHeld_;    // gamepad buttons down
	std::vector<std::string> buttonsPressed_; // gamepad buttons that went down this frame
	float pinchDelta_ = 0;                    // this frame's pinch
	float lastPinchDistance_ = -1;            // distance of the two pinch fingers last frame, or -1
};

} // namespace engine
