// The Animator: parameters and transitions, clip events, sprite frames, property tracks and their load checks.

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/scene/registry.h"
#include "engine/ui/ui.h"
#include "support/log_capture.h"
#include "support/scene_fixture.h"

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Takes the calls a clip's events make, and can jump its animator to a state from inside one.
class Swordsman final : public engine::Component {
public:
	Lines calls;        // event calls received, in order
	std::string jumpTo; // the state Jump() plays on the object's animator

	void Hit() { calls.push_back("Hit"); }
	void Reset() { calls.push_back("Reset"); }
	void Flourish() { calls.push_back("Flourish"); }
	// Notes itself before playing, so that in calls Jump stands ahead of whatever the old clip
	// fires on the way out. Without an animator on the object it just records the call.
	void Jump()
	{
		calls.push_back("Jump");
		if(auto *animator = get<engine::Animator>())
			animator->play(jumpTo);
	}
	// The action names are what a clip event's call is matched against; a call that no registered
	// type lists is a load error.
	static void describe(engine::Fields<Swordsman> &fields)
	{
		fields.add("jumpTo", &Swordsman::jumpTo);
		fields.action("Hit", &Swordsman::Hit);
		fields.action("Reset", &Swordsman::Reset);
		fields.action("Flourish", &Swordsman::Flourish);
		fields.action("Jump", &Swordsman::Jump);
	}
};

class AnimTest : public test::SceneFixture {
protected:
	// Registered before any load, as the scenes and the clip events name Swordsman and its
	// operations.
	AnimTest() { registry().add<Swordsman>("Swordsman"); }

	// One object "Hero" with an Animator on controller "c" (given as JSON), a Swordsman and a Sprite.
	void hero(const std::string &controllerJson, const std::string &animatorExtra = "",
	          const std::string &children = "[]")
	{
		// The controller has to exist before the scene that names it is loaded. animatorExtra is
		// pasted straight after the controller's name inside the Animator's braces, so it must
		// begin with a comma, as in , "speed": 0.
		addAnim("c", controllerJson);
		load(R"({"name": "Anim", "objects": [{"name": "Hero", "components": [
			{"Animator": {"controller": "c")" +
		     animatorExtra + R"(}}, {"Swordsman": {"jumpTo": "Idle"}}, {"Sprite": {"sprite": "none"}}],
			"children": )" +
		     children + "}]}");
	}
	engine::Animator &animator() { return *component<engine::Animator>("Hero"); }
	Lines &calls() { return component<Swordsman>("Hero")->calls; }
	// Runs frames of a given length in seconds.
	void frames(int count, double dt)
	{
		for(int i = 0; i < count; ++i)
			engine().frame(dt);
	}
};

// Back is pending from the start, but Idle has no transition on it. The frame after Go takes Idle
// to Busy; Back then waits one frame more although Busy could use it at once, because a frame
// takes one transition at most.
TEST_F(AnimTest, TriggerStaysUntilConsumedAndSettingTwiceLeavesOne)
{
	hero(R"({"parameters": {"Go": "trigger", "Back": "trigger"}, "states": ["Idle", "Busy"],
		"transitions": [{"from": "Idle", "to": "Busy", "when": [{"param": "Go"}]},
			{"from": "Busy", "to": "Idle", "when": [{"param": "Back"}]}]})");
	animator().setTrigger("Back");
	animator().setTrigger("Back");
	step(5);
	EXPECT_EQ(animator().state, "Idle");
	EXPECT_EQ(animator().pendingTriggers, Lines{"Back"}) << "no transition of Idle tests Back: it waits";

	animator().setTrigger("Go");
	step(1);
	EXPECT_EQ(animator().state, "Busy");
	EXPECT_EQ(animator().pendingTriggers, Lines{"Back"})
	    << "one transition a frame consumes only its own trigger";
	step(1);
	EXPECT_EQ(animator().state, "Idle");
	EXPECT_TRUE(animator().pendingTriggers.empty()) << "the two sets of Back were one trigger";
	// Go must be used up as well, or Idle would leave for Busy again here.
	step(3);
	EXPECT_EQ(animator().state, "Idle");
}

