#pragma once
// Input: what the player's fingers, keys and gamepad are doing this frame, for components to read.

#include "engine/core/math.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One finger on the screen (the mouse is finger 0).
struct Touch {
	int finger = 0;     // id, stable while the finger is down
	Vec2 screen;        // position, pixels from the top left
	Vec2 delta;         // movement since the previous frame, pixels
	bool onUi = false;  // the press began on a UI widget
	bool began = false; // it went down this frame
};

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

	Vec2 gamepadStick;                       // left stick, each axis -1..1 (up is +y)
	std::vector<std::string> gamepadButtons; // face and shoulder buttons held ("a", "b", "x", "y", ...)
	float wheel = 0;                         // mouse wheel steps this frame, as pinch pixels

	// Called by the engine's pointer routing.
	void fingerDown(int finger, Vec2 screen, bool onUi);
	void fingerMove(int finger, Vec2 screen);
	void fingerUp(int finger);
	// Computes this frame's pinch; called once a frame after the pointer events.
	void endPointerEvents();
	// Clears what lasts one frame; called at the end of the frame.
	void endFrame();

private:
	std::vector<Touch> touches_;           // fingers down
	std::vector<std::string> keysHeld_;    // keys down
	std::vector<std::string> keysPressed_; // keys that went down this frame
	float pinchDelta_ = 0;                 // this frame's pinch
	float lastPinchDistance_ = -1;         // distance of the two pinch fingers last frame, or -1
};

} // namespace engine
