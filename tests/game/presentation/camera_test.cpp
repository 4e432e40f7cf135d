// The map camera: following the player, its bounds, pinch zoom and its limits, the zoom copy, the free
// camera and the follower's pulse.
#include "game/presentation/camera_follow.h"

#include "engine/runtime/engine.h"
#include "engine/scene/object.h"
#include "game/player/player.h"
#include "support/scene_fixture.h"

#include <gtest/gtest.h>

namespace {

using engine::PointerEvent;
using engine::Vec2;

// A player and a camera that follows him inside x -10..10, y -5..5 and zooms by pinches.
const char *kScene = R"({"name": "Cam", "objects": [
	{"name": "Main Camera", "position": [0, 0, -10], "components": [
		{"Camera": {"orthoSize": 6}},
		{"NewCamFollow": {"pleyr": "Hero", "smoothTimeX": 0.3, "smoothTimeY": 0.2}},
		{"panZoom": {}},
		{"ClamCam": {"MinX": -10, "MaxX": 10, "MinY": -5, "MaxY": 5}}
	]},
	{"name": "Second Camera", "components": [{"Camera": {"orthoSize": 3}}, {"FixZoom": {"MainCam": "Main Camera"}}]},
	{"name": "Hero", "position": [3, 2, 0], "components": [{"Player": {"attckPoint": "Hero/Point"}}],
		"children": [{"name": "Point"}]}
]})";

class CameraTest : public test::SceneFixture {
protected:
	void SetUp() override
	{
		load(kScene);
		step();
	}
	engine::GameObject &cam() { return *object("Main Camera"); }
	engine::GameObject &hero() { return *object("Hero"); }
	float zoom() { return component<engine::Camera>("Main Camera")->orthoSize; }
	void finger(PointerEvent::Kind kind, int id, Vec2 at)
	{
		engine().queuePointer({kind, id, at});
		step();
	}
	// Two fingers down 100 pixels apart, then the second moved by `by` pixels (positive spreads them).
	void pinch(float by)
	{
		finger(PointerEvent::Kind::Down, 1, {600, 360});
		finger(PointerEvent::Kind::Down, 2, {700, 360});
		finger(PointerEvent::Kind::Move, 2, {700 + by, 360});
		finger(PointerEvent::Kind::Up, 2, {700 + by, 360});
		finger(PointerEvent::Kind::Up, 1, {600, 360});
	}
};

TEST_F(CameraTest, JumpsOntoThePlayerThenEasesAfterHimOnEachAxis)
{
	EXPECT_EQ(cam().worldPosition().xy(), (Vec2{3, 2})); // jumped at the start
	hero().setWorldPosition(Vec2{5, 4});
	step();
	const engine::Vec3 after = cam().worldPosition();
	EXPECT_GT(after.x, 3);
	EXPECT_LT(after.x, 5); // eased, not jumped
	// The shorter vertical time makes y cover more of its way than x.
	EXPECT_GT((after.y - 2) / 2, (after.x - 3) / 2);
	seconds(3);
	EXPECT_NEAR(cam().worldPosition().x, 5, 1e-3);
	EXPECT_NEAR(cam().worldPosition().y, 4, 1e-3);
	EXPECT_FLOAT_EQ(cam().worldPosition().z, -12);
}

// At each edge the drawn view stops at the bound while the player walks on.
TEST_F(CameraTest, StopsAtItsBoundsWhileThePlayerWalksOn)
{
	const struct {
		Vec2 heading; // the player's walk per frame
		Vec2 stop;    // where the camera must stop (the other axis stays near the player's 2 or 3)
		bool alongX;  // which axis holds the bound
	} cases[] = {{{0.1f, 0}, {10, 0}, true},
	             {{-0.1f, 0}, {-10, 0}, true},
	             {{0, 0.1f}, {0, 5}, false},
	             {{0, -0.1f}, {0, -5}, false}};
	for(const auto &c : cases) {
		hero().setWorldPosition(Vec2{3, 2});
		cam().setWorldPosition(Vec2{3, 2});
		component<game::NewCamFollow>("Main Camera")->vlocity = {};
		for(int i = 0; i < 300; ++i) {
			hero().setWorldPosition(hero().worldPosition().xy() + c.heading);
			step();
			const Vec2 at = cam().worldPosition().xy();
			ASSERT_LE(at.x, 10);
			ASSERT_GE(at.x, -10);
			ASSERT_LE(at.y, 5);
			ASSERT_GE(at.y, -5);
		}
		const Vec2 at = cam().worldPosition().xy();
		if(c.alongX)
			EXPECT_FLOAT_EQ(at.x, c.stop.x);
		else
			EXPECT_FLOAT_EQ(at.y, c.stop.y);
		EXPECT_GT((hero().worldPosition().xy() - at).length(), 15); // he walked on past it
	}
}