struct ConditionCase {
	bool grounded;        // the bool parameter
	float speed;          // the float parameter
	int hp;               // the int parameter
	const char *expected; // state after one frame
};

class AnimConditions : public AnimTest, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(AnimConditions, AllConditionsOfATransitionMustHold)
{
	// Hurt stands first in the list, so it wins when Run's conditions hold too; the case with hp 2
	// and speed 0.6 relies on that order.
	hero(R"({"parameters": {"Grounded": "bool", "Speed": "float", "Hp": "int"},
		"states": ["Idle", "Run", "Fall", "Hurt"],
		"transitions": [
			{"from": "Idle", "to": "Hurt", "when": [{"param": "Hp", "is": "==", "value": 2}]},
			{"from": "Idle", "to": "Run", "when": [{"param": "Grounded", "is": "true"},
				{"param": "Speed", "is": ">", "value": 0.5}]},
			{"from": "Idle", "to": "Fall", "when": [{"param": "Grounded", "is": "false"},
				{"param": "Speed", "is": "<", "value": -1}]}]})");
	const ConditionCase &c = GetParam();
	animator().setBool("Grounded", c.grounded);
	animator().setFloat("Speed", c.speed);
	animator().setInt("Hp", c.hp);
	step(1);
	EXPECT_EQ(animator().state, c.expected);
}

// Speed 0.5 on the ground stays Idle because the > test is strict. In the air 0.6 fails the < -1
// test, while -2 passes it and gives Fall; the same -2 on the ground satisfies neither transition.
INSTANTIATE_TEST_SUITE_P(
    Table, AnimConditions,
    ::testing::Values(ConditionCase{true, 0.6f, 5, "Run"}, ConditionCase{true, 0.5f, 5, "Idle"},
                      ConditionCase{false, 0.6f, 5, "Idle"}, ConditionCase{false, -2, 5, "Fall"},
                      ConditionCase{true, -2, 5, "Idle"}, ConditionCase{true, 0.6f, 2, "Hurt"},
                      ConditionCase{false, 0, 3, "Idle"}));

// A one-second swing: Hit at 0.25, Reset at 0.3 (always), Flourish at 0.75.
constexpr const char *kSwing = R"({"parameters": {"Cancel": "trigger"},
	"clips": {"Swing": {"length": 1, "loop": false, "events": [
		{"time": 0.75, "call": "Flourish"}, {"time": 0.25, "call": "Hit"},
		{"time": 0.3, "call": "Reset", "always": true}]}},
	"states": [{"name": "Swing", "clip": "Swing"}, "Idle"],
	"transitions": [{"from": "Swing", "to": "Idle", "when": [{"param": "Cancel"}]},
		{"from": "Swing", "to": "Idle", "exitFraction": 1}]})";

struct StepCase {
	int frames;      // frames run
	double dt;       // real seconds each
	float timeScale; // game speed
};

class AnimEventSteps : public AnimTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(AnimEventSteps, EventsFireOncePerPassInOrderWhateverTheFrameLength)
{
	hero(kSwing);
	engine().setTimeScale(GetParam().timeScale);
	frames(GetParam().frames, GetParam().dt);
	EXPECT_EQ(calls(), (Lines{"Hit", "Reset", "Flourish"}))
	    << "the list is out of time order in the file; the always event is not repeated at the exit";
	EXPECT_EQ(animator().state, "Idle");
}

// Game time run is frames times dt times timeScale: about 1.17, 1.2, 1.5 and 1.2 seconds. Each
// passes the clip's one second, so the exit is reached too; in the last row a single frame crosses
// all three events and the exit.
INSTANTIATE_TEST_SUITE_P(Table, AnimEventSteps,
                         ::testing::Values(StepCase{70, 1.0 / 60, 1}, StepCase{12, 0.1, 1},
                                           StepCase{3, 0.1, 5}, StepCase{1, 0.1, 12}));

