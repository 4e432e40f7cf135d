// Pointer routing: which widget takes a press, when a button clicks, and world taps.

#include "engine/ui/ui.h"
#include "probe.h"

namespace enginetest {
namespace {

// Where the buttons' calls land, in order.
class Clicks : public engine::Component {
public:
	Lines got; // the argument of each hit() call

	// Appends only, so a test that compares the whole list checks the order and number of calls as
	// well as their arguments.
	void hit(std::string who) { got.push_back(std::move(who)); }

	// Publishes hit() under the name that the layouts' "Clicks.hit" calls use.
	static void describe(engine::Fields<Clicks> &fields) { fields.action("hit", &Clicks::hit); }
};

// A UI object of `size` canvas units centred at (x, y), with more components and children.
std::string widget(const std::string &name, const std::string &components, const std::string &children = "",
                   int x = 200, int y = 200, int size = 100, bool active = true)
{
	// Both anchors are (0, 0), so the position counts from the parent's corner. A child at (50,
	// 50) in a 100-unit parent centred at (200, 200) is therefore itself centred at (200, 200),
	// and with size 40 it covers 180 to 220 on each axis.
	const std::string at = std::to_string(x) + ", " + std::to_string(y), s = std::to_string(size);
	return R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") +
	       R"(, "components": [{"RectTransform": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pos": [)" + at +
	       R"(], "size": [)" + s + ", " + s + "]}}" + (components.empty() ? "" : ", " + components) +
	       R"(], "children": [)" + children + "]}";
}

// A Button whose click reports `who`; `more` adds fields.
std::string button(const std::string &who, const std::string &more = "")
{
	// `more` goes inside the Button object right after the onClick array, so it must be empty or
	// start with a comma.
	return R"({"Button": {"onClick": [{"target": "Log", "call": "Clicks.hit", "args": [")" + who + R"("]}])" +
	       more + "}}";
}

std::string canvas(const std::string &name, int order, const std::string &children)
{
	return R"({"name": ")" + name + R"(", "components": [{"Canvas": {"order": )" + std::to_string(order) +
	       R"(}}], "children": [)" + children + "]}";
}

class Pointers : public EngineTest {
protected:
	Pointers()
	{
		registry().add<Clicks>("Clicks");
		engine::ui::setScale(1); // the design size, whatever an earlier test left
	}

