#pragma once
// The desktop game: a resizable SDL window, its events turned into the engine's pointers, keys and
// gamepad, the frame loop, the player's settings applied as they change, and the sound device.

#include "engine/runtime/engine.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class SettingsHost;
} // namespace engine

namespace platform {

// One thing the player did, as the window hands it to the engine.
struct PlayerInput {
	enum class Kind {
		Pointer,    // a finger or the mouse: `pointer`
		KeyDown,    // a key went down: `name`
		KeyUp,      // a key was let go: `name`
		ButtonDown, // a gamepad button went down: `name`
		ButtonUp,   // a gamepad button was let go: `name`
		Stick,      // the gamepad's left stick moved to `value` (each axis -1..1, up is +y)
		Wheel,      // the mouse wheel turned `value.x` steps
		Mark,       // the player marked this moment (F9): nothing for the engine
	} kind = Kind::Pointer;
	engine::PointerEvent pointer; // the pointer event, screen pixels
	std::string name;             // the key or button
	engine::Vec2 value;           // the stick's position or the wheel's steps
};

// Hands one input to the engine.
void applyInput(engine::Engine &engine, const PlayerInput &input);

// What the input of a recorded session passes through: before each frame it takes from the front of what
// waits the part this frame gets, hands that to the engine and writes it down; the rest waits.
class InputGate {
public:
	virtual ~InputGate() = default;
	virtual void beforeFrame(std::deque<PlayerInput> &waiting) = 0;
	// After each frame the engine ran.
	virtual void afterFrame() = 0;
};

struct DesktopRun {
	engine::Engine *engine = nullptr;         // the game's engine, its start scene already asked for
	engine::SettingsHost *settings = nullptr; // the player's settings, applied as they change
	std::function<void()> flush;              // writes the save at once with a full sync
	std::function<std::vector<std::string>()> statusLines; // drawn over every frame while not empty
	std::function<std::vector<std::string>()> beforeClose; // runs as the loop ends; its lines are shown
	                                                       // to the player before the window closes
	int width = 1280;                                      // the window's first width, pixels
	int height = 720;                                      // the window's first height, pixels
	double fixedStep = 0;     // seconds each frame advances the game whatever the real time; 0: the real time
	bool fixedScreen = false; // the engine's screen size stays as set, its picture scaled into the window
	InputGate *gate = nullptr;   // takes the input frame by frame instead of handing it all on at once
	std::function<void()> onEnd; // closes the game in order once frames stop
	std::shared_ptr<void> owner; // what the pointers above live in; freed last
};

// Whether a window can be opened here (SDL's video starts, and is left started for the window that
// follows); `why` says what failed.
bool displayAvailable(std::string &why);

// Opens the window and runs frames until the window is closed or the game asks to quit, then closes the
// window, calls onEnd and frees the owner; returns the exit code. In a browser the page calls each frame
// and this never returns (the browser's loop owns the run from then on), so nothing the run uses may live
// on the caller's stack: give it to `owner`.
int runDesktop(DesktopRun run);

} // namespace platform