TEST_F(AnimTest, AFrameThatJumpsOverTwoEventsFiresBothAndNoMore)
{
	hero(kSwing);
	frames(2, 0.1);
	EXPECT_TRUE(calls().empty());
	frames(1, 0.1);
	EXPECT_EQ(calls(), (Lines{"Hit", "Reset"})) << "0.2 -> 0.3 s passes both";
	frames(3, 0.1);
	EXPECT_EQ(calls(), (Lines{"Hit", "Reset"}));
	frames(2, 0.1);
	EXPECT_EQ(calls(), (Lines{"Hit", "Reset", "Flourish"}));
}

TEST_F(AnimTest, LeavingEarlyFiresOnlyTheAlwaysEventsStillAhead)
{
	hero(kSwing);
	frames(2, 0.1);
	animator().setTrigger("Cancel");
	// The clip is at 0.2 s and this short frame could reach only 0.22, before any event. Reset
	// must therefore come from leaving, not from time passing.
	frames(1, 0.02);
	EXPECT_EQ(animator().state, "Idle");
	EXPECT_EQ(calls(), (Lines{"Reset"})) << "Hit and Flourish are skipped, Reset ends the swing";

	// Passed already: not fired a second time at the exit.
	animator().play("Swing");
	calls().clear();
	// 0.4 s is past Hit and Reset but before Flourish, so the exit has no always event left to
	// fire.
	frames(4, 0.1);
	EXPECT_EQ(calls(), (Lines{"Hit", "Reset"}));
	animator().setTrigger("Cancel");
	frames(1, 0.01);
	EXPECT_EQ(animator().state, "Idle");
	EXPECT_EQ(calls(), (Lines{"Hit", "Reset"}));

	// A jump from a script leaves the clip too.
	animator().play("Swing");
	calls().clear();
	// No frame runs after this: the always event fires inside play() itself.
	animator().play("Idle");
	EXPECT_EQ(calls(), (Lines{"Reset"}));
}

TEST_F(AnimTest, AnEventHandlerThatJumpsStopsTheOldClipsEvents)
{
	hero(R"({"clips": {"Combo": {"length": 1, "loop": false, "events": [
			{"time": 0.1, "call": "Hit"}, {"time": 0.2, "call": "Jump"}, {"time": 0.3, "call": "Flourish"},
			{"time": 0.4, "call": "Reset", "always": true}]},
		"Rest": {"length": 1, "events": [{"time": 0.05, "call": "Hit"}]}},
		"states": [{"name": "Combo", "clip": "Combo"}, {"name": "Idle", "clip": "Rest"}]})");
	// The frames end at 0.1, 0.2 and 0.3 s. The second reaches Jump, and leaving Combo at 0.2
	// fires Reset, still ahead at 0.4. The third advances Idle's clip Rest from its start past
	// 0.05, which gives the last Hit.
	frames(1, 0.1);
	frames(1, 0.1);
	frames(1, 0.1);
	EXPECT_EQ(animator().state, "Idle");
	EXPECT_EQ(calls(), (Lines{"Hit", "Jump", "Reset", "Hit"}))
	    << "Jump plays Idle: Flourish never fires, Reset fires on the way out, then Idle's own event";
}

