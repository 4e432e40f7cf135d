// Fingers, the drag area, pinch and keys as components see them.
#include "engine/input/input.h"
#include "engine/ui/drag_area.h"
#include "support/scene_fixture.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::PointerEvent;
using engine::Vec2;

class InputTest : public test::SceneFixture {
protected:
	void loadStick()
	{
		// A 200x200 stick area whose centre is at canvas (200, 200), i.e. screen (200, 520).
		load(R"({"name": "Stick", "objects": [{"name": "Canvas", "components": [{"Canvas": {}}], "children": [
			{"name": "Stick", "components": [
				{"RectTransform": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pos": [200, 200], "size": [200, 200]}},
				{"DragArea": {}}]},
			{"name": "Cover", "active": false, "components": [
				{"RectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}}, {"Image": {}}]}
		]}]})");
		step();
	}
	void finger(PointerEvent::Kind kind, int id, Vec2 at)
	{
		engine().queuePointer({kind, id, at});
		step();
	}
};

TEST_F(InputTest, DragAreaFollowsItsFingerInLocalCoordinates)
{
	loadStick();
	auto *stick = component<engine::DragArea>("Canvas/Stick");
	finger(PointerEvent::Kind::Down, 3, {210, 510});
	EXPECT_TRUE(stick->pressed);
	EXPECT_EQ(stick->start, (Vec2{10, 10}));
	finger(PointerEvent::Kind::Move, 3, {400, 520}); // far right of the area
	EXPECT_EQ(stick->local, (Vec2{200, 0}));
	EXPECT_EQ(stick->normalized, (Vec2{1, 0}));      // clamped to the edge
	finger(PointerEvent::Kind::Move, 4, {100, 100}); // another finger does not move it
	EXPECT_EQ(stick->local, (Vec2{200, 0}));
	finger(PointerEvent::Kind::Up, 3, {400, 520});
	EXPECT_FALSE(stick->pressed);
	EXPECT_EQ(stick->normalized, (Vec2{0, 0}));
}

TEST_F(InputTest, CoveredOrHiddenAreasLetGo)
{
	loadStick();
	auto *stick = component<engine::DragArea>("Canvas/Stick");
	object("Canvas/Cover")->setActive(true);
	finger(PointerEvent::Kind::Down, 1, {200, 520});
	EXPECT_FALSE(stick->pressed); // the cover takes the press
	object("Canvas/Cover")->setActive(false);
	finger(PointerEvent::Kind::Down, 2, {200, 520});
	EXPECT_TRUE(stick->pressed);
	object("Canvas/Stick")->setActive(false);
	EXPECT_FALSE(stick->pressed);
}

TEST_F(InputTest, PinchMeasuresTheChangeOfDistanceBetweenTwoWorldFingers)
{
	loadStick();
	finger(PointerEvent::Kind::Down, 1, {600, 300});
	finger(PointerEvent::Kind::Down, 2, {700, 300});
	EXPECT_FLOAT_EQ(engine().input.pinchDelta(), 0); // the first frame with two fingers sets the base
	finger(PointerEvent::Kind::Move, 2, {730, 300});
	EXPECT_FLOAT_EQ(engine().input.pinchDelta(), 30);
	step();
	EXPECT_FLOAT_EQ(engine().input.pinchDelta(), 0);
	// A finger on the stick is not part of a pinch.
	finger(PointerEvent::Kind::Up, 2, {730, 300});
	finger(PointerEvent::Kind::Down, 5, {200, 520});
	finger(PointerEvent::Kind::Move, 1, {500, 300});
	EXPECT_FLOAT_EQ(engine().input.pinchDelta(), 0);
}

TEST_F(InputTest, KeysArePressedForOneFrameAndHeldUntilReleased)
{
	loadStick();
	engine().input.keyDown("space");
	EXPECT_TRUE(engine().input.keyPressed("space"));
	step();
	EXPECT_FALSE(engine().input.keyPressed("space"));
	EXPECT_TRUE(engine().input.keyHeld("space"));
	engine().input.keyDown("space"); // still held: not a new press
	EXPECT_FALSE(engine().input.keyPressed("space"));
	engine().input.keyUp("space");
	EXPECT_FALSE(engine().input.keyHeld("space"));
}

TEST(InputMove, KeysAndTheStickMakeOneDirectionOfLengthAtMostOne)
{
	struct Case {
		std::vector<std::string> keys; // held
		Vec2 stick;                    // the gamepad's left stick
		Vec2 want;                     // move()
	};
	const float d = 1 / std::sqrt(2.0f);
	const Case cases[] = {
	    {{}, {}, {0, 0}},
	    {{"w"}, {}, {0, 1}},
	    {{"down"}, {}, {0, -1}},
	    {{"a", "left"}, {}, {-1, 0}},       // two keys of one side are one push
	    {{"d", "w"}, {}, {d, d}},           // a diagonal is not faster
	    {{"a", "d"}, {}, {0, 0}},           // opposite keys cancel
	    {{}, {0.3f, -0.4f}, {0.3f, -0.4f}}, // a half-pushed stick walks slowly
	    {{"right"}, {0.6f, 0.8f}, {2 / std::sqrt(5.0f), 1 / std::sqrt(5.0f)}} // added, then cut to length 1
	};
	for(const Case &c : cases) {
		engine::Input input;
		for(const std::string &k : c.keys)
			input.keyDown(k);
		input.gamepadStick = c.stick;
		const Vec2 got = input.move();
		EXPECT_NEAR(got.x, c.want.x, 1e-4f) << ::testing::PrintToString(c.keys);
		EXPECT_NEAR(got.y, c.want.y, 1e-4f) << ::testing::PrintToString(c.keys);
	}
}

TEST(InputActions, KeysAndGamepadButtonsDoTheNamedActions)
{
	engine::Input input;
	input.keyDown("space");
	EXPECT_TRUE(input.actionHeld("attack"));
	EXPECT_TRUE(input.actionPressed("attack"));
	EXPECT_FALSE(input.actionHeld("use"));
	input.endFrame();
	EXPECT_TRUE(input.actionHeld("attack"));
	EXPECT_FALSE(input.actionPressed("attack")); // pressed lasts one frame
	input.keyUp("space");
	EXPECT_FALSE(input.actionHeld("attack"));

	input.buttonDown("a");
	input.buttonDown("a"); // still held: not a new press
	EXPECT_TRUE(input.actionPressed("use"));
	EXPECT_TRUE(input.buttonHeld("a"));
	input.endFrame();
	input.buttonDown("a");
	EXPECT_FALSE(input.actionPressed("use"));
	input.keyDown("i");
	input.buttonDown("y");
	EXPECT_TRUE(input.actionHeld("inventory"));
	EXPECT_FALSE(input.actionHeld("nothing")); // an unbound action is never held

	// A rebound action listens to its new keys only.
	input.bindings = {{"attack", {"f"}, {}}};
	EXPECT_FALSE(input.actionHeld("inventory"));
	input.keyDown("f");
	EXPECT_TRUE(input.actionPressed("attack"));

	// Losing the window lets go of everything, the stick too.
	input.gamepadStick = {1, 0};
	input.releaseAll();
	EXPECT_FALSE(input.actionHeld("attack"));
	EXPECT_FALSE(input.buttonHeld("a"));
	EXPECT_EQ(input.move(), (Vec2{0, 0}));
}

} // namespace