TEST_F(CameraTest, SpreadingZoomsInPinchingOutWithinTheLimits)
{
	pinch(100); // 100 pixels apart in one frame: the view 1.2 units smaller
	EXPECT_NEAR(zoom(), 4.8, 1e-4);
	pinch(-50);
	EXPECT_NEAR(zoom(), 5.4, 1e-4);
	for(int i = 0; i < 10; ++i)
		pinch(100);
	EXPECT_FLOAT_EQ(zoom(), 2);
	for(int i = 0; i < 30; ++i)
		pinch(-100);
	EXPECT_FLOAT_EQ(zoom(), 21.6f);
	// The second camera keeps the main camera's zoom.
	EXPECT_FLOAT_EQ(component<engine::Camera>("Second Camera")->orthoSize, 21.6f);
	// The mouse wheel counts as a spread of its pinch pixels.
	engine().input.wheel = 100;
	step();
	EXPECT_NEAR(zoom(), 20.4, 1e-4);
}

TEST_F(CameraTest, NoZoomFromOneFingerThreeFingersOrWhileAttacking)
{
	finger(PointerEvent::Kind::Down, 1, {600, 360});
	finger(PointerEvent::Kind::Move, 1, {800, 360});
	EXPECT_FLOAT_EQ(zoom(), 6);
	finger(PointerEvent::Kind::Up, 1, {800, 360});
	// Three fingers are not a pinch.
	finger(PointerEvent::Kind::Down, 1, {600, 360});
	finger(PointerEvent::Kind::Down, 2, {700, 360});
	finger(PointerEvent::Kind::Down, 3, {100, 100});
	finger(PointerEvent::Kind::Move, 2, {800, 360});
	EXPECT_FLOAT_EQ(zoom(), 6);
	finger(PointerEvent::Kind::Up, 3, {100, 100});
	finger(PointerEvent::Kind::Up, 2, {800, 360});
	finger(PointerEvent::Kind::Up, 1, {600, 360});
	component<game::Player>("Hero")->Attacking = true;
	pinch(100);
	EXPECT_FLOAT_EQ(zoom(), 6);
	component<game::Player>("Hero")->Attacking = false;
	pinch(100);
	EXPECT_NEAR(zoom(), 4.8, 1e-4);
}

TEST_F(CameraTest, FreeCameraWalksByTheFourKeys)
{
	load(R"({"name": "Free", "objects": [{"name": "Cam", "position": [1, 1, -3], "components": [
		{"Camera": {}}, {"CamWalk": {}}]}]})");
	step();
	engine::GameObject &free = *object("Cam");
	step();
	EXPECT_EQ(free.worldPosition(), (engine::Vec3{1, 1, -3})); // no key, no move
	engine().input.keyDown("a");
	engine().input.keyDown("w");
	step(10);
	EXPECT_NEAR(free.worldPosition().x, 0, 1e-4);
	EXPECT_NEAR(free.worldPosition().y, 2, 1e-4);
	EXPECT_FLOAT_EQ(free.worldPosition().z, -10);
	engine().input.keyUp("a");
	engine().input.keyUp("w");
	engine().input.keyDown("d");
	engine().input.keyDown("s");
	step(5);
	EXPECT_NEAR(free.worldPosition().x, 0.5, 1e-4);
	EXPECT_NEAR(free.worldPosition().y, 1.5, 1e-4);
}

// The map's pulse switches the follower off for a tenth of a second out of every six tenths.
TEST_F(CameraTest, PulseHoldsTheFollowerForATenthOfASecond)
{
	load(R"({"name": "Pulse", "objects": [
		{"name": "Main Camera", "components": [{"Camera": {}}, {"NewCamFollow": {"pleyr": "Hero"}}, {"OnoOff": {}}]},
		{"name": "Hero"}]})");
	step();
	auto *follow = component<game::NewCamFollow>("Main Camera");
	EXPECT_TRUE(follow->enabled());
	seconds(0.55);
	EXPECT_FALSE(follow->enabled());
	object("Hero")->setWorldPosition(Vec2{4, 0});
	step(2);
	EXPECT_FLOAT_EQ(object("Main Camera")->worldPosition().x, 0); // held while off
	seconds(0.1);
	EXPECT_TRUE(follow->enabled());
	step(2);
	EXPECT_GT(object("Main Camera")->worldPosition().x, 0);
}

} // namespace