TEST_F(AnimTest, ALoopingClipFiresEachLoopAndABigStepIsCapped)
{
	// Loops of 0.4 s with events at 0.1 and 0.3.
	hero(R"({"clips": {"Walk": {"length": 0.4, "events": [{"time": 0.1, "call": "Hit"},
		{"time": 0.3, "call": "Reset"}]}}, "states": [{"name": "Walk", "clip": "Walk"}]})");
	auto count = [&](const char *name) { return std::count(calls().begin(), calls().end(), name); };
	// Events fall at 0.1, 0.3, 0.5 and 0.7 s of state time; the next would be at 0.9.
	step(44); // 0.733 s: two Hits, two Resets
	EXPECT_EQ(calls(), (Lines{"Hit", "Reset", "Hit", "Reset"}));

	calls().clear();
	engine().setTimeScale(10);
	// Each frame is 1 s of game time, or 2.5 loops. From 0.733 to 2.733 s, Hit falls at 0.9, 1.3,
	// 1.7, 2.1 and 2.5, and Reset at 1.1, 1.5, 1.9, 2.3 and 2.7.
	frames(2, 0.1); // 2 s more: five loops
	EXPECT_EQ(count("Hit"), 5);
	EXPECT_EQ(count("Reset"), 5);

	calls().clear();
	engine().setTimeScale(100);
	frames(1, 0.1); // 10 s in one frame: 25 loops
	// Uncapped, 25 loops would give 25 of each event. Hit has to fire at least once, and the upper
	// bound leaves room for one firing beyond the cap.
	EXPECT_GE(count("Hit"), 1);
	EXPECT_LE(count("Hit"), engine::Animator::kMaxLoopsPerStep + 1);
	EXPECT_LE(count("Reset"), engine::Animator::kMaxLoopsPerStep + 1);

	// Back at normal speed the clip goes on once per loop, with no backlog.
	calls().clear();
	engine().setTimeScale(1);
	// 48 frames are 0.8 s, two whole loops, and such a stretch holds each event twice wherever in
	// the loop it starts. The check therefore need not know where the capped step left the clip,
	// and a backlog would show as extra calls.
	step(48);
	EXPECT_EQ(count("Hit"), 2);
	EXPECT_EQ(count("Reset"), 2);
}

struct SpeedCase {
	float animator; // Animator.speed
	float state;    // the state's speed
};

class AnimSpeeds : public AnimTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(AnimSpeeds, StateTimeEventsAndExitsFollowBothSpeeds)
{
	const SpeedCase &c = GetParam();
	hero(R"({"clips": {"Swing": {"length": 1, "loop": false, "events": [{"time": 0.5, "call": "Hit"}]}},
		"states": [{"name": "Swing", "clip": "Swing", "speed": )" +
	         std::to_string(c.state) + R"(}, "Idle"],
		"transitions": [{"from": "Swing", "to": "Idle", "exitTime": 0.9}]})",
	     R"(, "speed": )" + std::to_string(c.animator));
	// The event at 0.5 and the exit at 0.9 are in state time, which runs at the product of the two
	// speeds.
	const float factor = c.animator * c.state;
	// At factor 1 the hit is due at frame 30: nothing by frame 28, fired by 32. The two frames on
	// either side absorb the truncation and the rounding of summed float times.
	const int hitFrame = static_cast<int>(0.5f / factor * 60); // the frame the clip reaches 0.5 s
	step(hitFrame - 2);
	EXPECT_NEAR(animator().stateTime, (hitFrame - 2) / 60.0f * factor, 1e-4f);
	EXPECT_TRUE(calls().empty());
	step(4);
	EXPECT_EQ(calls(), Lines{"Hit"});
	const int exitFrame = static_cast<int>(0.9f / factor * 60);
	// Brings the total to exitFrame - 2, as hitFrame + 2 frames have been run. At factor 1 that is
	// 20 more, 52 in all, with the exit due at 54 and taken by 56.
	step(exitFrame - hitFrame - 4);
	EXPECT_EQ(animator().state, "Swing");
	step(4);
	EXPECT_EQ(animator().state, "Idle");
}

INSTANTIATE_TEST_SUITE_P(Table, AnimSpeeds,
                         ::testing::Values(SpeedCase{1, 1}, SpeedCase{2, 1}, SpeedCase{1, 0.5f},
                                           SpeedCase{2, 1.5f}));

TEST_F(AnimTest, SpeedZeroHoldsTheClip)
{
	hero(kSwing, R"(, "speed": 0)");
	// Two seconds, twice the clip's length, so at normal speed the events and the exit would all
	// be past.
	step(120);
	EXPECT_EQ(animator().stateTime, 0);
	EXPECT_TRUE(calls().empty());
	EXPECT_EQ(animator().state, "Swing");
}

