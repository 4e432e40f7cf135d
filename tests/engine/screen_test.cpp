// The screen stack: only the top screen takes presses and keys, back closes it through its own close
// operation, and the game stays paused until the last pausing screen closes.

#include "engine/ui/navigator.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui.h"
#include "probe.h"

namespace enginetest {
namespace {

// Where the widgets' calls land, in order.
class ScreenLog : public engine::Component {
public:
	Lines got; // what each hit() call said

	void hit(std::string who) { got.push_back(std::move(who)); }

	static void describe(engine::Fields<ScreenLog> &fields) { fields.action("hit", &ScreenLog::hit); }
};

// A panel's own open and close operations, as a game screen has them.
class Panel : public engine::Component {
public:
	int shut = 0; // how often Shut ran

	void Open() { object().setActive(true); }
	void Shut()
	{
		++shut;
		object().setActive(false);
	}

	static void describe(engine::Fields<Panel> &fields)
	{
		fields.action("Open", &Panel::Open);
		fields.action("Shut", &Panel::Shut);
	}
};

// A 100-unit button at (x, y) whose click logs its name; `calls` adds calls, `fields` more Button fields.
std::string button(const std::string &name, int x, int y, const std::string &calls = "",
                   const std::string &fields = "")
{
	return R"({"name": ")" + name +
	       R"(", "components": [{"RectTransform": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pos": [)" +
	       std::to_string(x) + ", " + std::to_string(y) +
	       R"(], "size": [100, 100]}}, {"Image": {}}, {"Button": {"onClick": [{"target": "Log", "call": "ScreenLog.hit", "args": [")" +
	       name + "\"]}" + calls + "]" + fields + "}}]}";
}

// A full-window screen, closed at the start, with its Screen settings, children and other components.
std::string screen(const std::string &name, const std::string &settings, const std::string &children = "",
                   const std::string &components = R"({"Image": {}})")
{
	return R"({"name": ")" + name +
	       R"(", "active": false, "components": [{"RectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}}, )" +
	       components + R"(, {"Panel": {}}, {"Screen": {"close": [{"target": "C/)" + name +
	       R"(", "call": "Panel.Shut"}])" + settings + R"(}}], "children": [)" + children + "]}";
}

