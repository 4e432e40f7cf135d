// ButtonNavigator: the move direction walks a focus over a panel's buttons and "confirm" presses it.

#include "engine/ui/navigator.h"
#include "engine/ui/ui.h"
#include "probe.h"

namespace enginetest {
namespace {

// Where the buttons' clicks land, in order.
class NavClicks : public engine::Component {
public:
	Lines got; // the argument of each hit() call

	void hit(std::string who) { got.push_back(std::move(who)); }

	static void describe(engine::Fields<NavClicks> &fields) { fields.action("hit", &NavClicks::hit); }
};

// A 100-unit button named `name` centred at (x, y) that reports its name when clicked.
std::string slot(const std::string &name, int x, int y)
{
	return R"({"name": ")" + name +
	       R"(", "components": [{"RectTransform": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pos": [)" +
	       std::to_string(x) + ", " + std::to_string(y) +
	       R"(], "size": [100, 100]}}, {"Image": {}}, {"Button": {"onClick": [{"target": "Log", "call": "NavClicks.hit", "args": [")" +
	       name + R"("]}]}}]})";
}

// A 2x2 grid: A B on top, C D below; the frame sits beside the panel, under the canvas.
class Navigator : public EngineTest {
protected:
	Navigator()
	{
		registry().add<NavClicks>("NavClicks");
		engine::ui::setScale(1);
		load(R"({"name": "Ui", "objects": [{"name": "Log", "components": [{"NavClicks": {}}]},
			{"name": "C", "components": [{"Canvas": {}}], "children": [
				{"name": "Panel", "components": [{"RectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}},
					{"ButtonNavigator": {"frame": "C/Frame"}}], "children": [)" +
		     slot("A", 200, 400) + ", " + slot("B", 400, 400) + ", " + slot("C", 200, 200) + ", " +
		     slot("D", 400, 200) + R"(]},
				{"name": "Frame", "active": false, "components": [{"RectTransform": {"size": [10, 10]}}, {"Image": {}}]}]}]})");
		step(1);
	}
	engine::ButtonNavigator &nav() { return *component<engine::ButtonNavigator>("C/Panel"); }
	std::string focus()
	{
		engine::GameObject *o = nav().focused();
		return o ? o->name : "";
	}
	void push(const std::string &key)
	{
		engine().input.keyDown(key);
		step(1);
		engine().input.keyUp(key);
		step(1);
	}
	void confirm() { push("return"); }
	Lines &clicks() { return component<NavClicks>("Log")->got; }
};

TEST_F(Navigator, StepsToTheNearestButtonEachWayAndStaysAtTheEdges)
{
	EXPECT_EQ(focus(), "A"); // the first button when the panel shows
	struct Case {
		const char *key;
		const char *to;
	};
	for(const Case c : {Case{"right", "B"},
	                    {"right", "B"},
	                    {"down", "D"},
	                    {"down", "D"},
	                    {"left", "C"},
	                    {"a", "C"},
	                    {"up", "A"},
	                    {"w", "A"},
	                    {"d", "B"}}) {
		push(c.key);
		EXPECT_EQ(focus(), c.to) << c.key;
	}

	// The frame covers the focused button (plus its padding) and is shown.
	engine::Rect frame, b;
	ASSERT_TRUE(object("C/Frame")->activeInHierarchy());
	ASSERT_TRUE(engine::ui::rectOf(*object("C/Frame"), engine().screenSize, frame));
	ASSERT_TRUE(engine::ui::rectOf(*object("C/Panel/B"), engine().screenSize, b));
	EXPECT_NEAR(frame.center().x, b.center().x, 0.01f);
	EXPECT_NEAR(frame.center().y, b.center().y, 0.01f);
	EXPECT_NEAR(frame.w, b.w + nav().framePadding, 0.01f);
}

TEST_F(Navigator, HoldingRepeatsOnlyAfterTheDelay)
{
	component<engine::RectTransform>("C/Panel/B")->pos = {600, 400}; // a third column: A . B at 200/400/600
	component<engine::RectTransform>("C/Panel/D")->pos = {400, 400};
	engine().input.keyDown("right");
	step(1);
	EXPECT_EQ(focus(), "D");
	seconds(0.25);
	EXPECT_EQ(focus(), "D"); // held, but not yet long enough
	seconds(0.15);
	EXPECT_EQ(focus(), "B");
	engine().input.keyUp("right");
}