TEST_F(AnimTest, SpriteFramesFollowTheStateTime)
{
	// Four frames at 10 fps; a loop of 0.4 s, or a hold on the last frame.
	const std::string clips = R"({"clips": {
		"Walk": {"frames": ["walk_0", "walk_1", "walk_2", "walk_3"], "fps": 10},
		"Die": {"frames": ["die_0", "die_1", "die_2", "die_3"], "fps": 10, "loop": false}},
		"states": [{"name": "Walk", "clip": "Walk"}, {"name": "Die", "clip": "Die"}]})";
	hero(clips);
	const engine::Sprite &sprite = *component<engine::Sprite>("Hero");
	struct At {
		int frames;           // 1/60 s frames since the state began
		const char *expected; // sprite shown
	};
	// The times lie in the middle of a picture's 0.1 s, where rounding cannot tip them over: 9
	// frames are 0.15 s, walk_1; 27 are 0.45 s, which wraps to 0.05 and walk_0; 39 are 0.65 s,
	// wrapping to 0.25 and walk_2.
	for(const At &at :
	    {At{3, "walk_0"}, At{9, "walk_1"}, At{21, "walk_3"}, At{27, "walk_0"}, At{39, "walk_2"}}) {
		// Playing the state it is already in starts it from zero again, which the expected sprites
		// count on.
		animator().play("Walk");
		step(at.frames);
		EXPECT_EQ(sprite.sprite, at.expected) << at.frames << " frames into Walk";
	}
	animator().play("Die");
	// play() shows the first frame at once, before a step has run.
	EXPECT_EQ(sprite.sprite, "die_0");
	step(33);
	EXPECT_EQ(sprite.sprite, "die_3") << "a clip that does not loop holds its last frame";
	step(60);
	EXPECT_EQ(sprite.sprite, "die_3");

	// A UI image shows frames the same way.
	addAnim("icon", R"({"clips": {"Spin": {"frames": ["a", "b"], "fps": 4}},
		"states": [{"name": "Spin", "clip": "Spin"}]})");
	load(R"({"name": "Ui", "objects": [{"name": "Canvas", "components": [{"Canvas": {}}], "children": [
		{"name": "Icon", "components": [{"RectTransform": {}}, {"Image": {}}, {"Animator": {"controller": "icon"}}]}]}]})");
	step(1);
	EXPECT_EQ(component<engine::Image>("Canvas/Icon")->sprite, "a");
	// 16 frames in all are 0.267 s; at 4 fps the second picture begins at 0.25.
	step(15);
	EXPECT_EQ(component<engine::Image>("Canvas/Icon")->sprite, "b");
}

TEST_F(AnimTest, TheLoopsPassFollowsStateTimesSetFromOutside)
{
	// The frame shown remembers the loop's pass between frames; jumps either way must not keep it.
	hero(R"({"clips": {"Walk": {"frames": ["walk_0", "walk_1", "walk_2", "walk_3"], "fps": 10}},
		"states": [{"name": "Walk", "clip": "Walk"}, "Idle"]})",
	     R"(, "speed": 0)");
	const engine::Sprite &sprite = *component<engine::Sprite>("Hero");
	// Speed 0 keeps the clock where the test puts it. The times jump ahead by many loops, back a
	// little, back to the start and onto loop boundaries such as 0.4 and 0.8.
	for(float t : {0.25f, 1000.25f, 1000.05f, 0.35f, 999999.9f, 0.4f, 0.8f, 0.0f, 77.7f}) {
		animator().stateTime = t;
		step(1);
		const engine::AnimClip &walk = *animator().clip();
		// The expected frame is worked out from t by the clip itself rather than written down,
		// because a float near 1000000 moves in steps of 0.0625 and 999999.9 is stored as
		// 999999.875.
		EXPECT_EQ(sprite.sprite, walk.frames[walk.frameAt(walk.clipTime(t))]) << "at state time " << t;
	}
}

