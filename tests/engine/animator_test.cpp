// Animator transitions: exit times, the any-state and its priority below a state's own transitions.

#include "engine/anim/animator.h"
#include "probe.h"

namespace enginetest {
namespace {

// Idle, Walk and Attack have transitions of their own, while Jump has none and can be left only
// through the any-state. Attack and Hurt end by exit time alone, with no condition.
constexpr const char *kFighter = R"({"entry": "Idle",
	"parameters": {"Jump": "trigger", "Hurt": "trigger", "Walking": "bool"},
	"states": ["Idle", "Walk", "Jump", "Attack", "Hurt"],
	"transitions": [
		{"from": "Idle", "to": "Walk", "when": [{"param": "Walking", "is": "true"}]},
		{"from": "Walk", "to": "Jump", "when": [{"param": "Jump"}]},
		{"from": "Attack", "to": "Idle", "exitTime": 0.5},
		{"from": "any", "to": "Hurt", "when": [{"param": "Hurt"}], "restart": false},
		{"from": "Hurt", "to": "Idle", "exitTime": 0.25}]})";

class AnimatorTransitions : public EngineTest {
protected:
	// extra is pasted inside the Animator's braces after "controller", so it must be empty or
	// start with a comma. Each call loads the scene anew, so a reference from an earlier call must
	// not be used again.
	engine::Animator &fighter(const char *extra = "")
	{
		addAnim("fighter", kFighter);
		load(std::string(R"({"name": "Ring", "objects": [{"name": "F", "components": [
			{"Animator": {"controller": "fighter")") +
		     extra + "}}]}]}");
		step(1);
		return *component<engine::Animator>("F");
	}
};

TEST_F(AnimatorTransitions, ExitTimesWaitForTheStateTime)
{
	// At 60 frames a second 0.5 s is 30 frames, or 15 at double speed. The checks fall at 28 and
	// 31 frames, or 13 and 16, so rounding at the edge doesn't matter.
	const std::pair<const char *, int> cases[] = {{"", 30}, {R"(, "speed": 2)", 15}};
	for(const auto &[extra, frames] : cases) {
		SCOPED_TRACE(*extra ? "double speed" : "normal speed");
		engine::Animator &a = fighter(extra);
		a.play("Attack");
		step(frames - 2);
		EXPECT_EQ(a.state, "Attack");
		step(3);
		EXPECT_EQ(a.state, "Idle") << "0.5 s of state time, scaled by the speed";
	}
}

TEST_F(AnimatorTransitions, TheAnyStateFiresFromEveryStateAfterTheStatesOwn)
{
	// Only Hurt is triggered, so no state's own condition holds, and one frame is far short of
	// Attack's exit time.
	for(const char *from : {"Idle", "Walk", "Jump", "Attack"}) {
		SCOPED_TRACE(from);
		engine::Animator &a = fighter();
		a.play(from);
		a.setTrigger("Hurt");
		step(1);
		EXPECT_EQ(a.state, "Hurt");
		EXPECT_TRUE(a.pendingTriggers.empty());
	}

	// Both pending in Walk: Walk's own transition wins this frame, the any-state the next.
	engine::Animator &a = fighter();
	a.play("Walk");
	a.setTrigger("Hurt");
	a.setTrigger("Jump");
	step(1);
	EXPECT_EQ(a.state, "Jump");
	EXPECT_EQ(a.pendingTriggers, Lines{"Hurt"});
	step(1);
	EXPECT_EQ(a.state, "Hurt");
}

TEST_F(AnimatorTransitions, AnAnyStateTransitionWithoutRestartLeavesTheStateRunning)
{
	engine::Animator &a = fighter();
	a.setTrigger("Hurt");
	step(1);
	ASSERT_EQ(a.state, "Hurt");
	step(6);
	const float before = a.stateTime;
	a.setTrigger("Hurt");
	step(1);
	EXPECT_EQ(a.state, "Hurt");
	EXPECT_GT(a.stateTime, before) << "not started again";
	EXPECT_TRUE(a.pendingTriggers.empty()) << "the trigger was used";
	// This makes 16 frames since Hurt was entered, past the 15 of its 0.25 s; a restart at the
	// second trigger would leave Hurt still running here.
	step(9);
	EXPECT_EQ(a.state, "Idle") << "Hurt's own exit time still counts from when it was entered";
}

} // namespace
} // namespace enginetest
