#pragma once
// Screenshots without a display: the current frame drawn by SDL's software renderer into a PNG.

#include <filesystem>
#include <string>

namespace engine {
class Engine;
}

namespace platform {

// Draws the engine's scene at its screen size and writes it as a PNG (parent folders are made);
// false with the reason in `error` when it cannot.
bool saveScreenshot(const engine::Engine &engine, const std::filesystem::path &png, std::string &error);

} // namespace platform