TEST_F(AnimTest, ParametersReadBackWhetherAConditionTestsThemOrNot)
{
	// Speed is tested by a transition of Run, Loose by none, and Unknown is not declared at all;
	// the three must read back alike, and a name not set before reads as 0.
	hero(R"({"parameters": {"Speed": "float", "Loose": "float"}, "states": ["Idle", "Run"],
		"transitions": [{"from": "Run", "to": "Idle", "when": [{"param": "Speed", "is": "<", "value": 1}]}]})");
	animator().setFloat("Speed", 3);
	animator().setFloat("Loose", 4);
	animator().setBool("Unknown", true);
	EXPECT_EQ(animator().getFloat("Speed"), 3);
	EXPECT_EQ(animator().getFloat("Loose"), 4);
	EXPECT_TRUE(animator().getBool("Unknown"));
	EXPECT_EQ(animator().getFloat("Missing"), 0);
	animator().play("Run");
	step(1);
	EXPECT_EQ(animator().state, "Run")
	    << "a condition of another state's transition reads the value set by name";
	// An int written to a float parameter is seen by the condition: 0 < 1 lets Run go to Idle.
	animator().setInt("Speed", 0);
	step(1);
	EXPECT_EQ(animator().state, "Idle");
}

TEST_F(AnimTest, TracksDriveAlphaOffsetScaleAndActive)
{
	hero(R"({"parameters": {"Stop": "trigger"},
		"clips": {"Bob": {"length": 1, "loop": false, "tracks": [
			{"property": "alpha", "target": "Body", "keys": [[0, 1], [1, 0]]},
			{"property": "alpha", "target": "Body/Name", "keys": [[0, 0.5], [0.5, 1]]},
			{"property": "offsetY", "target": "Body", "keys": [[0, 0], [0.5, 2], [1, 2]]},
			{"property": "scaleX", "keys": [[0, 1], [1, 3]]},
			{"property": "scaleY", "keys": [[0, 1], [1, 0.5]]},
			{"property": "active", "target": "Glow", "keys": [[0, 0], [0.6, 1]]}]}},
		"states": [{"name": "Bob", "clip": "Bob"}, "Idle"],
		"transitions": [{"from": "Bob", "to": "Idle", "when": [{"param": "Stop"}]}]})",
	     "",
	     R"([{"name": "Body", "position": [0, 1, 0], "components": [{"Sprite": {}}],
			"children": [{"name": "Name", "components": [{"Label": {"text": "Roz"}}]}]},
			{"name": "Glow", "active": false}])");
	engine::GameObject &heroObject = *object("Hero");
	engine::GameObject &body = *object("Hero/Body");
	// Scale tracks multiply the object's own scale, so its sign survives: 1.5 times -1 gives -1.5.
	heroObject.localScale.x = -1; // facing left
	step(15);                     // 0.25 s
	// Body's alpha goes from 1 to 0 over a second, so a quarter of the way is 0.75; Name's goes
	// from 0.5 to 1 over half a second, so it is halfway, also 0.75. In the same way offsetY is 1,
	// scaleX 1.5 and scaleY 0.875, and Glow's key at 0.6 is still ahead.
	EXPECT_NEAR(component<engine::Sprite>("Hero/Body")->color.a, 0.75f, 1e-3f);
	EXPECT_NEAR(component<engine::Label>("Hero/Body/Name")->color.a, 0.75f, 1e-3f);
	EXPECT_NEAR(body.localPosition.y, 2.0f, 1e-3f) << "1 where the state began, plus an offset of 1";
	EXPECT_NEAR(heroObject.localScale.x, -1.5f, 1e-3f) << "the size grows; the object still faces left";
	EXPECT_NEAR(heroObject.localScale.y, 0.875f, 1e-3f);
	EXPECT_FALSE(object("Hero/Glow")->activeSelf());

	body.localPosition.y += 5; // someone else moves the body meanwhile
	step(30);                  // 0.75 s
	// The offset is added to where the body is, not written over it: 1 to begin with, 5 from the
	// other move and 2 from the track, now past its key at 0.5.
	EXPECT_NEAR(body.localPosition.y, 8.0f, 1e-3f);
	EXPECT_TRUE(object("Hero/Glow")->activeSelf());
	EXPECT_NEAR(component<engine::Label>("Hero/Body/Name")->color.a, 1.0f, 1e-3f);

	animator().setTrigger("Stop");
	step(1);
	EXPECT_EQ(animator().state, "Idle");
	EXPECT_NEAR(body.localPosition.y, 6.0f, 1e-3f) << "the clip's offset is taken back, the other move stays";
}

