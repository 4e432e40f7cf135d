// Scene loads: when an asynchronous load swaps scenes, what the old scene does until then, failures.

#include "engine/scene/load_state.h"
#include "probe.h"

#include <memory>

namespace enginetest {
namespace {

using Ticket = std::shared_ptr<const engine::LoadState>;

// Holds routines that wait for a load or for ever.
class Waiter : public engine::Component {
public:
	// The routine's own copy of the ticket keeps the load state alive, so failed can still be read
	// after the wait. When the load succeeds, this component's scene is replaced and the frame is
	// destroyed at the wait, so neither line is noted.
	engine::Routine awaitLoad(Ticket ticket)
	{
		EndNote guard{this};
		co_await engine::WaitLoad{ticket};
		note(*this, ticket->failed ? "load failed" : "load done");
	}

	// The wait is far longer than the test runs, so its "ended" can only come from the frame being
	// destroyed.
	engine::Routine forever()
	{
		EndNote guard{this};
		co_await engine::WaitSeconds{1000};
	}

	static void describe(engine::Fields<Waiter> &) {}
};

class SceneLoads : public EngineTest {
protected:
	SceneLoads() { registry().add<Waiter>("Waiter"); }

	// Starts in "First" with an object "Old"; "Second" can be loaded by name.
	void startInFirst()
	{
		addScene(R"({"name": "Second", "objects": [{"name": "New", "components": [{"Probe": {}}]}]})");
		load(
		    R"({"name": "First", "objects": [{"name": "Old", "components": [{"Probe": {}}, {"Waiter": {}}]}]})");
		// One frame is run and its hooks are dropped, so later tick counts start from zero with
		// the old scene already under way.
		step(1);
		journal().clear();
	}
};

struct RequestCase {
	const char *what; // how the load is asked for
	bool inTick;      // asked from a component's onTick (else between frames)
	bool async;       // loadSceneAsync (else loadScene)
	int framesToSwap; // frames stepped until the new scene is active
};

TEST_F(SceneLoads, ALoadSwapsAtTheEndOfItsFrame)
{
	const RequestCase cases[] = {
	    {"async, asked in onTick: the end of the next frame", true, true, 2},
	    {"async, asked between frames: the end of the next frame", false, true, 1},
	    {"loadScene, asked in onTick: the end of this frame", true, false, 1},
	};
	for(const RequestCase &c : cases) {
		SCOPED_TRACE(c.what);
		startInFirst();
		// The counter carries on from one case to the next, so only its growth by one is compared.
		const int loadsBefore = engine().loadsCompleted();
		Ticket ticket;
		// The ticket is captured by reference and filled in when the request is made. For a
		// request from onTick that is during the next step, so the ticket is checked only after a
		// step.
		auto ask = [&, async = c.async] {
			ticket = async ? engine().loadSceneAsync("second") : engine().loadScene("sECOND");
		};
		if(c.inTick)
			probe("Old")->atTick = ask;
		else
			ask();
		// Runs framesToSwap - 1 times: once for the case with 2, where the old scene must still be
		// active, and not at all for those with 1. The step after the loop must then bring the
		// swap.
		for(int i = 1; i < c.framesToSwap; ++i) {
			step(1);
			ASSERT_TRUE(ticket);
			EXPECT_FALSE(ticket->done);
			EXPECT_EQ(engine().sceneName(), "First");
		}
		step(1);
		ASSERT_TRUE(ticket);
		EXPECT_TRUE(ticket->done);
		EXPECT_FALSE(ticket->failed);
		EXPECT_EQ(engine().sceneName(), "Second") << "found in any letter case";
		EXPECT_EQ(engine().loadsCompleted(), loadsBefore + 1);
		EXPECT_EQ(countOf("Old.tick"), c.framesToSwap) << "the old scene ran every frame until the swap";
	}
}

TEST_F(SceneLoads, TheOldSceneRunsUntilTheSwapAndItsRoutinesEndWithIt)
{
	startInFirst();
	Waiter *w = component<Waiter>("Old");
	const Ticket ticket = engine().loadSceneAsync("Second");
	w->routines().start("wait", w->awaitLoad(ticket));
	w->routines().start("forever", w->forever());
	step(1);
	EXPECT_EQ(
	    seen({"tick", "late", "ended", "destroy", "create", "shown", "load done"}),
	    (Lines{"Old.tick", "Old.late", "Old.ended", "Old.ended", "Old.destroy", "New.create", "New.shown"}));
	step(1);
	EXPECT_EQ(countOf("New.begin"), 1);
}

struct FailureCase {
	const char *what;   // why the load fails
	const char *scene;  // the name asked for
	const char *logged; // part of the logged error
};

TEST_F(SceneLoads, AMissingOrBrokenSceneLeavesTheOldOneRunning)
{
	const FailureCase cases[] = {
	    {"no such scene", "Secnd", "no scene \"Secnd\" (did you mean \"Second\"?)"},
	    {"the scene has errors", "Broken",
	     "/objects/0/components/0/Prob: object \"Bad\": no component type \"Prob\" (did you mean "
	     "\"Probe\"?)"},
	};
	for(const FailureCase &c : cases) {
		SCOPED_TRACE(c.what);
		startInFirst();
		addScene(R"({"name": "Broken", "objects": [{"name": "Bad", "components": [{"Prob": {}}]}]})");
		// The name alone could not tell the running scene from a reloaded copy of "First", so the
		// address is compared too.
		engine::Scene *old = &scene();
		Waiter *w = component<Waiter>("Old");
		LogCapture log;
		const Ticket ticket = engine().loadSceneAsync(c.scene);
		w->routines().start("wait", w->awaitLoad(ticket));
		// A load asked for between frames swaps at the end of the next frame, so three frames
		// leave ample time for a wrong swap to show. The old object must tick in each of them.
		step(3);
		EXPECT_TRUE(ticket->failed);
		EXPECT_FALSE(ticket->done);
		EXPECT_EQ(&scene(), old);
		EXPECT_EQ(engine().sceneName(), "First");
		EXPECT_EQ(countOf("Old.tick"), 3);
		EXPECT_EQ(countOf("Old.load failed"), 1) << "a wait on the ticket ends";
		ASSERT_EQ(log.lines.size(), 1u);
		EXPECT_NE(log.lines[0].find(c.logged), std::string::npos) << log.lines[0];
	}
}

TEST_F(SceneLoads, TheLaterRequestWins)
{
	startInFirst();
	addScene(R"({"name": "Third", "objects": []})");
	const Ticket first = engine().loadSceneAsync("Second");
	const Ticket second = engine().loadSceneAsync("Third");
	step(1);
	// The replaced request is marked as failed rather than left open, so a routine waiting on its
	// ticket is not held for ever. The second request still completes within the one frame.
	EXPECT_TRUE(first->failed);
	EXPECT_TRUE(second->done);
	EXPECT_EQ(engine().sceneName(), "Third");
}

} // namespace
} // namespace enginetest
