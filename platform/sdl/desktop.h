#pragma once
// The desktop game: a resizable SDL window, its events turned into the engine's pointers, keys and
// gamepad, the frame loop, the player's settings applied as they change, and the sound device.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Engine;
class SettingsHost;
} // namespace engine

namespace platform {

struct DesktopRun {
	engine::Engine *engine = nullptr;         // the game's engine, its start scene already asked for
	engine::SettingsHost *settings = nullptr; // the player's settings, applied as they change
	std::function<void()> flush;              // writes the save at once with a full sync
	std::function<std::vector<std::string>()> statusLines; // drawn over every frame while not empty
	std::function<std::vector<std::string>()> beforeClose; // runs as the loop ends; its lines are shown
	                                                       // to the player before the window closes
	int width = 1280;                                      // the window's first width, pixels
	int height = 720;                                      // the window's first height, pixels
	std::function<void()> onEnd;                           // closes the game in order once frames stop
	std::shared_ptr<void> owner;                           // what the pointers above live in; freed last
};

// Whether a window can be opened here (SDL's video starts); `why` says what failed.
bool displayAvailable(std::string &why);

// Opens the window and runs frames until the window is closed or the game asks to quit, then closes the
// window, calls onEnd and frees the owner; returns the exit code. In a browser the page calls each frame
// and this never returns (the browser's loop owns the run from then on), so nothing the run uses may live
// on the caller's stack: give it to `owner`.
int runDesktop(DesktopRun run);

} // namespace platform