	void loadUi(const std::string &objects)
	{
		// `objects` follows a comma, so it must hold at least one object. Log sits outside the
		// canvases, and each load gives it a new, empty Clicks, which the table tests need because
		// they compare the whole list for each case.
		load(R"({"name": "Ui", "objects": [{"name": "Log", "components": [{"Clicks": {}}]}, )" + objects +
		     "]}");
	}
	// Looks the component up on each call, so it follows the scene across reloads. It returns a
	// reference so that a test can clear the list between steps.
	Lines &clicks() { return component<Clicks>("Log")->got; }
	engine::Vec2 screen(engine::Vec2 canvasPoint)
	{
		return engine::ui::canvasToScreen(canvasPoint, engine().screenSize);
	}
	void pointer(engine::PointerEvent::Kind kind, engine::Vec2 canvasPoint)
	{
		// This only queues the event in screen coordinates; its effect shows after the next
		// step().
		engine().queuePointer({kind, 1, screen(canvasPoint)});
	}
	// Presses and releases at a canvas point within one frame.
	void tapAt(engine::Vec2 canvasPoint)
	{
		pointer(engine::PointerEvent::Kind::Down, canvasPoint);
		pointer(engine::PointerEvent::Kind::Up, canvasPoint);
		step(1);
	}
};

// One layout and what a press at its fixed point must do, checked both by asking for the target
// and by a real tap.
struct PressCase {
	const char *what;    // the layout
	std::string objects; // canvases and widgets; the press is at (200, 200)
	Lines clicked;       // the clicks it makes
	const char *target;  // the object the press goes to, or "" for none
	bool interactable;   // whether that object takes it
};

TEST_F(Pointers, APressGoesToTheTopmostWidget)
{
	// A covers 150 to 250 on both axes. Widgets added with the default place and size cover it
	// exactly, so only stacking and the widget's own settings decide who gets the press.
	const std::string a = widget("A", button("A"));
	// A target that is found but not interactable still blocks what lies under it: the greyed
	// button and the plain image both give an object, false and no click. An Image or Label inside
	// a button instead resolves to that button.
	const PressCase cases[] = {
	    {"a later sibling is on top",
	     canvas("C", 0, a + ", " + widget("B", button("B"))),
	     {"B"},
	     "C/B",
	     true},
	    {"a child is over its parent",
	     canvas("C", 0, widget("P", button("P"), widget("K", button("K"), "", 50, 50, 40))),
	     {"K"},
	     "C/P/K",
	     true},
	    {"a higher canvas order is on top, wherever it is in the file",
	     canvas("Top", 2, widget("T", button("T"))) + ", " + canvas("Low", 0, widget("L", button("L"))),
	     {"T"},
	     "Top/T",
	     true},
	    {"of equal orders the later canvas is on top",
	     canvas("One", 0, widget("O", button("O"))) + ", " + canvas("Two", 0, widget("W", button("W"))),
	     {"W"},
	     "Two/W",
	     true},
	    {"a non-interactable button swallows the press",
	     canvas("C", 0, a + ", " + widget("B", button("B", R"(, "interactable": false)"))),
	     {},
	     "C/B",
	     false},
	    {"an image that is a raycast target swallows the press",
	     canvas("C", 0, a + ", " + widget("Cover", R"({"Image": {}})")),
	     {},
	     "C/Cover",
	     false},
	    {"an image that is not a raycast target lets it through",
	     canvas("C", 0, a + ", " + widget("Glass", R"({"Image": {"raycastTarget": false}})")),
	     {"A"},
	     "C/A",
	     true},
	    {"the button's label goes to the button",
	     canvas("C", 0,
	            widget("A", button("A"), widget("Text", R"({"Label": {"text": "Go"}})", "", 50, 50, 40))),
	     {"A"},
	     "C/A",
	     true},
	    {"the button's icon goes to the button",
	     canvas("C", 0, widget("A", button("A"), widget("Icon", R"({"Image": {}})", "", 50, 50, 40))),
	     {"A"},
	     "C/A",
	     true},
	    {"an inactive widget on top is not there",
	     canvas("C", 0, a + ", " + widget("B", button("B"), "", 200, 200, 100, false)),
	     {"A"},
	     "C/A",
	     true},
	    {"a press beside every widget goes to none",
	     canvas("C", 0, widget("Far", button("Far"), "", 600, 500)),
	     {},
	     "",
	     false},
	};
	for(const PressCase &c : cases) {
		SCOPED_TRACE(c.what);
		loadUi(c.objects);
		const engine::PointerTarget t = engine().pointerTargetAt(screen({200, 200}));
		// An empty target string means that no object is expected, so the lookup is skipped and
		// null is compared.
		EXPECT_EQ(t.object, *c.target ? object(c.target) : nullptr);
		EXPECT_EQ(t.interactable, c.interactable);
		tapAt({200, 200});
		EXPECT_EQ(clicks(), c.clicked);
	}
}

// One gesture over two frames: the press alone in the first, then the moves and the release
// together in the second.
struct ReleaseCase {
	const char *what;                // the gesture
	engine::Vec2 down;               // where the finger goes down
	std::vector<engine::Vec2> moves; // where it moves in the next frame
	engine::Vec2 up;                 // where it is lifted, in that frame
	Lines calls;                     // the calls made
};

TEST_F(Pointers, AButtonClicksOnlyWhenReleasedOverIt)
{
	// The three handlers report different strings, so the list shows that a full click runs
	// onDown, onUp and then onClick.
	const std::string a =
	    widget("A", button("A", R"(, "onDown": [{"target": "Log", "call": "Clicks.hit", "args": ["A down"]}],
			"onUp": [{"target": "Log", "call": "Clicks.hit", "args": ["A up"]}])"));
	const std::string objects = canvas("C", 0, a + ", " + widget("B", button("B"), "", 500, 200));
	// What counts is where the press began and where it ends. A release elsewhere still gives A
	// its onUp but no onClick, sliding off and back still clicks, and a press begun outside gives
	// A nothing, not even onUp.
	const ReleaseCase cases[] = {
	    {"pressed and released on it", {200, 200}, {}, {200, 200}, {"A down", "A up", "A"}},
	    {"released outside", {200, 200}, {}, {900, 600}, {"A down", "A up"}},
	    {"released on another button", {200, 200}, {}, {500, 200}, {"A down", "A up"}},
	    {"slid off and back", {200, 200}, {{900, 600}, {210, 190}}, {210, 190}, {"A down", "A up", "A"}},
	    {"pressed elsewhere and released on it", {900, 600}, {{200, 200}}, {200, 200}, {}},
	};
	for(const ReleaseCase &c : cases) {
		SCOPED_TRACE(c.what);
		loadUi(objects);
		pointer(engine::PointerEvent::Kind::Down, c.down);
		step(1);
		// The cases press either at x = 200, on A, or at x = 900, on nothing, so x alone tells
		// them apart.
		const bool onA = c.down.x == 200;
		EXPECT_EQ(component<engine::Button>("C/A")->pressed, onA);
		for(engine::Vec2 m : c.moves)
			pointer(engine::PointerEvent::Kind::Move, m);
		pointer(engine::PointerEvent::Kind::Up, c.up);
		step(1);
		EXPECT_EQ(clicks(), c.calls);
		// The pressed state must end with the gesture wherever the finger is lifted.
		EXPECT_FALSE(component<engine::Button>("C/A")->pressed);
	}
}

TEST_F(Pointers, AButtonsActionKeyPressesItLikeAFinger)
{
	const std::string a = widget(
	    "A",
	    button("A",
	           R"(, "action": "use", "onDown": [{"target": "Log", "call": "Clicks.hit", "args": ["A down"]}],
			"onUp": [{"target": "Log", "call": "Clicks.hit", "args": ["A up"]}])"));
	// Screen is a later sibling covering 0 to 400 on both axes, so it hides A completely once
	// active. It starts inactive to leave A reachable for the first checks.
	loadUi(canvas("C", 0, a + ", " + widget("Screen", R"({"Image": {}})", "", 200, 200, 400, false)));
	auto *buttonA = component<engine::Button>("C/A");
	engine().input.keyDown("e");
	step(1);
	EXPECT_TRUE(buttonA->pressed);
	EXPECT_EQ(clicks(), (Lines{"A down"}));
	step(3); // held: one press, no repeats
	EXPECT_EQ(clicks(), (Lines{"A down"}));
	engine().input.keyUp("e");
	step(1);
	EXPECT_FALSE(buttonA->pressed);
	EXPECT_EQ(clicks(), (Lines{"A down", "A up", "A"}));

	// The gamepad's button does the same; a greyed button ignores both.
	clicks().clear();
	// The test relies on key "e" and gamepad button "a" both being bound to the "use" action.
	engine().input.buttonDown("a");
	step(1);
	engine().input.buttonUp("a");
	step(1);
	EXPECT_EQ(clicks(), (Lines{"A down", "A up", "A"}));
	clicks().clear();
	buttonA->interactable = false;
	engine().input.keyDown("e");
	step(1);
	engine().input.keyUp("e");
	step(1);
	EXPECT_TRUE(clicks().empty());

	// A screen opened over it takes the key away from it, as it would a finger.
	buttonA->interactable = true;
	// A is made interactable again first, so only the covering image can explain why no click
	// arrives.
	object("C/Screen")->setActive(true);
	engine().input.keyDown("e");
	step(1);
	engine().input.keyUp("e");
	step(1);
	EXPECT_TRUE(clicks().empty());
}

TEST_F(Pointers, PressesOnNoWidgetGoToTheWorldTapHandlers)
{
	loadUi(canvas("C", 0,
	              widget("A", button("A")) + ", " +
	                  widget("Glass", R"({"Image": {"raycastTarget": false}})", "", 600, 200)) +
	       R"(, {"name": "Crop", "components": [{"Probe": {"tappable": true}}, {"Probe": {}}]})");
	std::vector<engine::Vec2> asked;
	engine::GameObject *picked = object("Crop");
	// Captures by reference, so setting `picked` to null later changes the answer without
	// installing a new picker.
	engine().worldPicker = [&](engine::Vec2 at) {
		asked.push_back(at);
		return picked;
	};

	tapAt({900, 500});
	EXPECT_EQ(countOf("Crop.tap"), 1) << "only the component that handles taps";
	// Stops the test here on a mismatch, because the next line reads asked[0].
	ASSERT_EQ(asked.size(), 1u);
	EXPECT_EQ(asked[0], screen({900, 500})) << "the picker is asked at the press's screen point";

	tapAt({200, 200});
	EXPECT_EQ(clicks(), Lines{"A"});
	EXPECT_EQ(countOf("Crop.tap"), 1) << "a widget takes it first";

	tapAt({600, 200});
	EXPECT_EQ(countOf("Crop.tap"), 2) << "through an image that is no raycast target";

	// The other Probe on Crop is not tappable, so no handler is left and the count stays at 2.
	probe("Crop")->setEnabled(false);
	tapAt({900, 500});
	EXPECT_EQ(countOf("Crop.tap"), 2) << "a disabled handler gets nothing";

	// With nothing picked, the tap must simply be dropped.
	picked = nullptr;
	tapAt({900, 500});
	EXPECT_EQ(countOf("Crop.tap"), 2);
}

} // namespace
} // namespace enginetest
