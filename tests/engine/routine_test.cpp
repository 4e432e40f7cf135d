// Routines: names, start and resume timing, scaled and real waits, nesting, failures, self-ending.

#include "engine/routine/routine.h"
#include "engine/scene/load_state.h"
#include "probe.h"

#include <functional>
#include <stdexcept>

namespace enginetest {
namespace {

// Picks which awaitable a test routine suspends on. Runner::wait has no branch for Load and would
// treat it as Until; only waitLong handles it.
enum class Wait { NextFrame, Seconds, RealSeconds, Until, Load };

// Owns the routines under test; each notes its steps in the journal.
class Runner : public engine::Component {
public:
	std::function<void()> atTick; // run once at the next onTick, then cleared
	int ticks = 0;                // state: onTick calls

	void onTick() override
	{
		++ticks;
		if(atTick) {
			// The action is moved out and the member cleared before the call, so an action may set
			// atTick again for a later tick without being overwritten or destroyed while it runs.
			std::function<void()> action = std::move(atTick);
			atTick = nullptr;
			action();
		}
	}

	// The label is taken by value because the coroutine frame must own it: the string built from a
	// caller's literal is gone by the time the routine resumes and notes the end.
	engine::Routine wait(Wait kind, double seconds, std::string label)
	{
		note(*this, label + " start");
		if(kind == Wait::NextFrame)
			co_await engine::NextFrame{};
		else if(kind == Wait::Seconds)
			co_await engine::WaitSeconds{seconds};
		else if(kind == Wait::RealSeconds)
			co_await engine::WaitRealSeconds{seconds};
		else
			co_await engine::WaitUntil{[] { return true; }};
		note(*this, label + " end");
	}

	// Waits in a way that does not end by itself before the next frame.
	engine::Routine waitLong(Wait kind, std::shared_ptr<const engine::LoadState> ticket)
	{
		// The guard writes "ended" both when the body finishes and when the frame is destroyed at
		// a wait. It reads the owner's object name, so the frame has to go before the component
		// does.
		EndNote guard{this};
		// The shared flag gives the condition a capture that owns memory, so stopping the routine
		// has something to release besides the frame. It stays false, so the condition never lets
		// the wait end.
		auto never = std::make_shared<bool>(false);
		auto pred = [never] { return *never; };
		if(kind == Wait::NextFrame)
			co_await engine::NextFrame{};
		else if(kind == Wait::Seconds)
			co_await engine::WaitSeconds{10};
		else if(kind == Wait::RealSeconds)
			co_await engine::WaitRealSeconds{10};
		else if(kind == Wait::Until)
			co_await engine::WaitUntil{pred};
		else
			co_await engine::WaitLoad{ticket};
		note(*this, "resumed");
	}

	engine::Routine zeroLoop()
	{
		for(;;) {
			note(*this, "loop");
			co_await engine::WaitSeconds{0};
		}
	}

	// Notes before and after awaiting inner, which shows that the outer body stands still until
	// the inner one has ended. It takes two frames in all.
	engine::Routine outer()
	{
		note(*this, "outer start");
		co_await inner(2);
		note(*this, "outer end");
	}

	engine::Routine inner(int frames)
	{
		note(*this, "inner start");
		for(int i = 0; i < frames; ++i)
			co_await engine::NextFrame{};
		note(*this, "inner end");
	}

	engine::Routine nothing() { co_return; }

	// Awaits n routines one after another, each ending without a wait; then waits through three levels.
	engine::Routine chain(int n)
	{
		// nothing() finishes without suspending, so the whole loop runs inside one resume. That is
		// what would pile up stack frames if each ending resumed its awaiter by a nested call.
		for(int i = 0; i < n; ++i)
			co_await nothing();
		note(*this, "chain done");
		co_await outer();
		note(*this, "chain end");
	}

	engine::Routine throwAtStart()
	{
		note(*this, "throw");
		throw std::runtime_error("broke at start");
		// Never reached, but it makes the function a coroutine. Without it the exception would
		// leave a plain call instead of a routine body.
		co_return;
	}

	engine::Routine throwLater()
	{
		co_await engine::NextFrame{};
		note(*this, "throw");
		throw std::runtime_error("broke later");
	}

	// The exception from throwLater comes out of the co_await here, so this body ends too and the
	// note after it must not appear.
	engine::Routine throwNested()
	{
		co_await throwLater();
		note(*this, "after the failed inner routine");
	}

	// Stops itself while its own body is running, so it must be started under the name "self". The
	// second wait is the point from which it must not come back.
	engine::Routine stopSelf()
	{
		EndNote guard{this};
		co_await engine::NextFrame{};
		routines().stop("self");
		co_await engine::NextFrame{};
		note(*this, "never");
	}

	engine::Routine destroyObject()
	{
		EndNote guard{this};
		co_await engine::NextFrame{};
		object().destroy();
		co_await engine::NextFrame{};
		note(*this, "never");
	}

	engine::Routine destroyComponent()
	{
		EndNote guard{this};
		co_await engine::NextFrame{};
		destroy();
		co_await engine::NextFrame{};
		note(*this, "never");
	}