// A HUD with a bag button (the "inventory" key opens the bag) and a plain button; the bag screen with a
// navigated button, a pausing settings screen, a pausing menu, a death screen that ignores back and a
// view that lets world presses through.
class Screens : public EngineTest {
protected:
	Screens()
	{
		registry().add<ScreenLog>("ScreenLog");
		registry().add<Panel>("Panel");
		engine::ui::setScale(1);
		// The HUD comes last, so it lies over the screens in drawing order, as a scene's HUD template may.
		load(R"({"name": "Ui", "objects": [{"name": "Log", "components": [{"ScreenLog": {}}]},
			{"name": "C", "components": [{"Canvas": {}}], "children": [)" +
		     screen("Bag Screen", R"(, "action": "inventory")", button("Eat", 600, 400),
		            R"({"Image": {}}, {"ButtonNavigator": {}})") +
		     ", " + screen("Settings", R"(, "pauses": true)") + ", " + screen("Menu", R"(, "pauses": true)") +
		     ", " + screen("Death", R"(, "back": false)") + ", " +
		     screen("View", R"(, "passWorld": true)", "", R"({"Image": {"raycastTarget": false}})") + ", " +
		     screen("Shop", R"(, "action": "use")", button("Buy", 600, 400),
		            R"({"Image": {}}, {"ButtonNavigator": {}})") +
		     ", " +
		     button("Bag", 200, 200, R"(, {"target": "C/Bag Screen", "call": "Panel.Open"})",
		            R"(, "action": "inventory")") +
		     ", " + button("Go", 400, 200) + "]}]}");
		step(1);
	}
	Lines &log() { return component<ScreenLog>("Log")->got; }
	bool open(const std::string &name) { return object("C/" + name)->activeInHierarchy(); }
	void show(const std::string &name)
	{
		component<Panel>("C/" + name)->Open();
		step(1);
	}
	engine::Vec2 at(engine::Vec2 canvasPoint)
	{
		return engine::ui::canvasToScreen(canvasPoint, engine().screenSize);
	}
	void tapAt(engine::Vec2 canvasPoint)
	{
		engine().queuePointer({engine::PointerEvent::Kind::Down, 1, at(canvasPoint)});
		engine().queuePointer({engine::PointerEvent::Kind::Up, 1, at(canvasPoint)});
		step(1);
	}
	void press(const std::string &key)
	{
		engine().input.keyDown(key);
		step(1);
		engine().input.keyUp(key);
		step(1);
	}
	int shut(const std::string &name) { return component<Panel>("C/" + name)->shut; }
};

TEST_F(Screens, NothingBelowTheTopScreenTakesPressesOrKeys)
{
	tapAt({200, 200});
	EXPECT_EQ(log(), (Lines{"Bag"})); // the bag opens its screen
	ASSERT_TRUE(open("Bag Screen"));
	tapAt({400, 200});
	tapAt({200, 200});
	EXPECT_EQ(log(), (Lines{"Bag"})) << "HUD buttons under the screen take nothing";
	EXPECT_EQ(engine().pointerTargetAt(at({400, 200})).object, object("C/Bag Screen"));
	tapAt({600, 400});
	EXPECT_EQ(log(), (Lines{"Bag", "Eat"})) << "the screen's own button works";

	show("Settings");
	tapAt({600, 400});
	press("return"); // the bag screen's focus is not pressed from under settings
	EXPECT_EQ(log(), (Lines{"Bag", "Eat"}));
	EXPECT_EQ(engine().pointerTargetAt(at({600, 400})).object, object("C/Settings"));
}

TEST_F(Screens, BackClosesTheTopScreenOnlyThroughItsOwnClose)
{
	show("Bag Screen");
	show("Settings");
	press("escape");
	EXPECT_FALSE(open("Settings"));
	EXPECT_EQ(shut("Settings"), 1);
	EXPECT_TRUE(open("Bag Screen")) << "one back closes one screen";
	engine().input.buttonDown("b"); // the gamepad's B
	step(1);
	engine().input.buttonUp("b");
	step(1);
	EXPECT_FALSE(open("Bag Screen"));
	EXPECT_EQ(shut("Bag Screen"), 1);
	press("backspace"); // with nothing open back does nothing
	EXPECT_EQ(shut("Bag Screen"), 1);

	show("Death");
	press("escape");
	EXPECT_TRUE(open("Death")) << "the death screen must be answered";
	component<engine::Screen>("C/Death")->Close();
	EXPECT_FALSE(open("Death"));
}

TEST_F(Screens, TheKeyThatOpenedAScreenClosesIt)
{
	press("i");
	EXPECT_TRUE(open("Bag Screen")) << "the bag button's key opens it";
	press("i");
	EXPECT_FALSE(open("Bag Screen")) << "and closes it, without opening it again";
	EXPECT_EQ(log(), (Lines{"Bag"}));
	press("tab");
	EXPECT_TRUE(open("Bag Screen"));

	show("Settings"); // the bag's key does not close settings, nor the bag screen beneath it
	press("i");
	EXPECT_TRUE(open("Settings"));
	EXPECT_TRUE(open("Bag Screen"));
}

TEST_F(Screens, TheUseKeyClosesAShopUnlessItPressesTheFocusedButton)
{
	show("Shop");
	press("return"); // Enter is a use key and the panel's confirm: it buys and the shop stays
	EXPECT_EQ(log(), (Lines{"Buy"}));
	EXPECT_TRUE(open("Shop"));
	press("e");
	EXPECT_FALSE(open("Shop"));
	EXPECT_EQ(shut("Shop"), 1);
	EXPECT_EQ(log(), (Lines{"Buy"}));
}

TEST_F(Screens, TheGameResumesWhenTheLastPausingScreenCloses)
{
	show("Bag Screen");
	EXPECT_EQ(engine().timeScale(), 1) << "the bag does not pause";
	show("Settings");
	show("Menu");
	EXPECT_EQ(engine().timeScale(), 0);
	EXPECT_EQ(scene().service<engine::ScreenStack>().pausing(), 2);
	component<Panel>("C/Settings")->Shut(); // the lower one closes first
	step(1);
	EXPECT_EQ(engine().timeScale(), 0);
	press("escape");
	EXPECT_FALSE(open("Menu"));
	EXPECT_EQ(engine().timeScale(), 1);

	show("Settings");
	ASSERT_EQ(engine().timeScale(), 0);
	load(R"({"name": "Next", "objects": []})"); // a scene replaced under a pausing screen
	EXPECT_EQ(engine().timeScale(), 1);
}

TEST_F(Screens, WorldPressesBeneathAScreenAreSwallowedUnlessItPassesThem)
{
	const engine::Vec2 beside = at({900, 600});
	EXPECT_FALSE(engine().pointerTargetAt(beside).ui);
	show("Bag Screen");
	const engine::PointerTarget blocked = engine().pointerTargetAt(beside);
	EXPECT_TRUE(blocked.ui);
	EXPECT_FALSE(blocked.interactable);
	EXPECT_TRUE(engine::ui::worldBlocked(scene()));
	component<Panel>("C/Bag Screen")->Shut();
	show("View");
	EXPECT_FALSE(engine::ui::worldBlocked(scene()));
	EXPECT_FALSE(engine().pointerTargetAt(beside).ui);
}

} // namespace
} // namespace enginetest
