// Fingers, the drag area, pinch and keys as components see them.
#include "engine/input/input.h"
#include "engine/ui/drag_area.h"
#include "support/scene_fixture.h"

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

} // namespace