	engine::Routine deactivateObject()
	{
		EndNote guard{this};
		co_await engine::NextFrame{};
		object().setActive(false);
		co_await engine::NextFrame{};
		note(*this, "never");
	}

	// Both this routine and the awaited one hold an EndNote, so "ended" is written twice in this
	// case. The test therefore asks for at least one.
	engine::Routine destroyFromInner()
	{
		EndNote guard{this};
		co_await destroyObject();
		note(*this, "never");
	}

	static void describe(engine::Fields<Runner> &) {}
};

class Routines : public EngineTest {
protected:
	Routines() { registry().add<Runner>("Runner"); }

	// Loads the scene anew, so each case in a loop gets a fresh Runner. The one step leaves ticks
	// at 1, and clearing the journal afterwards drops whatever the previous case wrote.
	Runner *runner()
	{
		load(R"({"name": "Run", "objects": [{"name": "Farm", "children": [
			{"name": "Well", "components": [{"Runner": {}}]}]}]})");
		step(1);
		journal().clear();
		return component<Runner>("Farm/Well");
	}
};

TEST_F(Routines, StartRunsTheBodyAtOnceUpToTheFirstWait)
{
	Runner *r = runner();
	r->routines().start("w", r->wait(Wait::NextFrame, 0, "w"));
	EXPECT_EQ(journal(), (Lines{"Well.w start"}));
	step(1);
	EXPECT_EQ(journal(), (Lines{"Well.w start", "Well.w end"}));
	EXPECT_FALSE(r->routines().running("w"));
}

TEST_F(Routines, SeveralShareANameAndStopByNameStopsThemAll)
{
	Runner *r = runner();
	r->routines().start("beat", r->zeroLoop());
	r->routines().start("beat", r->zeroLoop());
	r->routines().start("other", r->wait(Wait::Seconds, 0.5, "other"));
	EXPECT_EQ(r->routines().count("beat"), 2);
	step(1);
	// Two loops, each noting once at start and once in the frame, give 4. The count must then stay
	// at 4 after the stop.
	EXPECT_EQ(countOf("Well.loop"), 4);

	r->routines().stop("beat");
	EXPECT_EQ(r->routines().count("beat"), 0);
	EXPECT_TRUE(r->routines().running("other"));
	step(2);
	EXPECT_EQ(countOf("Well.loop"), 4);
	seconds(0.6);
	EXPECT_EQ(countOf("Well.other end"), 1) << "a routine of another name runs on";
}

TEST_F(Routines, AZeroWaitResumesNextFrameNeverTheSameOne)
{
	const std::pair<const char *, Wait> cases[] = {
	    {"NextFrame", Wait::NextFrame},
	    {"WaitSeconds 0", Wait::Seconds},
	    {"WaitRealSeconds 0", Wait::RealSeconds},
	    {"WaitUntil already true", Wait::Until},
	};
	for(const auto &[what, kind] : cases) {
		SCOPED_TRACE(what);
		Runner *r = runner();
		// Started in onTick, before this frame's routine pass.
		r->atTick = [r, k = kind] { r->routines().start("w", r->wait(k, 0, "w")); };
		step(1);
		EXPECT_EQ(journal(), (Lines{"Well.w start"}));
		step(1);
		EXPECT_EQ(journal(), (Lines{"Well.w start", "Well.w end"}));
	}

	// A routine that keeps waiting 0 steps once a frame.
	Runner *r = runner();
	r->routines().start("loop", r->zeroLoop());
	step(5);
	// One note at the start and one in each of the five frames make 6.
	EXPECT_EQ(countOf("Well.loop"), 6);
}

TEST_F(Routines, ScaledWaitsFreezeAtTimeScaleZeroRealWaitsDoNot)
{
	Runner *r = runner();
	engine().setTimeScale(0);
	r->routines().start("scaled", r->wait(Wait::Seconds, 0.5, "scaled"));
	r->routines().start("real", r->wait(Wait::RealSeconds, 0.5, "real"));
	// The two steps bracket the end of the wait. With frames of 1/60 s, 28 of them are 0.467 s and
	// 31 are 0.517 s, either side of 0.5.
	step(28);
	EXPECT_EQ(seen({"real end"}), Lines{});
	step(3);
	EXPECT_EQ(seen({"real end", "scaled end"}), (Lines{"Well.real end"}));
	seconds(2);
	EXPECT_EQ(seen({"scaled end"}), Lines{});

	// The scaled wait has used up none of its time so far, so it still needs its full 0.5 game
	// seconds. With frames of 1/60 s at scale 2, 13 give 0.433 and 16 give 0.533.
	engine().setTimeScale(2);
	step(13);
	EXPECT_EQ(seen({"scaled end"}), Lines{});
	step(3);
	EXPECT_EQ(seen({"scaled end"}), (Lines{"Well.scaled end"}))
	    << "0.5 game seconds pass in 0.25 s at scale 2";
}

