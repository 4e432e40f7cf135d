#pragma once
// The desktop game: a resizable SDL window, its events turned into the engine's pointers, keys and
// gamepad, the frame loop, the player's settings applied as they change, and the sound device.

#include <functional>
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
};

// Whether a window can be opened here (SDL's video starts); `why` says what failed.
bool displayAvailable(std::string &why);

// Opens the window and runs frames until the window is closed or the game asks to quit; returns the exit
// code. The caller then closes the game in order.
int runDesktop(const DesktopRun &run);

} // namespace platform
