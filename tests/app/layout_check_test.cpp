// The layout check on small scenes with the real font: each fault is found and named with its place,
// language and scale, and the same layout without the fault passes.

#include "app/lib/layout.h"
#include "engine/ui/ui.h"
#include "support/scene_fixture.h"

namespace {

class LayoutCheck : public test::SceneFixture {
protected:
	LayoutCheck() : inspector_(SUNFIELD_TEST_CONTENT) { engine::ui::setScale(1); }
	~LayoutCheck() override { engine::ui::setScale(1); }

	// The problems of a canvas holding `widgets` (after the `world` objects, each ending in a comma), at a UI
	// scale on 1280x720.
	std::vector<std::string> problems(const std::string &widgets, float scale = 1,
	                                  const std::string &language = "English", const std::string &world = "")
	{
		load(R"({"name": "Probe", "objects": [)" + world +
		     R"({"name": "C", "components": [{"Canvas": {}}], "children": [)" + widgets + "]}]}");
		step(1);
		engine::ui::setScale(scale);
		std::vector<std::string> out;
		for(const app::LayoutProblem &p : inspector_.inspect(scene(), {1280, 720}, language))
			out.push_back(p.toString());
		engine::ui::setScale(1);
		return out;
	}

	app::LayoutInspector inspector_;
};

// A widget with a box of w x h at (x, y) from the canvas centre.
std::string box(const std::string &name, int x, int y, int w, int h, const std::string &components,
                const std::string &children = "", const std::string &more = "")
{
	return R"({"name": ")" + name + R"(")" + more + R"(, "components": [{"RectTransform": {"pos": [)" +
	       std::to_string(x) + ", " + std::to_string(y) + "], \"size\": [" + std::to_string(w) + ", " +
	       std::to_string(h) + "]}}" + (components.empty() ? "" : ", " + components) + R"(], "children": [)" +
	       children + "]}";
}

const std::string kButton = R"({"Image": {"color": [0.2, 0.2, 0.2, 1]}}, {"Button": {}})";

struct Case {
	const char *what;
	std::string widgets;
	float scale;
	const char *found; // a piece of the one problem expected, "" for none
};

TEST_F(LayoutCheck, FindsEachFaultWithItsPlaceAndPassesTheMendedLayout)
{
	const std::string label =
	    R"({"Label": {"text": "Sleep after six in the evening", "fontSize": 30, "minFontSize": 28,)"
	    R"( "color": [1, 1, 1, 1]}})";
	const std::string screen = R"({"Image": {"color": [0, 0, 0, 1]}}, {"Screen": {}})";
	// A full-window screen holding `children`, its RectTransform given `more`.
	auto window = [&](const std::string &children, const std::string &more) {
		return R"({"name": "Panel", "components": [{"RectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0])" +
		       more + "}}, " + screen + R"(], "children": [)" + children + "]}";
	};
	const std::string back = box("Back", 0, -270, 200, 50, kButton);
	const Case cases[] = {
	    {"a long text in a small box", box("Hint", 0, 0, 200, 40, label), 1,
	     "Probe: C/Hint (English, UI 100 %, 1280x720): text \"Sleep after six in the evening\" overflows its "
	     "box"},
	    {"the same text in a box that fits it", box("Hint", 0, 0, 520, 40, label), 1, ""},
	    {"two buttons overlap", box("A", 0, 0, 100, 60, kButton) + ", " + box("B", 60, 0, 100, 60, kButton),
	     1, "C/B (English, UI 100 %, 1280x720): overlaps the pressable C/A"},
	    {"two buttons side by side",
	     box("A", 0, 0, 100, 60, kButton) + ", " + box("B", 100, 0, 100, 60, kButton), 1, ""},
	    {"a button on a screen above another",
	     box("A", 0, 0, 100, 60, kButton) + ", " +
	         box("Panel", 0, 0, 600, 400, screen, box("B", 60, 0, 100, 60, kButton)),
	     1, ""},
	    {"a label without a box", R"({"name": "Loose", "components": [{"Label": {"text": "Hi"}}]})", 1,
	     "C/Loose (English, UI 100 %, 1280x720): a label without a box"},
	    {"a screen's button leaves the window at a large UI scale", window(back, ""), 1.5f,
	     "C/Panel/Back (English, UI 150 %, 1280x720): a pressable widget lies outside the window"},
	    {"the same screen laid out to fit the window", window(back, R"(, "fitInside": [1000, 600])"), 1.5f,
	     ""},
	    {"an outline of its own too close to the text",
	     box("Tag", 0, 0, 200, 40, R"({"Label": {"text": "5", "outline": [0.85, 0.85, 0.85, 1]}})"), 1,
	     "does not stand out"},
	    {"white text over the world is outlined", box("Tag", 0, 0, 200, 40, R"({"Label": {"text": "5"}})"), 1,
	     ""},
	    {"a HUD button placed after an open screen is drawn beneath it",
	     window("", "") + ", " + box("Bag", 0, 0, 100, 60, kButton), 1, ""},
	};
	for(const Case &c : cases) {
		const std::vector<std::string> got = problems(c.widgets, c.scale);
		if(std::string(c.found).empty()) {
			EXPECT_TRUE(got.empty()) << c.what << ": " << (got.empty() ? "" : got[0]);
			continue;
		}
		ASSERT_EQ(got.size(), 1u) << c.what << (got.empty() ? "" : ": " + got[0]);
		EXPECT_NE(got[0].find(c.found), std::string::npos) << c.what << ": " << got[0];
	}
	// A HUD button on a canvas drawn above the open screen's shows through it.
	const std::vector<std::string> over =
	    problems(window("", ""), 1, "English",
	             R"({"name": "Top", "components": [{"Canvas": {"order": 1}}], "children": [)" +
	                 box("Bag", 0, 0, 100, 60, kButton) + "]},");
	ASSERT_EQ(over.size(), 1u) << (over.empty() ? "" : over[0]);
	EXPECT_NE(over[0].find("Top/Bag (English, UI 100 %, 1280x720): is drawn over the open screen C/Panel"),
	          std::string::npos)
	    << over[0];
}

