#pragma once
// The layout check: every scene and every screen in it, and every template with text, in both languages,
// at each UI scale and screen size, with the real font's metrics: no text overflows its box, no label lacks
// a box, text stands out from what is behind it, no two pressable widgets of one screen overlap, every
// widget of an open screen lies inside the window, and every button of the play view, shown now or only
// later (in reach of a place), is drawn at the HUD's size, inside the window and off the player.

#include "engine/core/math.h"

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Scene;
} // namespace engine

namespace app {

// One thing wrong, and where.
struct LayoutProblem {
	std::string scene;    // the scene (or "template NAME")
	std::string path;     // the object's path
	std::string language; // "English" or "Farsi"
	int scalePercent = 0; // the UI scale
	engine::Vec2 screen;  // the screen size, pixels
	std::string what;     // what is wrong

	std::string toString() const;
};

struct LayoutOptions {
	std::vector<std::string> languages{"English", "Farsi"};                     // values of "Zabane Bazi"
	std::vector<float> scales{1.0f, 1.25f, 1.5f};                               // UI scales
	std::vector<engine::Vec2> screens{{1280, 720}, {2340, 1080}, {2048, 1536}}; // screen sizes, pixels
	std::vector<std::string> scenes; // scenes to check; empty: every scene of the content
	bool templates = true;           // also every template that holds a label
	std::filesystem::path pictures;  // when set, a PNG of every state at every size is written there
};

// Looks at one state of a scene: the widgets drawn now, each screen's own layer apart.
class LayoutInspector {
public:
	explicit LayoutInspector(const std::filesystem::path &content);
	~LayoutInspector();
	LayoutInspector(const LayoutInspector &) = delete;
	LayoutInspector &operator=(const LayoutInspector &) = delete;

	// Whether the font was found (without it widths are guesses and the check cannot be trusted).
	bool ok() const;
	// The problems of the scene as it is now, on a screen of that size at the current UI scale.
	std::vector<LayoutProblem> inspect(const engine::Scene &scene, engine::Vec2 screen,
	                                   const std::string &language) const;

private:
	struct Impl;
	std::unique_ptr<Impl> impl_; // the font and the atlas
};

// Runs the whole check over a content folder; prints each problem and a summary line; returns the count.
int checkLayout(const std::filesystem::path &content, const LayoutOptions &options, std::ostream &out);

} // namespace app
