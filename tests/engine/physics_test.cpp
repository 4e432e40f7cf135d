// Physics: trigger areas, contacts, bodies that follow transforms, layers, queries and world taps.

#include "engine/core/log.h"
#include "engine/data/content.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics.h"
#include "engine/physics/world.h"
#include "engine/scene/object.h"
#include "engine/ui/ui.h"
#include "support/log_capture.h"
#include "support/scene_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace {

using engine::Contact;
using engine::Vec2;
namespace physics = engine::physics;

// Every area and contact hook, in order, as "Receiver.hook Other-tag".
std::vector<std::string> &events()
{
	static std::vector<std::string> lines;
	return lines;
}

// Notes the physics hooks it receives; optionally takes taps.
class PhysProbe final : public engine::Component {
public:
	bool tappable = false;         // handles world taps
	std::vector<Contact> bumps;    // what onBump was given
	std::vector<Contact> areas;    // what onAreaEnter was given
	int taps = 0;                  // onTap calls
	std::function<void()> atEnter; // run once at the next onAreaEnter

	void onAreaEnter(const Contact &c) override
	{
		note("enter", c);
		areas.push_back(c);
		if(atEnter) {
			auto action = std::move(atEnter);
			atEnter = nullptr;
			action();
		}
	}
	void onAreaStay(const Contact &c) override { note("stay", c); }
	void onAreaExit(const Contact &c) override { note("exit", c); }
	void onBump(const Contact &c) override
	{
		note("bump", c);
		bumps.push_back(c);
	}
	void onTap() override { ++taps; }
	bool handlesTap() const override { return tappable; }

	static void describe(engine::Fields<PhysProbe> &fields) { fields.add("tappable", &PhysProbe::tappable); }

private:
	void note(const char *hook, const Contact &c)
	{
		events().push_back(object().name + "." + hook + " " + c.otherTag);
	}
};

class PhysicsTest : public test::SceneFixture {
protected:
	PhysicsTest()
	{
		registry().add<PhysProbe>("PhysProbe");
		events().clear();
	}

	// Writes content/physics.json for the next load.
	void layers(const std::string &json) { std::ofstream(content().root() / "physics.json") << json; }
	// Frames of exactly one physics step each.
	void physicsSteps(int n)
	{
		for(int i = 0; i < n; ++i)
			engine().frame(engine::kFixedStep);
	}
	// One scene of root objects given as JSON object texts.
	engine::Scene &loadObjects(const std::string &objects, const std::string &name = "Phys")
	{
		return load(R"({"name": ")" + name + R"(", "objects": [)" + objects + "]}");
	}
	PhysProbe *probe(const std::string &path) { return component<PhysProbe>(path); }
	// Events of one receiver, without its name.
	std::vector<std::string> eventsOf(const std::string &receiver)
	{
		std::vector<std::string> out;
		for(const std::string &e : events())
			if(e.rfind(receiver + ".", 0) == 0)
				out.push_back(e.substr(receiver.size() + 1));
		return out;
	}
	static std::vector<std::string> names(const std::vector<engine::Collider *> &hits)
	{
		std::vector<std::string> out;
		for(const engine::Collider *c : hits)
			out.push_back(c->object().name);
		return out;
	}
};

// A player body with a probe, and an area (no body of its own) with a probe, 5 units apart.
const char *kPlayerAndArea = R"(
	{"name": "Player", "tag": "Player", "position": [-5, 0, 0], "components": [
		{"Rigidbody": {}}, {"CircleCollider": {"radius": 0.5}}, {"PhysProbe": {}}]},
	{"name": "Area", "tag": "Area", "position": [0, 0, 0], "components": [
		{"BoxCollider": {"size": [2, 2], "isTrigger": true}}, {"PhysProbe": {}}]})";

TEST_F(PhysicsTest, AreaEnterStayExitInOrderWithAStayEveryStep)
{
	loadObjects(kPlayerAndArea);
	physicsSteps(3);
	EXPECT_TRUE(events().empty());

	object("Player")->setWorldPosition(Vec2{0, 0}); // a transform move teleports the body
	physicsSteps(4);
	object("Player")->setWorldPosition(Vec2{5, 0});
	physicsSteps(3);

	const std::vector<std::string> expected = {"enter Player", "stay Player", "stay Player",
	                                           "stay Player",  "stay Player", "exit Player"};
	EXPECT_EQ(eventsOf("Area"), expected);
	std::vector<std::string> mirrored = expected;
	for(std::string &e : mirrored)
		e = e.substr(0, e.find(' ')) + " Area";
	EXPECT_EQ(eventsOf("Player"), mirrored);
	ASSERT_EQ(probe("Area")->areas.size(), 1u);
	EXPECT_EQ(probe("Area")->areas[0].other, object("Player")->id());
	EXPECT_EQ(probe("Area")->areas[0].otherLayer, "Default");
}

TEST_F(PhysicsTest, AnAreaWithoutABodyMovesWithItsObjectAndItsParent)
{
	// A sword's hit area, child of a hand: moving the hand carries the area onto the resting player.
	loadObjects(R"(
		{"name": "Player", "tag": "Player", "position": [-5, 0, 0], "components": [
			{"Rigidbody": {}}, {"CircleCollider": {"radius": 0.5}}, {"PhysProbe": {}}]},
		{"name": "Hand", "position": [5, 0, 0], "children": [
			{"name": "Blade", "tag": "Blade", "position": [1, 0, 0], "components": [
				{"BoxCollider": {"size": [1, 0.2], "isTrigger": true}}]}]})");
	physicsSteps(2);
	object("Hand")->setWorldPosition(Vec2{-6, 0});
	physicsSteps(1);
	EXPECT_EQ(eventsOf("Player"), (std::vector<std::string>{"enter Blade", "stay Blade"}));
	object("Hand")->localPosition.y = 3; // a slide rather than a jump, still followed
	physicsSteps(1);
	EXPECT_EQ(eventsOf("Player").back(), "exit Blade");
	EXPECT_EQ(object("Player")->worldPosition().xy(), (Vec2{-5, 0})) << "an area pushes nothing";
}