TEST_F(LayoutCheck, PlayViewButtonsShownInReachAreCheckedAsIfShown)
{
	// A HUD fitted to the design, as the play view's is, and a camera on a player at the window's middle.
	const std::string hud = R"({"name": "Hud", "components": [{"RectTransform": {"anchorMin": [0, 0],)"
	                        R"( "anchorMax": [1, 1], "size": [0, 0], "fitInside": [1260, 700]}}]})";
	const std::string world =
	    R"({"name": "Cam", "components": [{"Camera": {"orthoSize": 6}}]},)"
	    R"( {"name": "P", "tag": "Player", "components": [{"Sprite": {"sprite": "player/idle"}}]},)";
	// A group laid out like the HUD, for the buttons a place shows.
	auto fitted = [](const std::string &children) {
		return R"({"name": "Fit", "components": [{"RectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1],)"
		       R"( "size": [0, 0], "fitInside": [1260, 700]}}], "children": [)" +
		       children + "]}";
	};
	const std::string hidden = R"(, "active": false)";
	const std::string low = box("Open", 0, -110, 260, 72, kButton, "", hidden);
	const std::string middle = box("Open", 0, 0, 260, 72, kButton, "", hidden);
	const Case cases[] = {
	    {"a hidden button beside the fitted HUD at a large UI scale", hud + ", " + low, 1.5f,
	     "C/Open (English, UI 150 %, 1280x720): is drawn at 148 % of the HUD's size: lay it out in a group "
	     "fitted like the HUD when it shows"},
	    {"the same button in a group fitted like the HUD", hud + ", " + fitted(low), 1.5f, ""},
	    {"a hidden button over the player", hud + ", " + fitted(middle), 1,
	     "C/Fit/Open (English, UI 100 %, 1280x720): covers the player in the middle of the window when it "
	     "shows"},
	    {"a hidden button off the window",
	     hud + ", " + fitted(box("Open", 0, -400, 260, 72, kButton, "", hidden)), 1,
	     "C/Fit/Open (English, UI 100 %, 1280x720): a pressable widget lies outside the window when it "
	     "shows"},
	    {"a hidden button on a closed screen is the screen's to check",
	     hud + ", " +
	         box("Panel", 0, 0, 600, 400, R"({"Screen": {}})", box("B", 0, 0, 100, 60, kButton), hidden),
	     1.5f, ""},
	};
	for(const Case &c : cases) {
		const std::vector<std::string> got = problems(c.widgets, c.scale, "English", world);
		if(std::string(c.found).empty()) {
			EXPECT_TRUE(got.empty()) << c.what << ": " << (got.empty() ? "" : got[0]);
			continue;
		}
		ASSERT_EQ(got.size(), 1u) << c.what << (got.empty() ? "" : ": " + got[0]);
		EXPECT_NE(got[0].find(c.found), std::string::npos) << c.what << ": " << got[0];
	}
}

TEST_F(LayoutCheck, PersianTextIsMeasuredAsStored)
{
	// "Settings" in Persian, stored shaped in display order, on a button too narrow for it at any allowed size.
	const std::string text = "\uFE95\uFE8E\uFEE4\uFEF4\uFEE8\uFec8\uFe98";
	const std::string label = R"({"Label": {"text": ")" + text + R"(", "fontSize": 30, "minFontSize": 30}})";
	EXPECT_EQ(problems(box("Word", 0, 0, 60, 40, label), 1, "Farsi").size(), 1u);
	EXPECT_TRUE(problems(box("Word", 0, 0, 200, 40, label), 1, "Farsi").empty());
}

} // namespace
