// Frame times: the fixed physics step, time scale, game time per scene and real time.

#include "probe.h"

#include <gmock/gmock.h>

namespace enginetest {
namespace {

// Keeps the times it is shown in each hook.
class Clock : public engine::Component {
public:
	std::vector<float> physicsDt; // time().dt inside each onPhysicsTick
	std::vector<float> tickDt;    // time().dt inside each onTick
	// The times start at -1, which the clock never reads in these tests, so a hook that did not
	// run fails the checks.
	double createdAt = -1;        // time().gameTime in onCreate
	double begunAt = -1;          // time().gameTime in onBegin
	double gameTime = -1;         // time().gameTime at the last onTick
	double realTime = -1;         // time().unscaledTime at the last onTick

	void onCreate() override { createdAt = time().gameTime; }
	void onBegin() override { begunAt = time().gameTime; }
	void onPhysicsTick() override { physicsDt.push_back(time().dt); }
	void onTick() override
	{
		tickDt.push_back(time().dt);
		gameTime = time().gameTime;
		realTime = time().unscaledTime;
	}

	// No fields are described, so scenes write the component as an empty object.
	static void describe(engine::Fields<Clock> &) {}
};

class FrameTimes : public EngineTest {
protected:
	FrameTimes() { registry().add<Clock>("FrameClock"); }

	// The pointer returned belongs to the scene just loaded; after a scene change it has to be
	// looked up again.
	Clock *clock(const char *sceneName = "Field")
	{
		load(std::string(R"({"name": ")") + sceneName +
		     R"(", "objects": [{"name": "C", "components": [{"FrameClock": {}}]}]})");
		return component<Clock>("C");
	}
};

TEST_F(FrameTimes, PhysicsStepsAreFixedAndAboutFiftyASecond)
{
	Clock *c = clock();
	seconds(1);
	EXPECT_NEAR(static_cast<double>(c->physicsDt.size()), 50, 1);
	// Compared exactly, since the step is a constant and not a measured time.
	EXPECT_THAT(c->physicsDt, ::testing::Each(engine::kFixedStep));
	EXPECT_THAT(c->tickDt, ::testing::Each(::testing::FloatEq(1.0f / 60)))
	    << "onTick sees the frame's time again";
	seconds(9);
	// The count still runs from the load: 1 + 9 seconds at 50 steps each. Allowing the same single
	// step of error as after one second is what shows there is no drift.
	EXPECT_NEAR(static_cast<double>(c->physicsDt.size()), 500, 1) << "no drift over many frames";

	c->physicsDt.clear();
	engine().setTimeScale(0);
	seconds(1);
	EXPECT_TRUE(c->physicsDt.empty()) << "no physics while paused";

	engine().setTimeScale(2);
	seconds(1);
	// At scale 2 one real second holds two game seconds, hence 100 steps. The list was already
	// empty after the pause.
	EXPECT_NEAR(static_cast<double>(c->physicsDt.size()), 100, 1);

	c->physicsDt.clear();
	engine().setTimeScale(1);
	// A whole second in one frame would owe about 50 steps, so the cap decides the count.
	engine().frame(1.0); // a stall
	EXPECT_EQ(c->physicsDt.size(), static_cast<std::size_t>(engine::kMaxFixedSteps))
	    << "a slow frame cannot spiral";
}

TEST_F(FrameTimes, GameTimeIsScaledTimeSinceTheSceneStarted)
{
	Clock *c = clock();
	seconds(1);
	EXPECT_NEAR(c->gameTime, 1.0, 1e-4);
	EXPECT_NEAR(c->realTime, 1.0, 1e-4);

	engine().setTimeScale(0.5);
	seconds(1);
	// One second at full speed and one at half: 1.0 + 0.5.
	EXPECT_NEAR(c->gameTime, 1.5, 1e-4);

	engine().setTimeScale(0);
	seconds(1);
	EXPECT_NEAR(c->gameTime, 1.5, 1e-4) << "frozen at scale 0";
	EXPECT_NEAR(c->realTime, 3.0, 1e-4) << "real time runs on";
	EXPECT_NEAR(scene().gameTime(), 1.5, 1e-4);

	engine().setTimeScale(1);
	addScene(R"({"name": "Barn", "objects": [{"name": "C", "components": [{"FrameClock": {}}]}]})");
	engine().loadSceneAsync("Barn");
	step(2);
	ASSERT_EQ(engine().sceneName(), "Barn");
	c = component<Clock>("C");
	EXPECT_NEAR(c->createdAt, 0.0, 1e-9) << "a new scene's onCreate already sees its own game time";
	EXPECT_NEAR(c->begunAt, 1.0 / 60, 1e-4);
	// One of the two frames above already ran in Barn, so 59 more make 60, or 1.0 of game time.
	// Real time counts both: 3 seconds plus 61 frames.
	step(59);
	EXPECT_NEAR(c->gameTime, 1.0, 1e-4) << "game time restarts with the scene";
	EXPECT_NEAR(c->realTime, 3.0 + 61.0 / 60, 1e-4) << "real time does not";
}

} // namespace
} // namespace enginetest