TEST_F(PhysicsTest, TurningEitherSideOffEndsTheOverlapWithAnExit)
{
	struct Case {
		const char *what;                      // what is turned off
		std::function<void()> turnOff;         // does it
		std::vector<std::string> area, player; // what each side hears at the next step
	};
	const std::vector<Case> cases = {
	    {"player collider disabled",
	     [this] { component<engine::CircleCollider>("Player")->setEnabled(false); },
	     {"exit Player"},
	     {"exit Area"}},
	    {"player rigidbody disabled",
	     [this] { component<engine::Rigidbody>("Player")->setEnabled(false); },
	     {"exit Player"},
	     {"exit Area"}},
	    {"player deactivated", [this] { object("Player")->setActive(false); }, {"exit Player"}, {}},
	    {"player destroyed", [this] { object("Player")->destroy(); }, {"exit Player"}, {}},
	    {"area collider disabled",
	     [this] { component<engine::BoxCollider>("Area")->setEnabled(false); },
	     {"exit Player"},
	     {"exit Area"}},
	    {"area destroyed", [this] { object("Area")->destroy(); }, {}, {"exit Area"}},
	};
	int n = 0;
	for(const Case &c : cases) {
		SCOPED_TRACE(c.what);
		loadObjects(kPlayerAndArea, "Off" + std::to_string(n++));
		object("Player")->setWorldPosition(Vec2{0, 0});
		physicsSteps(2);
		events().clear();
		c.turnOff();
		step(1); // the frame's end frees destroyed objects before the next step
		physicsSteps(3);
		EXPECT_EQ(eventsOf("Area"), c.area);
		EXPECT_EQ(eventsOf("Player"), c.player);
	}
}

// Overlaps between bodies that have not moved are kept from step to step: what changes them without moving
// either body (an area carried onto a sleeping body, a new layer, a shape grown or made solid) still counts.
TEST_F(PhysicsTest, OverlapsFollowChangesWhileTheBodiesRest)
{
	layers(R"({"layers": ["Default", "Player", "Items"], "ignore": [["Player", "Items"]]})");
	loadObjects(R"(
		{"name": "Player", "tag": "Player", "layer": "Player", "components": [
			{"Rigidbody": {}}, {"CircleCollider": {"radius": 0.5}}, {"PhysProbe": {}}]},
		{"name": "Area", "tag": "Area", "position": [5, 0, 0], "components": [
			{"BoxCollider": {"size": [2, 2], "isTrigger": true}}]})");
	auto *area = component<engine::BoxCollider>("Area");
	ASSERT_TRUE(area);
	const std::vector<std::string> none, enter = {"enter Area", "stay Area"}, stay = {"stay Area"},
	                                     exit = {"exit Area"};
	struct Case {
		const char *what;              // the change
		std::function<void()> change;  // makes it
		std::vector<std::string> hear; // what the player hears at the next step
	};
	const std::vector<Case> cases = {
	    {"area carried onto the player",
	     [&] {
		     object("Area")->setWorldPosition(Vec2{0.5f, 0});
	     },
	     enter},
	    {"nothing", [] {}, stay},
	    {"area put on a layer the player ignores", [&] { object("Area")->layer = "Items"; }, exit},
	    {"area back on a layer it meets", [&] { object("Area")->layer = "Default"; }, enter},
	    {"area made solid", [&] { area->isTrigger = false; }, {"exit Area", "bump Area"}},
	    {"area an area again, moved away",
	     [&] {
		     area->isTrigger = true;
		     object("Area")->setWorldPosition(Vec2{5, 0});
	     },
	     none},
	    {"area grown over the player",
	     [&] {
		     area->size = {20, 6};
	     },
	     enter},
	};
	physicsSteps(40); // long enough for the resting player's body to sleep
	EXPECT_TRUE(eventsOf("Player").empty());
	for(const Case &c : cases) {
		SCOPED_TRACE(c.what);
		physicsSteps(30);
		events().clear();
		c.change();
		physicsSteps(1);
		EXPECT_EQ(eventsOf("Player"), c.hear);
	}
}

TEST_F(PhysicsTest, AnEnterHandlerMayDestroyTheOtherSide)
{
	loadObjects(kPlayerAndArea);
	probe("Area")->atEnter = [this] { object("Player")->destroy(); };
	object("Player")->setWorldPosition(Vec2{0, 0});
	physicsSteps(3);
	// The player (the older collider) hears the enter first; once it is destroyed nobody hears stays,
	// and the area gets its exit at the next step.
	EXPECT_EQ(eventsOf("Area"), (std::vector<std::string>{"enter Player", "exit Player"}));
	EXPECT_EQ(eventsOf("Player"), (std::vector<std::string>{"enter Area"}));
}