TEST_F(AnimTest, UnknownEventNamesAreLoadErrorsAndMissingPartsAreLogged)
{
	addAnim("c", R"({"clips": {"Swing": {"length": 1, "events": [{"time": 0.1, "call": "Hit"},
			{"time": 0.2, "call": "Explode"}]}},
		"states": [{"name": "Swing", "clip": "Swing"}]})");
	addAnim("broken", R"({"states": [{"name": "A", "clip": "Swnig"}], "clips": {"Swing": {"length": 1}}})");
	// The Animator is the third component, which is where the /components/2 in the expected
	// pointer comes from.
	auto scene = [](const std::string &controller) {
		return R"({"name": "Anim", "objects": [{"name": "Hero", "components": [
			{"Swordsman": {}}, {"Sprite": {}}, {"Animator": {"controller": ")" +
		       controller + R"("}}]}]})";
	};
	struct Case {
		std::string controller; // what the hero's Animator names
		Lines parts;            // what its load error says
	};
	const std::vector<Case> cases = {
	    {"c",
	     {"test.json:/objects/0/components/2/Animator/controller", "object \"Hero\"",
	      "anims/c.json:/clips/Swing/events/1/call: clip \"Swing\": no component type has an operation "
	      "\"Explode\""}},
	    {"brokn", {"no animation controller \"brokn\" (did you mean \"broken\"?)"}},
	    {"broken", {"anims/broken.json:/states/0/clip: no clip \"Swnig\""}},
	};
	for(const Case &c : cases) {
		// The refused setting also counts as not given, which the loader reports after it.
		const Lines errors = loadErrors(scene(c.controller));
		ASSERT_FALSE(errors.empty()) << c.controller;
		for(const std::string &part : c.parts)
			EXPECT_NE(errors[0].find(part), std::string::npos) << part << " missing from: " << errors[0];
		EXPECT_EQ(errors[0].find("Hit"), std::string::npos) << "an event some type serves is fine";
	}

	// Operations that exist, but not on this object, and a track target that is not there, are logged
	// with their place when the animator begins.
	addAnim("d", R"({"clips": {"Swing": {"length": 1, "events": [{"time": 0.1, "call": "Hit"}],
		"tracks": [{"property": "alpha", "target": "Shadow", "keys": [[0, 1]]}]}},
		"states": [{"name": "Swing", "clip": "Swing"}]})");
	test::LogCapture logged(engine::log::Level::Error);
	// This hero has no Swordsman. Hit is still an operation of a registered type, so loading
	// accepts it and the gap shows when the animator begins.
	load(R"({"name": "Lone", "objects": [{"name": "Hero", "components": [
		{"Sprite": {}}, {"Animator": {"controller": "d"}}]}]})");
	// A little over one second, long enough for the event to come due and the clip to wrap.
	// Exactly two lines afterwards means a missing part is logged once and not again at the
	// event's time.
	step(61);
	ASSERT_EQ(logged.lines.size(), 2u) << ::testing::PrintToString(logged.lines);
	for(const char *part : {"anims/d.json:/clips/Swing/events/0/call", "\"Hero\"", "calls \"Hit\""})
		EXPECT_NE(logged.lines[0].find(part), std::string::npos)
		    << part << " missing from: " << logged.lines[0];
	EXPECT_NE(logged.lines[1].find("no object \"Shadow\""), std::string::npos) << logged.lines[1];

	// The content check knows no object: it only asks whether any component type has the operation.
	std::vector<engine::LoadError> loadErrors;
	auto controller = engine::loadAnimController(content(), "c", loadErrors);
	ASSERT_TRUE(controller);
	// Hit is served by the registered Swordsman, so Explode is the one error left.
	engine::checkAnimEvents(*controller, registry(), loadErrors);
	ASSERT_EQ(loadErrors.size(), 1u);
	EXPECT_NE(loadErrors[0].toString().find("Explode"), std::string::npos) << loadErrors[0].toString();
}

