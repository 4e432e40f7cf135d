// Walking with the joystick, riding the horse, the whistle, the start-position safeguard and facing by movement.

#include "engine/anim/animator.h"
#include "engine/physics/physics.h"
#include "engine/runtime/engine.h"
#include "engine/scene/object.h"
#include "engine/ui/ui.h"
#include "game/player/animation_float.h"
#include "game/player/joy_stick.h"
#include "game/player/joy_stick2.h"
#include "game/player/limit_kolbe.h"
#include "game/player/player.h"
#include "game/player/soot_horse.h"
#include "game/player/svar_shodn_asb.h"
#include "support/scene_fixture.h"

#include <cmath>
#include <string>

namespace {

// The player's and the horse's walk parameters.
constexpr const char *kWalkAnim = R"({
	"parameters": {"speed": "float", "Multi": "float"},
	"states": ["Idle"],
	"entry": "Idle"
})";

// A 240 x 240 joystick in the middle of the screen, the player at (1, 2) and an owned horse at (5, -3).
constexpr const char *kScene = R"({
	"name": "Field",
	"objects": [
		{"name": "Main Camera", "position": [0, 0, -10], "components": [{"Camera": {"orthoSize": 6}}]},
		{"name": "PLAYER", "tag": "Player", "layer": "Player", "position": [1, 2, 0.5], "components": [
			{"Animator": {"controller": "walk"}},
			{"Rigidbody": {"freezeRotation": true}},
			{"Player": {"attckPoint": "PLAYER/Pa"}},
			{"SvarShodnAsb": {"pos": "Horse/Saddle", "Pa": "PLAYER/Pa", "Plyr": "PLAYER", "Btns": ["Canvas/Hud/Ride/Text"]}}
		], "children": [
			{"name": "Pa", "components": [{"CircleCollider": {"radius": 0.3}}]}
		]},
		{"name": "Horse", "position": [5, -3, 0], "scale": [1.5, 1.5], "components": [
			{"Animator": {"controller": "walk"}},
			{"Rigidbody": {"frozen": true, "freezeRotation": true}},
			{"CircleCollider": {"radius": 0.5}}
		], "children": [
			{"name": "Saddle", "position": [0, 0.5, -0.01]}
		]},
		{"name": "Whistle", "components": [
			{"SootHorse": {"Esm": "Horse", "Btn": "Canvas/Hud/Whistle", "Horse": "Horse", "Plyr": "PLAYER", "Black": "Canvas/Black"}}
		]},
		{"name": "Canvas", "components": [{"Canvas": {}}], "children": [
			{"name": "Hud", "children": [
				{"name": "Joystick", "components": [
					{"RectTransform": {"size": [240, 240]}},
					{"Image": {"color": [1, 1, 1, 0.5]}},
					{"JoyStick2": {"JoystickImage": "Canvas/Hud/Joystick/Knob", "offset": 3, "def": [1, 1, 1, 1],
						"hide": [1, 1, 1, 0.5], "speedAsli": 6, "zPos": 1, "Asb": "Horse", "asbBtn": "Canvas/Hud/Ride",
						"Map": true, "asbReach": 2.5}}
				], "children": [
					{"name": "Knob", "components": [{"RectTransform": {"size": [100, 100]}}, {"Image": {"raycastTarget": false}}]}
				]},
				{"name": "Ride", "active": false, "components": [
					{"RectTransform": {"anchorMin": [1, 1], "anchorMax": [1, 1], "pos": [-80, -80], "size": [100, 100]}},
					{"Image": {}},
					{"Button": {"onClick": [{"target": "PLAYER", "call": "SvarShodnAsb.SvarSho"}]}}
				], "children": [
					{"name": "Text", "components": [{"RectTransform": {}}, {"Label": {"text": "Ride"}}]}
				]},
				{"name": "Whistle", "active": false, "components": [
					{"RectTransform": {"anchorMin": [1, 1], "anchorMax": [1, 1], "pos": [-200, -80], "size": [100, 100]}},
					{"Image": {}}
				]}
			]},
			{"name": "Black", "active": false, "components": [{"RectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}}, {"Image": {"raycastTarget": false}}]}
		]}
	]
})";

// Screen pixel of the joystick's centre (the canvas matches the 1280 x 720 screen).
const engine::Vec2 kCentre{640, 360};

// Shared setup for the joystick, riding and whistle tests. The helpers look objects up at each
// call instead of caching pointers, so they keep working after a test loads the scene again.
class MovementTest : public test::SceneFixture {
protected:
	// Runs before the scene is loaded, because both Animators name the "walk" controller. The
	// saved "Horse" value of 1 makes the horse owned; a test that needs another saved value sets
	// it between here and start().
	void SetUp() override
	{
		addAnim("walk", kWalkAnim);
		store().setInt("Horse", 1);
	}
	// Loads a fresh scene and runs one frame. Saved values meant to affect the start must be in
	// the store before this call, while changes to live objects belong after it.
	void start()
	{
		load(kScene);
		step();
	}
	game::JoyStick2 &stick() { return *component<game::JoyStick2>("Canvas/Hud/Joystick"); }
	game::SvarShodnAsb &rider() { return *first<game::SvarShodnAsb>(); }
	// Found by tag: while riding his path is under the horse.
	engine::GameObject &player() { return *scene().findByTag("Player"); }
	engine::GameObject &horse() { return *object("Horse"); }
	// A finger on the joystick at this canvas offset from its centre (y up); runs one frame.
	void press(engine::Vec2 offset, engine::PointerEvent::Kind kind = engine::PointerEvent::Kind::Down)
	{
		// Screen y grows downwards while the offset's y grows upwards, hence the minus: an offset
		// of (0, -120) lands on pixel (640, 480). Pointer 3 is also the one lift() releases, so a
		// later Move or Up continues the same touch.
		engine().queuePointer({kind, 3, {kCentre.x + offset.x, kCentre.y - offset.y}});
		step();
	}
	// Releases the finger at the joystick's centre, wherever it was last dragged, and runs the
	// frame that handles it.
	void lift()
	{
		engine().queuePointer({engine::PointerEvent::Kind::Up, 3, kCentre});
		step();
	}
	engine::Vec2 knob() { return component<engine::RectTransform>("Canvas/Hud/Joystick/Knob")->pos; }
};

// A press or drag at an offset from the centre: the input (edge = full speed), the knob and the facing.
TEST_F(MovementTest, DragGivesDirectionSpeedKnobAndFacing)
{
	struct Case {
		const char *what;
		engine::Vec2 offset; // canvas units from the centre
		engine::Vec2 input;  // expected InputDir
		// Its sign also gives the expected `rast`: true for a positive scale, false for a negative
		// one.
		float scaleX;        // expected player x scale (he starts facing left, -1)
	};
	// The input is the offset divided by half the joystick's size, 120, and cut to length 1. So 60
	// gives 0.5 and 0.3 gives 0.0025, while the corner's (1, 1), of length 1.41, shrinks to 0.7071
	// on each axis.
	const Case cases[] = {
	    {"half way right", {60, 0}, {0.5f, 0}, 1},
	    {"the right edge: full speed", {120, 0}, {1, 0}, 1},
	    {"beyond the edge: still length 1", {400, 0}, {1, 0}, 1},
	    {"the top-right corner: length 1", {120, 120}, {0.70710677f, 0.70710677f}, 1},
	    {"straight down: no turn", {0, -120}, {0, -1}, -1},
	    {"a small drag inside the turn offset", {0.3f, 0}, {0.0025f, 0}, -1},
	};
	for(const Case &c : cases) {
		SCOPED_TRACE(c.what);
		// Reloading for each case keeps a turn made by the previous one from deciding this one's
		// facing and `rast`.
		start();
		// He starts facing left so that a right turn shows up as a change, and the two cases
		// without a turn must leave -1 in place.
		player().localScale = {-1, 1};
		// The finger goes down in the centre first, so the offset under test arrives as a drag of
		// a finger already held.
		press({});
		press(c.offset, engine::PointerEvent::Kind::Move);
		EXPECT_NEAR(stick().InputDir.x, c.input.x, 1e-4);
		EXPECT_NEAR(stick().InputDir.y, c.input.y, 1e-4);
		// The knob's travel is a third of the joystick's size at full input, 80 units, so the
		// half-way case puts it at 40.
		EXPECT_NEAR(knob().x, 240.0f / 3 * c.input.x, 1e-3);
		EXPECT_NEAR(knob().y, 240.0f / 3 * c.input.y, 1e-3);
		EXPECT_FLOAT_EQ(player().localScale.x, c.scaleX);
		EXPECT_EQ(stick().rast, c.scaleX > 0);
		EXPECT_EQ(component<engine::Image>("Canvas/Hud/Joystick")->color.a, 1) << "in use: def";
		lift();
		// Letting go must clear the input and centre the knob within the frame that handles the
		// release.
		EXPECT_EQ(stick().InputDir, engine::Vec3{});
		EXPECT_EQ(knob(), engine::Vec2{});
		EXPECT_EQ(component<engine::Image>("Canvas/Hud/Joystick")->color.a, 0.5f) << "at rest: hide";
	}
}

TEST_F(MovementTest, LeftDragTurnsLeftAndClearsFacingRight)
{
	start();
	// Facing right has to be established first; otherwise the later check that `rast` is cleared
	// would prove nothing.
	press({120, 0});
	ASSERT_TRUE(stick().rast);
	press({-0.6f, 0}, engine::PointerEvent::Kind::Move); // knob at -0.4: not yet a turn
	EXPECT_TRUE(stick().rast);
	press({-60, 0}, engine::PointerEvent::Kind::Move);
	EXPECT_FALSE(stick().rast);
	EXPECT_FLOAT_EQ(player().localScale.x, -1);
}

TEST_F(MovementTest, FullDeflectionWalksAtBaseSpeedAndStopsOnRelease)
{
	start();
	press({100, 0});
	// Dragging past the edge caps the input at 1. The first press at 100 gives only 100 / 120,
	// about 0.83.
	press({200, 0}, engine::PointerEvent::Kind::Move);
	seconds(1);
	const engine::Vec3 walked = player().worldPosition();
	// One second at speed 6 from x = 1 ends near 7; the tolerance leaves room for a frame or two
	// of starting and stepping.
	EXPECT_NEAR(walked.x, 1 + 6, 0.25);
	EXPECT_NEAR(walked.y, 2, 1e-3);
	EXPECT_FLOAT_EQ(stick().speed, 6);
	EXPECT_NEAR(stick().S, 1.5, 1e-3);
	lift();
	const engine::Vec3 released = player().worldPosition();
	step(10);
	// At speed 6 a sixtieth of a second covers 0.1 units, so 0.11 allows a single late step but
	// not two.
	EXPECT_NEAR(player().worldPosition().x, released.x, 0.11) << "at most the one step already under way";
	const float stopped = player().worldPosition().x;
	step(10);
	// After those ten frames no drift at all is accepted, so the position must match exactly.
	EXPECT_FLOAT_EQ(player().worldPosition().x, stopped);
	EXPECT_EQ(player().get<engine::Rigidbody>()->velocity(), engine::Vec2{});
}

TEST_F(MovementTest, HidingTheJoystickMidDragStopsThePlayer)
{
	start();
	press({120, 0});
	step(10);
	// Hiding the parent takes the joystick away without any Up event, so the input has to be
	// cleared by the hiding itself.
	object("Canvas/Hud")->setActive(false);
	const float hidden = player().worldPosition().x;
	step(20);
	EXPECT_NEAR(player().worldPosition().x, hidden, 0.11);
	EXPECT_EQ(stick().InputDir, engine::Vec3{});
	// Showing the joystick again must not revive the old drag: walking needs a new press.
	object("Canvas/Hud")->setActive(true);
	step(20);
	EXPECT_NEAR(player().worldPosition().x, hidden, 0.11) << "no finger left holding it";
}

TEST_F(MovementTest, BoostedBaseSpeedIsUsedAtOnce)
{
	start();
	// The base speed is changed on the running component, after the scene has started, and the
	// next press must already walk with 9 instead of the scene's 6.
	stick().speedAsli = 9;
	press({120, 0});
	step(31);
	EXPECT_FLOAT_EQ(stick().speed, 9);
	EXPECT_NEAR(player().get<engine::Rigidbody>()->velocity().x, 9, 1e-3);
}

// The walk animation's "speed" is |vx + vy|: an exact down-right diagonal gives 0 while "Multi" does not.
TEST_F(MovementTest, WalkAnimationTakesAbsoluteSumOfVelocity)
{
	start();
	// The input is (0.707, -0.707), so at speed 6 the velocity is about (4.24, -4.24) and its sum
	// cancels out although the player is moving.
	press({120, -120});
	step(3);
	auto *anim = player().get<engine::Animator>();
	EXPECT_NEAR(anim->getFloat("speed"), 0, 1e-3);
	EXPECT_NEAR(anim->getFloat("Multi"), 1.5, 1e-3);
	press({120, 120}, engine::PointerEvent::Kind::Move);
	step(3);
	// Up and to the right both parts are about 4.24, so they add up to 8.49, which is 6 times the
	// square root of 2.
	EXPECT_NEAR(anim->getFloat("speed"), 6 * std::sqrt(2.0f), 1e-2);
}

TEST_F(MovementTest, SwingLocksJoystick)
{
	start();
	player().localScale = {-1, 1};
	// Set before the press, so the finger goes down while the swing is already running.
	player().get<game::Player>()->Attacking = true;
	const engine::Vec3 before = player().worldPosition();
	press({120, 0});
	step(30);
	EXPECT_EQ(stick().InputDir, engine::Vec3{});
	EXPECT_FLOAT_EQ(stick().speed, 0);
	EXPECT_EQ(knob(), engine::Vec2{});
	EXPECT_FLOAT_EQ(player().worldPosition().x, before.x);
	EXPECT_FLOAT_EQ(player().localScale.x, -1) << "no turn during a swing";
	EXPECT_FLOAT_EQ(player().get<engine::Animator>()->getFloat("speed"), 0);

	// Ends the swing while the finger is still down. The Move that follows must be enough to start
	// walking, with no need to lift and press again.
	player().get<game::Player>()->ResetAttack();
	press({120, 0}, engine::PointerEvent::Kind::Move);
	step(30);
	// Half a second at speed 6 is about 3 units, so more than 2 shows real walking with some slack
	// for the start.
	EXPECT_GT(player().worldPosition().x, before.x + 2);
	EXPECT_FLOAT_EQ(stick().speed, 6);
}

TEST_F(MovementTest, KeysWalkWhileNoFingerHoldsTheJoystick)
{
	start();
	engine().input.keyDown("d");
	step(2);
	EXPECT_NEAR(stick().InputDir.x, 1, 1e-4);
	EXPECT_TRUE(stick().rast);
	// Keys drive the knob too: full input to the right puts it at the same 80 units as a drag to
	// the edge.
	EXPECT_NEAR(knob().x, 80, 1e-3);
	engine().input.keyUp("d");
	step();
	EXPECT_EQ(stick().InputDir, engine::Vec3{});

	engine().input.keyDown("a");
	// "a" stays down during this press. The finger points straight up, so any leftover key input
	// would show as a negative x.
	press({0, 120}); // a finger takes over from the keys
	step();
	EXPECT_NEAR(stick().InputDir.x, 0, 1e-4);
	EXPECT_NEAR(stick().InputDir.y, 1, 1e-4);
	engine().input.keyUp("a");
	step();
	EXPECT_NEAR(stick().InputDir.y, 1, 1e-4) << "lifting a key leaves the finger's input";
}

TEST_F(MovementTest, MountButtonShowsNearTheHorseOnFoot)
{
	start();
	EXPECT_FALSE(object("Canvas/Hud/Ride")->activeSelf()) << "6.4 units away";
	// From (3, -2) to the horse at (5, -3) is about 2.24 units, inside the `asbReach` of 2.5; the
	// starting distance of 6.4 is outside it.
	player().setWorldPosition(engine::Vec2{3, -2});
	step();
	EXPECT_TRUE(object("Canvas/Hud/Ride")->activeSelf());
	EXPECT_TRUE(horse().get<engine::Rigidbody>()->frozen) << "on foot the horse cannot be pushed";
}

TEST_F(MovementTest, MountPutsPlayerOnSaddleAndDismountThreeBelow)
{
	start();
	// Facing left before mounting, so the positive scale checked below can only come from the
	// mount turning him.
	player().localScale = {-1, 1};
	// The same call mounts and dismounts, depending on the current state. The state checked right
	// below must be in place when it returns, without a frame in between.
	rider().SvarSho();
	// Kept for the dismount check as well: the horse does not move in this test, so the landing
	// point can be measured from here.
	const engine::Vec3 saddle = object("Horse/Saddle")->worldPosition();
	EXPECT_TRUE(rider().Savar);
	EXPECT_TRUE(stick().Riding);
	EXPECT_EQ(store().getInt("savare asb"), 1);
	EXPECT_EQ(player().parent(), &horse());
	EXPECT_EQ(player().worldPosition(), saddle);
	EXPECT_EQ(player().get<engine::Rigidbody>()->bodyType, "kinematic");
	EXPECT_FALSE(player().child("Pa")->activeSelf());
	EXPECT_EQ(horse().layer, "Player");
	EXPECT_GT(player().localScale.x, 0);
	EXPECT_FALSE(object("Canvas/Hud/Ride/Text")->activeSelf());

	// The horse's `frozen` flag and the button are checked only after a frame has run, unlike the
	// changes made directly by the call.
	step();
	EXPECT_FALSE(horse().get<engine::Rigidbody>()->frozen) << "ridden, the horse is free";
	EXPECT_TRUE(object("Canvas/Hud/Ride")->activeSelf()) << "the horse stands still";

	rider().SvarSho();
	EXPECT_FALSE(rider().Savar);
	EXPECT_FALSE(stick().Riding);
	EXPECT_EQ(store().getInt("savare asb"), 0);
	EXPECT_EQ(player().parent(), nullptr);
	const engine::Vec3 off = player().worldPosition();
	EXPECT_FLOAT_EQ(off.x, saddle.x);
	EXPECT_FLOAT_EQ(off.y, saddle.y - 3);
	// He gets off 3 units below the saddle and at depth -1, not at the depth of 0.5 he had before
	// mounting.
	EXPECT_FLOAT_EQ(off.z, -1);
	// Dismounting has to undo the kinematic body without losing the rotation lock from the scene,
	// or collisions could spin the player.
	auto *body = player().get<engine::Rigidbody>();
	EXPECT_EQ(body->bodyType, "dynamic");
	EXPECT_FALSE(body->frozen);
	EXPECT_TRUE(body->freezeRotation);
	EXPECT_TRUE(player().child("Pa")->activeSelf());
	EXPECT_EQ(horse().layer, "Default");
	EXPECT_FALSE(object("Canvas/Hud/Ride/Text")->activeSelf()) << "the hidden buttons stay hidden";
	step();
	EXPECT_TRUE(horse().get<engine::Rigidbody>()->frozen);
}

TEST_F(MovementTest, RidingSteersTheHorseAtItsOwnSpeed)
{
	start();
	rider().SvarSho();
	stick().speedAsli = 9; // the boost does not speed up the horse
	press({-120, 0});
	// Turning flips only the sign of x. Writing plain -1 would shrink the horse from its scale of
	// 1.5.
	EXPECT_FLOAT_EQ(horse().localScale.x, -1.5f) << "the horse turns, keeping its size";
	EXPECT_FLOAT_EQ(horse().localScale.y, 1.5f);
	seconds(0.5);
	// Half a second at the horse's 13 units a second covers 6.5, from x = 5 to about -1.5. With
	// the boosted 9 it would get only to 0.5.
	EXPECT_NEAR(horse().worldPosition().x, 5 - 13 * 0.5, 0.3);
	// The walking speed stays 0 while riding, so the player's own walk animation rests as well.
	EXPECT_FLOAT_EQ(stick().speed, 0);
	EXPECT_NEAR(stick().SAsb, 13.0f / 4, 1e-3);
	EXPECT_NEAR(horse().get<engine::Animator>()->getFloat("speed"), 13, 1e-3);
	EXPECT_FLOAT_EQ(player().get<engine::Animator>()->getFloat("speed"), 0);
	EXPECT_FALSE(object("Canvas/Hud/Ride")->activeSelf()) << "no dismount at a gallop";
	// Read again after the gallop, because the saddle has moved along with the horse.
	const engine::Vec3 saddle = object("Horse/Saddle")->worldPosition();
	EXPECT_NEAR(player().worldPosition().x, saddle.x, 1e-3) << "the rider goes with the horse";
	EXPECT_NEAR(player().worldPosition().y, saddle.y, 1e-3);
	lift();
	step(2);
	EXPECT_EQ(horse().get<engine::Rigidbody>()->velocity(), engine::Vec2{});
	EXPECT_TRUE(object("Canvas/Hud/Ride")->activeSelf());
}

TEST_F(MovementTest, SavedRideResumesHalfASecondAfterStart)
{
	// Must be saved before start(), as a ride left over from an earlier session would be.
	store().setInt("savare asb", 1);
	start();
	seconds(0.4);
	EXPECT_FALSE(rider().Savar);
	// Together the two waits pass 0.55 seconds, so the mount has to fall between 0.4 and just over
	// half a second.
	seconds(0.15);
	EXPECT_TRUE(rider().Savar);
	EXPECT_TRUE(stick().Riding);
	EXPECT_EQ(player().parent(), &horse());
	EXPECT_EQ(store().getInt("savare asb"), 1);
}

TEST_F(MovementTest, NoMountWithoutTheHorseOut)
{
	store().setInt("savare asb", 1);
	start();
	// The horse goes away after the start but before the half second is up, so its absence must be
	// noticed when the saved ride is due to resume.
	horse().setActive(false);
	seconds(0.6);
	EXPECT_FALSE(rider().Savar);
	EXPECT_EQ(player().parent(), nullptr);
	// A player attached to the inactive horse would be inactive in the hierarchy too and vanish
	// with it.
	EXPECT_TRUE(player().activeInHierarchy());
}

TEST_F(MovementTest, WhistleBringsTheHorseToThePlayer)
{
	start();
	EXPECT_TRUE(object("Canvas/Hud/Whistle")->activeSelf()) << "the horse is owned";
	component<game::SootHorse>("Whistle")->Soot();
	EXPECT_TRUE(object("Canvas/Black")->activeSelf());
	// The black screen is up at once but the horse must still be in its old place; it moves
	// between 0.3 and 0.4 seconds after the call.
	seconds(0.3);
	EXPECT_FLOAT_EQ(horse().worldPosition().x, 5);
	seconds(0.1);
	const engine::Vec3 at = horse().worldPosition();
	EXPECT_NEAR(at.x, 1, 0.05);
	EXPECT_NEAR(at.y, 2, 0.05);
	EXPECT_FLOAT_EQ(at.z, 0) << "the horse keeps its depth";
	// The screen is still black after the horse has arrived, so the jump is covered; by 1.2
	// seconds it must be gone.
	EXPECT_TRUE(object("Canvas/Black")->activeSelf());
	seconds(0.8);
	EXPECT_FALSE(object("Canvas/Black")->activeSelf());
}

TEST_F(MovementTest, WhistleButtonStaysHiddenWithoutTheHorse)
{
	// Replaces the 1 saved by SetUp(), and has to come before start() so that the whistle starts
	// with an unowned horse.
	store().setInt("Horse", 0);
	start();
	EXPECT_FALSE(object("Canvas/Hud/Whistle")->activeSelf());
}

class LimitKolbeTest : public test::SceneFixture {};

// Half a second after the start, a player outside the bounds goes to (0, 0) keeping his depth.
TEST_F(LimitKolbeTest, OutsideBoundsGoesToOrigin)
{
	struct Case {
		engine::Vec2 at;
		bool moved;
	};
	// The bounds run from -10 to 10 in x and -8 to 8 in y. The case at exactly -10 stays put, so
	// an edge counts as inside; the last four each cross a different side.
	const Case cases[] = {{{5, 5}, false},     {{-10, 5}, false},  {{10.5f, 0}, true},
	                      {{-10.5f, 0}, true}, {{0, -8.1f}, true}, {{0, 8.1f}, true}};
	for(const Case &c : cases) {
		SCOPED_TRACE(std::to_string(c.at.x) + ", " + std::to_string(c.at.y));
		load(R"({"name": "Room", "objects": [
			{"name": "PLAYER", "position": [)" +
		     std::to_string(c.at.x) + ", " + std::to_string(c.at.y) + R"(, 0.25]},
			{"name": "Limit", "components": [{"LimitKolbe": {"Plyr": "PLAYER", "chap": -10, "rast": 10, "pain": -8, "bala": 8}}]}
		]})");
		// No extra frame runs after loading, so the two waits add up to 0.55 seconds: the first
		// ends just before the check is due, the second just after it.
		seconds(0.45);
		EXPECT_FLOAT_EQ(object("PLAYER")->worldPosition().x, c.at.x) << "not before half a second";
		seconds(0.1);
		const engine::Vec3 p = object("PLAYER")->worldPosition();
		EXPECT_FLOAT_EQ(p.x, c.moved ? 0 : c.at.x);
		EXPECT_FLOAT_EQ(p.y, c.moved ? 0 : c.at.y);
		// The depth of 0.25 must survive in the moved cases too, so only x and y may be reset.
		EXPECT_FLOAT_EQ(p.z, 0.25f);
	}
}