TEST_F(PhysicsTest, FrozenBodiesAreNotPushed)
{
	for(const bool frozen : {true, false}) {
		SCOPED_TRACE(frozen ? "frozen" : "free");
		loadObjects(std::string(R"(
			{"name": "Crate", "components": [{"Rigidbody": {"frozen": )") +
		                (frozen ? "true" : "false") + R"(}}, {"BoxCollider": {}}]},
			{"name": "Ball", "position": [-2, 0, 0], "components": [
				{"Rigidbody": {"mass": 5}}, {"CircleCollider": {"radius": 0.5}}]})",
		            frozen ? "Frozen" : "Free");
		component<engine::Rigidbody>("Ball")->setVelocity({6, 0});
		physicsSteps(50);
		const float crateX = object("Crate")->worldPosition().x;
		if(frozen) {
			EXPECT_EQ(crateX, 0.0f);
			EXPECT_LT(object("Ball")->worldPosition().x, -0.95f); // stopped at the crate's face
			EXPECT_EQ(component<engine::Rigidbody>("Crate")->velocity(), Vec2{});
		} else {
			EXPECT_GT(crateX, 0.5f);
		}
	}
}

TEST_F(PhysicsTest, VelocityMovesTheObjectAndStaticBodiesStay)
{
	loadObjects(R"(
		{"name": "Runner", "components": [{"Rigidbody": {"freezeRotation": true, "mass": 2}}, {"BoxCollider": {}}]},
		{"name": "Post", "position": [0, 5, 0], "components": [{"Rigidbody": {"bodyType": "static"}}, {"BoxCollider": {}}]})");
	auto *runner = component<engine::Rigidbody>("Runner");
	runner->setVelocity({2, 1}); // before the first step: kept for the body
	physicsSteps(50);
	EXPECT_NEAR(object("Runner")->worldPosition().x, 2.0f, 0.01f);
	EXPECT_NEAR(object("Runner")->worldPosition().y, 1.0f, 0.01f);
	EXPECT_NEAR(runner->velocity().x, 2.0f, 1e-4f);
	component<engine::Rigidbody>("Post")->setVelocity({3, 0});
	physicsSteps(10);
	EXPECT_EQ(object("Post")->worldPosition().xy(), (Vec2{0, 5}));

	runner->setVelocity({});
	runner->addImpulse({2, 0}); // mass 2 (not the box's area of 1): one unit per second
	const float x = object("Runner")->worldPosition().x;
	physicsSteps(50);
	EXPECT_NEAR(object("Runner")->worldPosition().x - x, 1.0f, 0.01f);

	// A force pushes during one step only: 2 units on mass 2 for a second adds one unit per second.
	runner->setVelocity({});
	for(int i = 0; i < 50; ++i) {
		runner->addForce({0, 2});
		physicsSteps(1);
	}
	EXPECT_NEAR(runner->velocity().y, 1.0f, 1e-3f);
	physicsSteps(10);
	EXPECT_NEAR(runner->velocity().y, 1.0f, 1e-3f) << "no force is left over";
}

TEST_F(PhysicsTest, KinematicChildRidesItsMovingParent)
{
	// A horse walking right carries a kinematic rider whose collider overlaps the horse's own.
	loadObjects(R"(
		{"name": "Horse", "components": [{"Rigidbody": {"freezeRotation": true}}, {"BoxCollider": {"size": [2, 1]}}],
		 "children": [{"name": "Rider", "position": [0, 0.8, 0], "components": [
			{"Rigidbody": {"bodyType": "kinematic"}}, {"BoxCollider": {"size": [0.6, 1]}}]}]},
		{"name": "Ball", "position": [3, 0.8, 0], "components": [{"Rigidbody": {"mass": 0.1}}, {"CircleCollider": {"radius": 0.2}}]})");
	component<engine::Rigidbody>("Horse")->setVelocity({2, 0});
	physicsSteps(75);
	engine::GameObject *rider = object("Horse/Rider");
	EXPECT_NEAR(object("Horse")->worldPosition().x, 3.0f, 0.05f); // the rider never pushes its horse
	EXPECT_EQ(rider->localPosition, (engine::Vec3{0, 0.8f, 0}));  // nothing written back onto the rider
	// The rider's body went along: it is found where the rider is, and not where it started.
	EXPECT_EQ(names(physics::overlapPoint(scene(), rider->worldPosition().xy() + Vec2{0, 0.3f})),
	          (std::vector<std::string>{"Rider"}));
	EXPECT_TRUE(physics::overlapPoint(scene(), {0, 1.1f}).empty());
	// And it pushed the ball in its way.
	EXPECT_GT(object("Ball")->worldPosition().x, 3.4f);

	// A teleport of the parent moves the rider's body at once, without sweeping.
	object("Horse")->setWorldPosition(Vec2{-20, 0});
	physicsSteps(1);
	EXPECT_EQ(names(physics::overlapPoint(scene(), {rider->worldPosition().x, 1.1f})),
	          (std::vector<std::string>{"Rider"}));
}

TEST_F(PhysicsTest, MovePositionTakesAKinematicBodyThereInOneStep)
{
	loadObjects(
	    R"({"name": "Lift", "components": [{"Rigidbody": {"bodyType": "kinematic"}}, {"BoxCollider": {}}]})");
	component<engine::Rigidbody>("Lift")->movePosition({0.5f, 1});
	physicsSteps(1);
	EXPECT_NEAR(object("Lift")->worldPosition().x, 0.5f, 1e-4f);
	EXPECT_NEAR(object("Lift")->worldPosition().y, 1.0f, 1e-4f);
	physicsSteps(5);
	EXPECT_NEAR(object("Lift")->worldPosition().y, 1.0f, 1e-4f); // a move, not a launch
}

TEST_F(PhysicsTest, BumpOnLandingWithNormalAndSpeed)
{
	loadObjects(R"(
		{"name": "Ball", "tag": "Ball", "position": [0, 3, 0], "components": [
			{"Rigidbody": {"gravityScale": 1}}, {"CircleCollider": {"radius": 0.5}}, {"PhysProbe": {}}]},
		{"name": "Ground", "tag": "Ground", "position": [0, 0, 0], "components": [
			{"BoxCollider": {"size": [10, 1]}}, {"PhysProbe": {}}]})");
	physicsSteps(100); // falls, lands, rests
	ASSERT_EQ(probe("Ball")->bumps.size(), 1u);
	ASSERT_EQ(probe("Ground")->bumps.size(), 1u);
	const Contact &ball = probe("Ball")->bumps[0], &ground = probe("Ground")->bumps[0];
	EXPECT_EQ(ball.other, object("Ground")->id());
	EXPECT_EQ(ball.otherTag, "Ground");
	EXPECT_NEAR(ball.normal.x, 0, 1e-3f);
	EXPECT_NEAR(ball.normal.y, 1, 1e-3f); // from the ground towards the ball
	EXPECT_LT(ball.relativeVelocity.y, -5.0f);
	EXPECT_NEAR(ground.normal.y, -1, 1e-3f);
	EXPECT_NEAR(ground.relativeVelocity.y, -ball.relativeVelocity.y, 1e-4f);
	EXPECT_NEAR(object("Ball")->worldPosition().y, 1.0f, 0.03f);
	EXPECT_TRUE(std::none_of(events().begin(), events().end(), [](const std::string &e) {
		return e.find(".enter") != e.npos || e.find(".stay") != e.npos;
	})); // solid contacts are not areas
}

TEST_F(PhysicsTest, OneWayPlatformIsSolidOnlyFromAbove)
{
	struct Case {
		const char *what; // the situation
		bool oneWay;      // the platform's setting
		float startY, vy; // the ball's start height and upward speed
		float endY;       // where it ends up
	};
	const std::vector<Case> cases = {
	    {"jumps up through a one-way platform and lands on it", true, -2, 8, 0.5f},
	    {"bounces off the underside of a solid platform", false, -2, 8, -9.75f},
	    {"falls onto a one-way platform", true, 2, 0, 0.5f},
	};
	int n = 0;
	for(const Case &c : cases) {
		SCOPED_TRACE(c.what);
		loadObjects(std::string(R"(
			{"name": "Ball", "position": [0, )") +
		                std::to_string(c.startY) + R"(, 0], "components": [
				{"Rigidbody": {"gravityScale": 1, "freezeRotation": true}}, {"CircleCollider": {"radius": 0.25}}]},
			{"name": "Platform", "components": [{"BoxCollider": {"size": [4, 0.5], "oneWay": )" +
		                (c.oneWay ? "true" : "false") + R"(}}]},
			{"name": "Floor", "position": [0, -10.5, 0], "components": [{"BoxCollider": {"size": [20, 1]}}]})",
		            "Platform" + std::to_string(n++));
		component<engine::Rigidbody>("Ball")->setVelocity({0, c.vy});
		physicsSteps(150);
		EXPECT_NEAR(object("Ball")->worldPosition().y, c.endY, 0.05f);
	}
}

TEST_F(PhysicsTest, LayersFromContentDecideWhoMeetsWhom)
{
	layers(R"({"layers": ["Default", "Player", "Items", "animal"], "ignore": [["Player", "Items"]]})");
	test::LogCapture errors(engine::log::Level::Error);
	loadObjects(R"(
		{"name": "Player", "tag": "Player", "layer": "Player", "components": [
			{"Rigidbody": {}}, {"CircleCollider": {"radius": 0.5}}, {"PhysProbe": {}}]},
		{"name": "Coin", "tag": "Items", "layer": "Items", "components": [{"CircleCollider": {"isTrigger": true}}]},
		{"name": "Cow", "tag": "Cow", "layer": "animal", "components": [{"CircleCollider": {"isTrigger": true}}]},
		{"name": "Odd", "tag": "Odd", "layer": "Animal", "components": [{"CircleCollider": {"isTrigger": true}}]})");
	physicsSteps(1);
	EXPECT_EQ(eventsOf("Player"),
	          (std::vector<std::string>{"enter Cow", "enter Odd", "stay Cow", "stay Odd"}));
	EXPECT_TRUE(errors.mentions("object \"Odd\": no physics layer \"Animal\""));
	EXPECT_TRUE(errors.mentions("did you mean \"animal\""));
	ASSERT_EQ(probe("Player")->areas.size(), 2u);
	EXPECT_EQ(probe("Player")->areas[1].otherLayer, "Default"); // the unknown layer counts as Default
}

TEST(LayerTableTest, ReadsLayersIgnoresAndReportsBadInput)
{
	std::vector<engine::LoadError> errors;
	engine::LayerTable t = engine::LayerTable::parse(
	    R"({"layers": ["Player", "Items", "Enemy"], "ignore": [["Player", "Items"]], "gravity": [0, -20]})",
	    "physics.json", errors);
	EXPECT_TRUE(errors.empty());
	EXPECT_EQ(t.names(), (std::vector<std::string>{"Default", "Player", "Items", "Enemy"}));
	EXPECT_FALSE(t.collides(t.find("Player"), t.find("Items")));
	EXPECT_FALSE(t.collides(t.find("Items"), t.find("Player")));
	EXPECT_TRUE(t.collides(t.find("Player"), t.find("Enemy")));
	EXPECT_TRUE(t.collides(t.find("Items"), t.find("Items")));
	EXPECT_EQ(t.find("Nobody"), -1);
	EXPECT_EQ(t.gravity, (Vec2{0, -20}));

	engine::LayerTable open;
	EXPECT_TRUE(open.open());
	EXPECT_EQ(open.find("Anything"), 1); // without a file names are taken as they come
	EXPECT_TRUE(open.collides(0, 1));

	std::string many = R"({"layers": [)";
	for(int i = 0; i < 40; ++i)
		many += (i ? ", \"L" : "\"L") + std::to_string(i) + "\"";
	many += "]}";
	struct Bad {
		std::string json;    // the file
		std::string message; // part of the one error it gives
	};
	const std::vector<Bad> bad = {
	    {"{nope", "physics.json:: not valid JSON"},
	    {R"({"layers": ["Player"], "ignore": [["Player", "Itmes"]]})", "/ignore/0/1: no layer \"Itmes\""},
	    {R"({"layers": ["Player"], "ignore": [["Player"]]})", "/ignore/0: expected a pair"},
	    {R"({"layers": ["Player", "Player"]})", "/layers/1: layer \"Player\" is listed twice"},
	    {R"({"layers": ["Player"], "ignroe": []})",
	     "/ignroe: unknown key \"ignroe\" (did you mean \"ignore\"?)"},
	    {many, "/layers/31: more than 32 layers"},
	    {R"({"gravity": [0, -1e300]})", "/gravity: expected [x, y]"},
	    {R"({"gravity": [0, 1e400]})", "/gravity/1: the number 1e400 is beyond the range of numbers"},
	};
	for(const Bad &b : bad) {
		std::vector<engine::LoadError> got;
		engine::LayerTable::parse(b.json, "physics.json", got);
		ASSERT_EQ(got.size(), 1u) << b.json;
		EXPECT_NE(got[0].toString().find(b.message), std::string::npos) << got[0].toString();
	}
}

TEST_F(PhysicsTest, CircleQueriesFollowMasksAndTriggers)
{
	layers(R"({"layers": ["Default", "Player", "Enemy", "animal"]})");
	loadObjects(R"(
		{"name": "Wolf", "layer": "Enemy", "position": [1, 0, 0], "components": [
			{"CapsuleCollider": {"size": [0.5, 1.5]}}]},
		{"name": "Cow", "layer": "animal", "position": [-1, 0, 0], "components": [{"CircleCollider": {"radius": 0.3}}]},
		{"name": "Aggro", "layer": "Enemy", "position": [0, 1, 0], "components": [
			{"CircleCollider": {"radius": 0.3, "isTrigger": true}}]},
		{"name": "Hero", "layer": "Player", "position": [0, -1, 0], "components": [
			{"Rigidbody": {}}, {"BoxCollider": {"size": [0.5, 0.5]}}, {"CircleCollider": {"radius": 0.2, "isTrigger": true}}]},
		{"name": "Far", "layer": "Enemy", "position": [6, 0, 0], "components": [{"CircleCollider": {}}]})");
	struct Case {
		physics::LayerMask mask;        // layers asked for
		bool triggers;                  // areas too
		float radius;                   // around the origin
		std::vector<std::string> found; // objects of the colliders found, in creation order
	};
	const std::vector<Case> cases = {
	    {physics::layerMask({"Enemy"}), false, 1.5f, {"Wolf"}},
	    {physics::layerMask({"Enemy"}), true, 1.5f, {"Wolf", "Aggro"}},
	    {physics::layerMask({"Enemy", "animal"}), false, 1.5f, {"Wolf", "Cow"}},
	    {physics::layerMask({"Player"}), true, 1.5f, {"Hero", "Hero"}}, // one hit per collider
	    {physics::LayerMask(), true, 1.5f, {"Wolf", "Cow", "Aggro", "Hero", "Hero"}},
	    {physics::LayerMask(), true, 0.2f, {}},
	};
	for(const Case &c : cases) {
		// Queried before any step: colliders are in place as soon as they exist.
		const auto hits = physics::overlapCircle(scene(), {0, 0}, c.radius, c.mask, c.triggers);
		EXPECT_EQ(names(hits), c.found) << c.radius << (c.triggers ? " with triggers" : "");
		engine::Collider *any = physics::anyOverlapCircle(scene(), {0, 0}, c.radius, c.mask, c.triggers);
		EXPECT_EQ(any != nullptr, !c.found.empty());
		if(any) {
			EXPECT_NE(std::find(hits.begin(), hits.end(), any), hits.end());
		}
	}

	test::LogCapture errors(engine::log::Level::Error);
	EXPECT_TRUE(physics::overlapCircle(scene(), {0, 0}, 10, physics::layerMask({"Enemys"})).empty());
	EXPECT_TRUE(errors.mentions("\"Enemys\", which is not in physics.json (did you mean \"Enemy\"?)"))
	    << (errors.lines.empty() ? "" : errors.lines[0]);

	// A collider turned off leaves the queries at once.
	object("Wolf")->setActive(false);
	EXPECT_TRUE(physics::overlapCircle(scene(), {0, 0}, 1.5f, physics::layerMask({"Enemy"})).empty());
}

TEST_F(PhysicsTest, RayCastFindsTheFirstHitUnderItsMask)
{
	layers(R"({"layers": ["Default", "Enemy"]})");
	loadObjects(R"(
		{"name": "Mist", "components": [{"BoxCollider": {"isTrigger": true}}]},
		{"name": "Wall", "position": [2, 0, 0], "components": [{"BoxCollider": {}}]},
		{"name": "Bat", "layer": "Enemy", "position": [4, 0, 0], "components": [{"CircleCollider": {}}]})");
	struct Case {
		physics::LayerMask mask; // layers asked for
		bool triggers;           // areas too
		float maxDistance;       // how far
		const char *hit;         // object hit, or "" for none
		float x, distance;       // where, and how far from the origin
	};
	const std::vector<Case> cases = {
	    {physics::LayerMask(), false, 20, "Wall", 1.5f, 6.5f},
	    {physics::LayerMask(), true, 20, "Mist", -0.5f, 4.5f},
	    {physics::layerMask({"Enemy"}), false, 20, "Bat", 3.5f, 8.5f},
	    {physics::LayerMask(), false, 6, "", 0, 0},
	};
	for(const Case &c : cases) {
		SCOPED_TRACE(c.hit);
		const physics::RayHit hit =
		    physics::raycast(scene(), {-5, 0}, {3, 0}, c.maxDistance, c.mask, c.triggers);
		ASSERT_EQ(static_cast<bool>(hit), *c.hit != 0);
		if(!hit)
			continue;
		EXPECT_EQ(hit.collider->object().name, c.hit);
		EXPECT_NEAR(hit.point.x, c.x, 1e-3f);
		EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
		EXPECT_NEAR(hit.normal.x, -1, 1e-4f);
	}
}

TEST_F(PhysicsTest, ShapesFollowScaleRotationAndOffsets)
{
	loadObjects(R"(
		{"name": "Big", "position": [10, 0, 0], "scale": [2, 3], "components": [{"BoxCollider": {"offset": [0.5, 0]}}]},
		{"name": "Cart", "position": [0, 10, 0], "rotation": 90, "components": [{"Rigidbody": {"bodyType": "kinematic"}}],
		 "children": [{"name": "Wheel", "position": [2, 0, 0], "components": [{"CircleCollider": {"radius": 0.5}}]}]},
		{"name": "Ell", "position": [0, -10, 0], "components": [{"PolygonCollider": {
			"points": [[0, 0], [2, 0], [2, 1], [1, 1], [1, 2], [0, 2]]}}]})");
	auto at = [&](Vec2 p) { return names(physics::overlapPoint(scene(), p)); };
	using Names = std::vector<std::string>;
	EXPECT_EQ(at({11.9f, 1.4f}), Names{"Big"}); // x spans 10..12, y -1.5..1.5
	EXPECT_EQ(at({9.9f, 0}), Names{});
	EXPECT_EQ(at({0, 12}), Names{"Wheel"}); // the cart is turned a quarter: its wheel is above it
	EXPECT_EQ(at({2, 10}), Names{});
	EXPECT_EQ(at({1.5f, -9.5f}), Names{"Ell"});
	EXPECT_EQ(at({1.5f, -8.5f}), Names{}); // the notch of the L
	EXPECT_EQ(at({0.5f, -8.5f}), Names{"Ell"});

	object("Big")->localScale = {1, 1};
	physicsSteps(1);
	EXPECT_EQ(at({11.9f, 1.4f}), Names{});
	EXPECT_EQ(at({10.9f, 0.4f}), Names{"Big"});
}

TEST_F(PhysicsTest, ShapeNumbersChangedInCodeTakeEffectAtTheNextStep)
{
	loadObjects(R"(
		{"name": "Crate", "components": [{"BoxCollider": {}}]},
		{"name": "Ball", "position": [10, 0, 0], "components": [{"CircleCollider": {"radius": 0.5}}]},
		{"name": "Pill", "position": [20, 0, 0], "components": [{"CapsuleCollider": {"size": [1, 3]}}]})");
	physicsSteps(1);
	auto at = [&](Vec2 p) { return names(physics::overlapPoint(scene(), p)); };
	using Names = std::vector<std::string>;
	auto *crate = component<engine::BoxCollider>("Crate");
	auto *ball = component<engine::CircleCollider>("Ball");
	auto *pill = component<engine::CapsuleCollider>("Pill");
	ASSERT_TRUE(crate && ball && pill);
	EXPECT_EQ(at({1.4f, 0}), Names{});
	EXPECT_EQ(at({11.4f, 0}), Names{});
	EXPECT_EQ(at({21.4f, 0}), Names{});

	crate->size = {3, 1};
	physicsSteps(1);
	EXPECT_EQ(at({1.4f, 0}), Names{"Crate"});
	crate->offset = {0, 5};
	physicsSteps(1);
	EXPECT_EQ(at({1.4f, 0}), Names{});
	EXPECT_EQ(at({1.4f, 5}), Names{"Crate"});

	ball->radius = 2;
	physicsSteps(1);
	EXPECT_EQ(at({11.4f, 0}), Names{"Ball"});
	ball->offset = {0, -5};
	physicsSteps(1);
	EXPECT_EQ(at({11.4f, 0}), Names{});
	EXPECT_EQ(at({10, -6.9f}), Names{"Ball"});

	pill->direction = "horizontal"; // a round pill 3 across: the width is now shorter than the height
	physicsSteps(1);
	EXPECT_EQ(at({21.4f, 0}), Names{"Pill"});
	pill->size = {1, 1};
	physicsSteps(1);
	EXPECT_EQ(at({21.4f, 0}), Names{});
	EXPECT_EQ(at({20.4f, 0}), Names{"Pill"});
}

TEST(SplitPolygonTest, ConvexPiecesCoverThePolygon)
{
	auto area = [](const std::vector<engine::ShapePiece> &pieces) {
		float a = 0;
		for(const engine::ShapePiece &p : pieces) {
			EXPECT_LE(p.count, engine::ShapePiece::kMaxPoints);
			for(int i = 0; i < p.count; ++i) {
				const Vec2 u = p.points[i], v = p.points[(i + 1) % p.count], w = p.points[(i + 2) % p.count];
				EXPECT_GE((v.x - u.x) * (w.y - v.y) - (v.y - u.y) * (w.x - v.x),
				          -1e-6f); // convex, counter-clockwise
				a += u.x * v.y - u.y * v.x;
			}
		}
		return a / 2;
	};
	std::vector<engine::ShapePiece> pieces;
	// An L drawn clockwise.
	ASSERT_TRUE(physics::splitPolygon({{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}}, pieces));
	EXPECT_NEAR(area(pieces), 3, 1e-5f);
	// A twelve-sided round shape: more corners than one piece holds.
	std::vector<Vec2> round;
	for(int i = 0; i < 12; ++i)
		round.push_back({std::cos(i * 3.14159265f / 6), std::sin(i * 3.14159265f / 6)});
	pieces.clear();
	ASSERT_TRUE(physics::splitPolygon(round, pieces));
	EXPECT_GT(pieces.size(), 1u);
	EXPECT_NEAR(area(pieces), 3.0f, 1e-4f); // 12 * sin(30°) / 2
	for(const std::vector<Vec2> &bad :
	    std::vector<std::vector<Vec2>>{{{0, 0}, {1, 1}, {1, 0}, {0, 1}}, // crosses itself
	                                   {{0, 0}, {1, 0}, {2, 0}},         // no area
	                                   {{0, 0}, {1, 0}}}) {
		pieces.clear();
		EXPECT_FALSE(physics::splitPolygon(bad, pieces));
	}
}

TEST_F(PhysicsTest, BadShapesAndBodyTypesAreReportedByObject)
{
	test::LogCapture errors(engine::log::Level::Error);
	loadObjects(R"(
		{"name": "Flat", "scale": [0, 1], "components": [{"BoxCollider": {}}]},
		{"name": "Knot", "components": [{"PolygonCollider": {"points": [[0, 0], [1, 1], [1, 0], [0, 1]]}}]},
		{"name": "Blob", "components": [{"Rigidbody": {"bodyType": "dinamic"}}, {"CircleCollider": {}}]})");
	physicsSteps(2);
	EXPECT_TRUE(errors.mentions("object \"Flat\": BoxCollider has no usable shape"));
	EXPECT_TRUE(errors.mentions("object \"Knot\": PolygonCollider has no usable shape"));
	EXPECT_TRUE(errors.mentions("object \"Blob\": Rigidbody bodyType \"dinamic\" is not"));
	EXPECT_EQ(errors.lines.size(), 3u); // each said once, not at every step
}

// Code can hand the physics any float (a NaN from a zero-length direction, an infinite speed, a runaway
// scale): none of it reaches Box2D as a non-finite number, and a dynamic body stays somewhere finite.
TEST_F(PhysicsTest, NoNumberCodeGivesReachesBox2DNonFinite)
{
	const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
	loadObjects(R"(
		{"name": "Ball", "components": [{"Rigidbody": {}}, {"CircleCollider": {"radius": 0.5}}]},
		{"name": "Cart", "position": [3, 0], "components": [{"Rigidbody": {"bodyType": "kinematic"}},
			{"BoxCollider": {}}]},
		{"name": "Wall", "position": [0, -3], "components": [{"PolygonCollider": {"points": [[0, 0], [1, 0], [0, 1]]}}]})");
	physicsSteps(1);
	engine::GameObject &ball = *object("Ball"), &cart = *object("Cart"), &wall = *object("Wall");
	engine::Rigidbody &body = *ball.get<engine::Rigidbody>();
	const std::pair<const char *, std::function<void()>> abuses[] = {
	    {"position",
	     [&] {
		     ball.setWorldPosition(Vec2{nan, inf});
	     }},
	    {"far position",
	     [&] {
		     cart.setWorldPosition(Vec2{3e38f, -3e38f});
	     }},
	    {"rotation",
	     [&] {
		     ball.localRotation = nan;
		     cart.localRotation = 3e38f;
	     }},
	    {"scale",
	     [&] {
		     wall.localScale = {3e38f, -3e38f};
		     cart.localScale = {nan, 1};
	     }},
	    {"velocity",
	     [&] {
		     body.setVelocity({inf, nan});
	     }},
	    {"pushes",
	     [&] {
		     body.addImpulse({3e38f, 3e38f});
		     body.addForce({-inf, 0});
	     }},
	    {"settings",
	     [&] {
		     body.gravityScale = nan;
		     body.mass = inf;
		     body.linearDamping = nan;
	     }},
	    {"radius", [&] { ball.get<engine::CircleCollider>()->radius = inf; }},
	    {"kinematic move",
	     [&] {
		     cart.get<engine::Rigidbody>()->movePosition({nan, 1e30f});
	     }},
	    {"queries",
	     [&] {
		     physics::raycast(scene(), {1e30f, 0}, {1, 0}, inf);
		     physics::raycast(scene(), {0, 0}, {nan, 1}, 5);
		     physics::overlapCircle(scene(), {inf, 0}, inf);
	     }},
	};
	test::LogCapture quiet;
	for(const auto &[what, abuse] : abuses) {
		SCOPED_TRACE(what);
		abuse();
		physicsSteps(3);
		const engine::Vec3 at = ball.worldPosition();
		EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y)) << at.x << ", " << at.y;
		EXPECT_TRUE(std::isfinite(body.velocity().x) && std::isfinite(body.velocity().y));
	}
}

TEST_F(PhysicsTest, LayerSetsInSceneDataAreChecked)
{
	layers(R"({"layers": ["Default", "Enemy"]})");
	// A component with a layer set field, as creatures have.
	struct Seeker final : engine::Component {
		physics::LayerMask layer; // what it looks for
		static void describe(engine::Fields<Seeker> &fields) { fields.add("layer", &Seeker::layer); }
	};
	registry().add<Seeker>("Seeker");
	const std::vector<std::string> errs = loadErrors(R"({"name": "Bad", "objects": [
		{"name": "Wolf", "components": [{"Seeker": {"layer": ["Enemy", "Enmy"]}}]}]})");
	ASSERT_EQ(errs.size(), 1u);
	EXPECT_NE(
	    errs[0].find(
	        "object \"Wolf\": Seeker.layer: no layer \"Enmy\" in physics.json (did you mean \"Enemy\"?)"),
	    std::string::npos)
	    << errs[0];
	loadObjects(R"({"name": "Wolf", "components": [{"Seeker": {"layer": "Enemy"}}]})");
	EXPECT_EQ(component<Seeker>("Wolf")->layer, physics::layerMask({"Enemy"}));
}

TEST_F(PhysicsTest, WorldTapsGoToTheFrontmostHandler)
{
	// Camera at the origin: the screen centre is world (0, 0).
	loadObjects(R"(
		{"name": "Camera", "position": [0, 0, -10], "components": [{"Camera": {}}]},
		{"name": "Back", "position": [0, 0, 0], "components": [
			{"Sprite": {"order": 0}}, {"BoxCollider": {"size": [2, 2]}}, {"PhysProbe": {"tappable": true}}]},
		{"name": "Front", "position": [0.5, 0, 0], "components": [
			{"Sprite": {"order": 1}}, {"BoxCollider": {"size": [2, 2]}}, {"PhysProbe": {"tappable": true}}]},
		{"name": "Near", "position": [-0.5, 0, -1], "components": [
			{"Sprite": {"order": 0}}, {"CircleCollider": {"radius": 0.4}}, {"PhysProbe": {"tappable": true}}]},
		{"name": "Fog", "position": [0, 0, -5], "components": [
			{"Sprite": {"order": 9}}, {"BoxCollider": {"size": [8, 8], "isTrigger": true}}, {"PhysProbe": {}}]})");
	step(1);
	struct Case {
		Vec2 world;       // where the press lands
		const char *goes; // who takes it, "" for nobody
	};
	const std::vector<Case> cases = {
	    {{0.2f, 0}, "Front"},    // Back and Front overlap: the higher sprite order wins
	    {{-0.8f, 0.5f}, "Back"}, // only Back (the fog has no handler and swallows nothing)
	    {{-0.4f, 0}, "Front"},   // Near is nearer, but Front's sprite order is higher
	    {{-0.6f, 0}, "Near"},    // Near and Back have the same order: the nearer wins
	    {{3, 3}, ""},            // only the fog
	};
	engine::Camera *camera = component<engine::Camera>("Camera");
	for(const Case &c : cases) {
		const Vec2 screen = camera->worldToScreen(c.world, engine().screenSize);
		engine::PointerTarget t = engine().pointerTargetAt(screen);
		EXPECT_EQ(t.object ? t.object->name : "", c.goes) << c.world.x << ", " << c.world.y;
	}
	// A disabled handler does not count: the press goes to what lies behind.
	probe("Front")->setEnabled(false);
	EXPECT_EQ(engine().pointerTargetAt(camera->worldToScreen({-0.4f, 0}, engine().screenSize)).object,
	          object("Near"));

	const Vec2 screen = camera->worldToScreen({-0.8f, 0.5f}, engine().screenSize);
	engine().queuePointer({engine::PointerEvent::Kind::Down, 1, screen});
	engine().queuePointer({engine::PointerEvent::Kind::Up, 1, screen});
	step(1);
	EXPECT_EQ(probe("Back")->taps, 1);
	EXPECT_EQ(probe("Fog")->taps, 0);
}

TEST_F(PhysicsTest, WorldTapsFollowTheSortingLayersDrawingUses)
{
	// Without game.json the layers are Ground, Default, Front; an unknown layer stands with Default.
	loadObjects(R"(
		{"name": "Camera", "position": [0, 0, -10], "components": [{"Camera": {}}]},
		{"name": "Ahead", "position": [0, 0, 0], "components": [
			{"Sprite": {"sortingLayer": "Front", "order": 0}}, {"BoxCollider": {"size": [2, 2]}},
			{"PhysProbe": {"tappable": true}}]},
		{"name": "Behind", "position": [0, 0, -1], "components": [
			{"Sprite": {"order": 5}}, {"BoxCollider": {"size": [4, 4]}}, {"PhysProbe": {"tappable": true}}]},
		{"name": "Mist", "position": [2, 0, 0], "components": [
			{"Sprite": {"sortingLayer": "Mist", "order": 6}}, {"BoxCollider": {"size": [4, 4]}},
			{"PhysProbe": {"tappable": true}}]},
		{"name": "Floor", "position": [0, 0, -2], "components": [
			{"Sprite": {"sortingLayer": "Ground", "order": 9}}, {"BoxCollider": {"size": [20, 20]}},
			{"PhysProbe": {"tappable": true}}]})");
	step(1);
	engine::Camera *camera = component<engine::Camera>("Camera");
	auto tapAt = [&](Vec2 world) {
		const Vec2 screen = camera->worldToScreen(world, engine().screenSize);
		engine().queuePointer({engine::PointerEvent::Kind::Down, 1, screen});
		engine().queuePointer({engine::PointerEvent::Kind::Up, 1, screen});
		step(1);
	};
	tapAt({0.5f, 0});    // all four: Front wins over a higher order and a nearer depth on Default
	tapAt({-1.5f, 0});   // Behind and Floor: Default is in front of Ground whatever the order
	tapAt({1.5f, 1.5f}); // Behind, Mist and Floor: Mist counts as Default with a higher order
	EXPECT_EQ(probe("Ahead")->taps, 1);
	EXPECT_EQ(probe("Behind")->taps, 1);
	EXPECT_EQ(probe("Mist")->taps, 1);
	EXPECT_EQ(probe("Floor")->taps, 0);
}

TEST_F(PhysicsTest, SortingLayersAreReadFromGameJson)
{
	struct Case {
		std::string json;                // game.json
		std::vector<std::string> layers; // the layers it gives
		int unknownRank;                 // where a layer it does not list stands
		std::string error;               // part of the one error it gives, or ""
	};
	const std::vector<Case> cases = {
	    {R"({"sortingLayers": ["Sky", "Default", "Top"]})", {"Sky", "Default", "Top"}, 1, ""},
	    {R"({"sortingLayers": ["Back", "Top"]})", {"Back", "Top"}, 0, ""},
	    {R"({"sortingLayers": "Front"})",
	     {"Ground", "Default", "Front"},
	     1,
	     "game.json:/sortingLayers: expected a list"},
	    {R"({"sortingLayers": ["Ground", 3]})",
	     {"Ground"},
	     0,
	     "game.json:/sortingLayers/1: expected a sorting"},
	    {R"({"sortingLayers": ["Default", "Front", "Default"]})",
	     {"Default", "Front"},
	     0,
	     "/sortingLayers/2: sorting layer \"Default\" is listed twice"},
	};
	for(const Case &c : cases) {
		const std::filesystem::path dir = content().root() / "sorting";
		std::filesystem::create_directories(dir);
		std::ofstream(dir / "game.json") << c.json;
		engine::Content folder(dir);
		std::vector<engine::LoadError> errors;
		folder.index(errors);
		EXPECT_EQ(folder.sortingLayers(), c.layers) << c.json;
		EXPECT_EQ(folder.sortingRank("Elsewhere"), c.unknownRank) << c.json;
		if(c.error.empty()) {
			EXPECT_TRUE(errors.empty()) << c.json;
		} else {
			ASSERT_EQ(errors.size(), 1u) << c.json;
			EXPECT_NE(errors[0].toString().find(c.error), std::string::npos) << errors[0].toString();
		}
	}
	std::vector<engine::LoadError> errors;
	engine::LayerTable::parse(R"({"sortingLayers": ["Ground"]})", "physics.json", errors);
	ASSERT_EQ(errors.size(), 1u);
	EXPECT_NE(errors[0].toString().find("listed in game.json"), std::string::npos) << errors[0].toString();
}

} // namespace