TEST_F(Routines, AwaitingAnotherRoutineRunsItToItsEnd)
{
	Runner *r = runner();
	r->routines().start("nested", r->outer());
	EXPECT_EQ(journal(), (Lines{"Well.outer start", "Well.inner start"}));
	step(1);
	// The first frame only uses up the first of inner's two waits, so nothing new is noted. In the
	// second frame inner ends and outer goes on at once, without a frame between them.
	EXPECT_EQ(journal().size(), 2u);
	EXPECT_TRUE(r->routines().running("nested"));
	step(1);
	EXPECT_EQ(journal(), (Lines{"Well.outer start", "Well.inner start", "Well.inner end", "Well.outer end"}));
	EXPECT_FALSE(r->routines().running("nested"));
}

TEST_F(Routines, ManyAwaitedRoutinesEndingAtOnceUseNoStack)
{
	// Each hand-over returns to the scheduler, so a long run of them never deepens the call stack.
	Runner *r = runner();
	r->routines().start("chain", r->chain(1000000));
	// All one million awaits finish inside start(), which returns only at inner's first real wait.
	EXPECT_EQ(journal(), (Lines{"Well.chain done", "Well.outer start", "Well.inner start"}));
	step(2);
	EXPECT_EQ(journal().back(), "Well.chain end");
	EXPECT_FALSE(r->routines().running("chain"));
}

TEST_F(Routines, StoppingDuringAnyWaitFreesTheRoutine)
{
	const std::pair<const char *, Wait> cases[] = {
	    {"NextFrame", Wait::NextFrame},
	    {"WaitSeconds", Wait::Seconds},
	    {"WaitRealSeconds", Wait::RealSeconds},
	    {"WaitUntil with a capturing condition", Wait::Until},
	    {"WaitLoad", Wait::Load},
	};
	for(const auto &[what, kind] : cases) {
		SCOPED_TRACE(what);
		Runner *r = runner();
		auto ticket = std::make_shared<engine::LoadState>(); // never completes
		r->routines().start("w", r->waitLong(kind, ticket));
		r->routines().stop("w");
		// waitLong notes nothing before its wait, so this single line shows that stop() destroyed
		// the frame at once, without waiting for a step.
		EXPECT_EQ(journal(), (Lines{"Well.ended"}));
		// The frame holds the ticket as a parameter in each case, not just for WaitLoad, so a
		// leaked frame would keep the count above 1.
		EXPECT_EQ(ticket.use_count(), 1) << "the stopped routine let go of the ticket";
		step(2);
		EXPECT_EQ(countOf("Well.resumed"), 0);
	}
}

struct FailureCase {
	const char *what;                  // where the exception comes from
	engine::Routine (Runner::*body)(); // the failing routine
	const char *message;               // the exception's text
};

TEST_F(Routines, AnExceptionIsLoggedAndEndsOnlyThatRoutine)
{
	const FailureCase cases[] = {
	    {"before the first wait", &Runner::throwAtStart, "broke at start"},
	    {"after a wait", &Runner::throwLater, "broke later"},
	    {"in an awaited routine", &Runner::throwNested, "broke later"},
	};
	for(const FailureCase &c : cases) {
		SCOPED_TRACE(c.what);
		Runner *r = runner();
		// Capturing starts after runner() has loaded and stepped, so the single line expected
		// below can only come from this case's routines.
		LogCapture log;
		r->routines().start("steady", r->zeroLoop());
		r->routines().start("bad", (r->*c.body)());
		step(3);
		ASSERT_EQ(log.lines.size(), 1u);
		EXPECT_NE(log.lines[0].find("routine \"bad\""), std::string::npos) << log.lines[0];
		EXPECT_NE(log.lines[0].find("\"Farm/Well\""), std::string::npos) << log.lines[0];
		EXPECT_NE(log.lines[0].find(c.message), std::string::npos) << log.lines[0];
		EXPECT_EQ(countOf("Well.throw"), 1);
		EXPECT_EQ(countOf("Well.after the failed inner routine"), 0);
		EXPECT_FALSE(r->routines().running("bad"));
		// The steady loop notes once at start and once in each of three frames. The tick count
		// below is also 4, from the one step in runner() plus these three.
		EXPECT_EQ(countOf("Well.loop"), 4) << "the other routine runs on";
		EXPECT_EQ(r->ticks, 4) << "the component ticks on";
	}
}

TEST_F(Routines, ARoutineMayEndItselfOrItsObject)
{
	const std::pair<const char *, engine::Routine (Runner::*)()> cases[] = {
	    {"stops itself by name", &Runner::stopSelf},
	    {"destroys its object", &Runner::destroyObject},
	    {"destroys its component", &Runner::destroyComponent},
	    {"deactivates its object", &Runner::deactivateObject},
	    {"destroys its object from an awaited routine", &Runner::destroyFromInner},
	};
	for(const auto &[what, body] : cases) {
		SCOPED_TRACE(what);
		Runner *r = runner();
		// The name matters for stopSelf, which stops "self"; the other bodies do not use it.
		r->routines().start("self", (r->*body)());
		step(1);
		EXPECT_GE(countOf("Well.ended"), 1) << "the frame is gone as soon as the step ends";
		step(3); // the object or component is freed at the flush; nothing may touch it after
		EXPECT_EQ(countOf("Well.never"), 0);
	}
}

} // namespace
} // namespace enginetest