TEST_F(Navigator, SkipsGreyedAndHiddenButtonsAndMovesOffThem)
{
	component<engine::Button>("C/Panel/B")->interactable = false;
	object("C/Panel/D")->setActive(false);
	push("right");
	EXPECT_EQ(focus(), "A"); // B greyed, D hidden, C is not to the right
	object("C/Panel/D")->setActive(true);
	component<engine::RectTransform>("C/Panel/D")->pos = {350, 200}; // 53 degrees below the push: not taken
	push("right");
	EXPECT_EQ(focus(), "A");
	component<engine::RectTransform>("C/Panel/D")->pos = {400, 260}; // 37 degrees: taken
	push("right");
	EXPECT_EQ(focus(), "D");
	object("C/Panel/D")->setActive(false);
	step(1);
	EXPECT_EQ(focus(), "A");
	push("down");
	EXPECT_EQ(focus(), "C");

	// The focused button going away moves the focus to the first usable one.
	object("C/Panel/C")->setActive(false);
	step(1);
	EXPECT_EQ(focus(), "A");
}

TEST_F(Navigator, ConfirmClicksTheFocusedButtonOnlyWhileThePanelShows)
{
	push("right");
	confirm();
	EXPECT_EQ(clicks(), (Lines{"B"}));
	engine().input.buttonDown("a"); // the gamepad's A does the same
	step(1);
	engine().input.buttonUp("a");
	step(1);
	EXPECT_EQ(clicks(), (Lines{"B", "B"}));

	component<engine::Button>("C/Panel/B")->interactable = false; // greyed: focus moves off, no click on B
	confirm();
	EXPECT_EQ(clicks(), (Lines{"B", "B", "A"}));

	clicks().clear();
	object("C/Panel")->setActive(false);
	push("down");
	confirm();
	EXPECT_TRUE(clicks().empty());
	EXPECT_FALSE(object("C/Frame")->activeInHierarchy());

	// Shown again: the focus starts over on the first button.
	object("C/Panel")->setActive(true);
	step(1);
	EXPECT_EQ(focus(), "A");
	EXPECT_TRUE(object("C/Frame")->activeInHierarchy());
}

TEST_F(Navigator, ATabIsChosenAsTheFocusReachesItAndCarriesNoFrame)
{
	component<engine::Button>("C/Panel/A")->tab = true; // A and B: a row of tabs above the slots C and D
	component<engine::Button>("C/Panel/B")->tab = true;
	step(1);
	EXPECT_EQ(focus(), "A");
	EXPECT_FALSE(object("C/Frame")->activeInHierarchy()) << "the first tab's own highlight marks it";
	EXPECT_TRUE(clicks().empty()) << "the panel showing chooses no tab";
	push("right");
	EXPECT_EQ(clicks(), (Lines{"B"}));
	EXPECT_FALSE(object("C/Frame")->activeInHierarchy());
	push("down");
	EXPECT_EQ(focus(), "D");
	EXPECT_TRUE(object("C/Frame")->activeInHierarchy());
	push("up");
	confirm();
	EXPECT_EQ(clicks(), (Lines{"B", "B", "B"})) << "back onto the tab, then confirm on it";
}

// A page whose buttons stand well to the right below its tab (a furnace row's button) is entered from the tab;
// from a plain button the same push still goes nowhere.
TEST_F(Navigator, DownFromATabEntersAPageStandingOffToOneSide)
{
	component<engine::Button>("C/Panel/A")->tab = true;
	object("C/Panel/B")->setActive(false);
	component<engine::RectTransform>("C/Panel/C")->pos = {200, 600}; // above A: not on the pushed side
	component<engine::RectTransform>("C/Panel/D")->pos = {600, 300}; // 76 degrees off straight down
	step(1);
	EXPECT_EQ(focus(), "A");
	push("down");
	EXPECT_EQ(focus(), "D");
	push("up");
	EXPECT_EQ(focus(), "D") << "A lies 76 degrees off straight up from D";
}

} // namespace
} // namespace enginetest