struct BadController {
	const char *json;    // the controller
	const char *pointer; // where the error must point
	const char *says;    // a part of its message
};

class AnimLoadErrors : public AnimTest, public ::testing::WithParamInterface<BadController> {};

TEST_P(AnimLoadErrors, BadClipsAreLocated)
{
	addAnim("bad", GetParam().json);
	// The controller is read once; every later load (the next animator, a reload) hears the same errors.
	for(int load = 0; load < 2; ++load) {
		SCOPED_TRACE("load " + std::to_string(load));
		// A new list for each load, so the second pass proves that the errors are reported again
		// and not just left over from the first.
		std::vector<engine::LoadError> errors;
		EXPECT_FALSE(engine::loadAnimController(content(), "bad", errors));
		Lines texts;
		for(const engine::LoadError &e : errors)
			texts.push_back(e.toString());
		ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(texts);
		EXPECT_EQ(errors[0].file, "anims/bad.json");
		EXPECT_EQ(errors[0].pointer, GetParam().pointer) << errors[0].toString();
		EXPECT_NE(errors[0].message.find(GetParam().says), std::string::npos) << errors[0].toString();
	}
}

// The late event sits at 0.6 s while two frames at 4 fps last 0.5. 1e300 and -1e39 are valid
// doubles but beyond float's limit of about 3.4e38. A misspelt key is located by the wrong name
// itself, /clips/S/evnets, and key times out of order by the later entry, keys/1.
INSTANTIATE_TEST_SUITE_P(
    Table, AnimLoadErrors,
    ::testing::Values(
        BadController{R"({"states": [{"name": "A", "clip": "Swnig"}], "clips": {"Swing": {"length": 1}}})",
                      "/states/0/clip", "did you mean \"Swing\""},
        BadController{R"({"clips": {"S": {"length": 1, "tracks": [{"property": "alhpa", "keys": [[0, 1]]}]}},
			"states": [{"name": "A", "clip": "S"}]})",
                      "/clips/S/tracks/0/property", "did you mean \"alpha\""},
        BadController{
            R"({"clips": {"S": {"frames": ["a", "b"], "fps": 4, "events": [{"time": 0.6, "call": "Hit"}]}},
			"states": [{"name": "A", "clip": "S"}]})",
            "/clips/S/events/0/time", "after the clip's end"},
        BadController{
            R"({"clips": {"S": {"length": 1, "tracks": [{"property": "alpha", "keys": [[0.5, 1], [0.2, 0]]}]}},
			"states": [{"name": "A", "clip": "S"}]})",
            "/clips/S/tracks/0/keys/1", "key times go up"},
        BadController{R"({"clips": {"S": {"events": []}}, "states": [{"name": "A", "clip": "S"}]})",
                      "/clips/S", "needs a length"},
        BadController{
            R"({"clips": {"S": {"length": 1, "evnets": []}}, "states": [{"name": "A", "clip": "S"}]})",
            "/clips/S/evnets", "did you mean \"events\""},
        BadController{
            R"({"states": ["A", "B"], "transitions": [{"from": "A", "to": "B", "exitFraction": 0.9}]})",
            "/transitions/0/exitFraction", "plays no clip"},
        BadController{R"({"parameters": {"N": "int"}, "states": ["A", "B"],
			"transitions": [{"from": "A", "to": "B", "when": [{"param": "N", "is": ">="}]}]})",
                      "/transitions/0/when/0/is", "no test"},
        BadController{
            R"({"clips": {"S": {"frames": ["a"], "fps": 1e300}}, "states": [{"name": "A", "clip": "S"}]})",
            "/clips/S/fps", "within float's range"},
        BadController{
            R"({"clips": {"S": {"length": 1, "tracks": [{"property": "alpha", "keys": [[0, -1e39]]}]}},
			"states": [{"name": "A", "clip": "S"}]})",
            "/clips/S/tracks/0/keys/0", "numbers within float's range"}));

} // namespace