class AnimationFloatTest : public test::SceneFixture {};

TEST_F(AnimationFloatTest, FacesTheWayItMovesBeyondAHundredth)
{
	load(
	    R"({"name": "Meadow", "objects": [{"name": "Dog", "scale": [-0.8, 0.8], "components": [{"animationFloat": {}}]}]})");
	// One frame passes before the first move, so that each `dx` below is the whole change between
	// two frames.
	step();
	engine::GameObject &dog = *object("Dog");
	struct Move {
		float dx;
		float scaleX;
	};
	// The rows build on each other: 0.005 and -0.009 stay under the hundredth and keep the facing
	// left by the row before, while 0.02 is just enough to turn the dog right again.
	const Move moves[] = {{0.005f, -0.8f}, {0.5f, 0.8f}, {-0.009f, 0.8f}, {-0.2f, -0.8f}, {0.02f, 0.8f}};
	for(const Move &m : moves) {
		dog.localPosition.x += m.dx;
		step();
		EXPECT_FLOAT_EQ(dog.localScale.x, m.scaleX) << "after a move of " << m.dx;
		EXPECT_FLOAT_EQ(dog.localScale.y, 0.8f);
	}
}

class JoyStickTest : public test::SceneFixture {};

// While held, the drag from the press point moves the player the other way, at most speed units a second.
TEST_F(JoyStickTest, HeldDragTranslatesPlayerReversed)
{
	load(R"({"name": "Drag", "objects": [
		{"name": "Main Camera", "position": [0, 0, -10], "components": [{"Camera": {"orthoSize": 6}}]},
		{"name": "PLAYER", "position": [0, 0, 0]},
		{"name": "Control", "components": [{"JoyStick": {"speed": 4, "Player": "PLAYER"}}]}
	]})");
	step();
	engine().queuePointer({engine::PointerEvent::Kind::Down, 0, {640, 360}});
	step();
	// The camera shows 12 units over 720 pixels, 60 pixels a unit, so 300 pixels make 5 units.
	engine().queuePointer({engine::PointerEvent::Kind::Move, 0, {640 + 300, 360}}); // 5 world units right
	step();
	auto *control = component<game::JoyStick>("Control");
	EXPECT_TRUE(control->held);
	EXPECT_NEAR(control->pointB.x - control->pointA.x, 5, 1e-3);
	// Measured only once the drag is in effect, so the following second is spent entirely at the
	// capped speed.
	const float before = object("PLAYER")->worldPosition().x;
	seconds(1);
	// The drag is 5 units long but the speed caps the movement at 4 a second, and to the left
	// because it is reversed.
	EXPECT_NEAR(object("PLAYER")->worldPosition().x, before - 4, 0.15);
	engine().queuePointer({engine::PointerEvent::Kind::Up, 0, {940, 360}});
	// Two frames let the release take effect before the resting position is read; from then on it
	// must not change.
	step(2);
	const float after = object("PLAYER")->worldPosition().x;
	step(10);
	EXPECT_FLOAT_EQ(object("PLAYER")->worldPosition().x, after);
}

} // namespace
