// The game clock: minutes, saved time, the day change per kind of scene and the light triggers at start.

#include "engine/anim/animator.h"
#include "engine/runtime/engine.h"
#include "game/core/clock.h"
#include "game/core/mini_gam_clock.h"
#include "support/files.h"
#include "support/scene_fixture.h"

namespace {

// Frames of 1/60 s in one game minute: 0.6 s and the frame that notices it ran out.
constexpr int kMinuteFrames = 37;

// Stands in for the ice farm: counts its day checks.
class CheckDayProbe final : public engine::Component {
public:
	int calls = 0; // day checks received
	void CheckDay() { ++calls; }
	static void describe(engine::Fields<CheckDayProbe> &fields)
	{
		fields.state("calls", &CheckDayProbe::calls);
		fields.action("CheckDay", &CheckDayProbe::CheckDay);
	}
};

class ClockTest : public test::SceneFixture {
protected:
	ClockTest()
	{
		// The controller comes from the game's own content, so the state names checked below are
		// the ones in that file.
		addAnim("light", test::readSource("content/anims/light.json"));
		registry().add<CheckDayProbe>("CheckDayProbe");
	}

	// A scene with a light animator, a clock label, day and night groups, a loading screen and an ice farm.
	void loadClock(const std::string &sceneName, const std::string &extraSettings = "")
	{
		// The text is glued from raw strings, and extraSettings lands inside the braces of the
		// Clock component, right after Loading. It must therefore be empty or start with a comma.
		// Shab and Loading start inactive, so a test can see the clock switch them on.
		load(R"({"name": ")" + sceneName + R"(", "objects": [
			{"name": "Light", "components": [{"Animator": {"controller": "light"}}]},
			{"name": "Clock Text", "components": [{"Label": {}}]},
			{"name": "Roz", "children": [{"name": "Tree"}]},
			{"name": "Shab", "active": false, "children": [{"name": "Lamp"}]},
			{"name": "Loading", "active": false},
			{"name": "Ice Farm", "components": [{"CheckDayProbe": {}}]},
			{"name": "Clock", "components": [{"Clock": {"ClockText": "Clock Text", "LightCam": "Light",
				"Roz": "Roz", "Shab": "Shab", "Loading": "Loading")" +
		     extraSettings + R"(}}]}]})");
	}

	void setTime(int hours, int mins)
	{
		// With avalinSaat at 0 the clock ignores the saved hour and starts at 6. Call this before
		// loadClock, since the clock takes its time from the store as it starts.
		store().setInt("avalinSaat", 1);
		store().setInt("Hours", hours);
		store().setInt("Mins", mins);
	}

	game::Clock &clock() { return *component<game::Clock>("Clock"); }
	engine::Animator &light() { return *component<engine::Animator>("Light"); }
	std::string label() { return component<engine::Label>("Clock Text")->text; }
	bool active(const std::string &path) { return object(path)->activeSelf(); }
};

TEST_F(ClockTest, NewGameShowsSixFromTheFirstFrameAndSavesFromTheFirstMinute)
{
	loadClock("House");
	step(1);
	EXPECT_EQ(clock().hours, 6);
	EXPECT_EQ(clock().mins, 0);
	EXPECT_EQ(clock().SceneName, "House");
	EXPECT_EQ(label(), "06:00") << "formatted as the clock starts";
	EXPECT_EQ(store().getInt("Day"), 0);
	EXPECT_FALSE(store().hasKey("avalinSaat")) << "nothing is saved before the first minute";
	EXPECT_FALSE(store().hasKey("Hours"));

	// One frame has run, so this brings the count to 36, a full 0.6 s at 1/60 s each. The minute
	// steps on frame 37.
	step(kMinuteFrames - 2);
	EXPECT_EQ(label(), "06:00") << "a game minute lasts 0.6 s and one frame";
	step(1);
	EXPECT_EQ(label(), "06:01");
	EXPECT_EQ(clock().HoursString, "06");
	EXPECT_EQ(clock().MinsString, "01");
	EXPECT_EQ(store().getInt("Hours"), 6);
	EXPECT_EQ(store().getInt("Mins"), 1);
	EXPECT_EQ(store().getInt("avalinSaat"), 1);

	step(kMinuteFrames);
	EXPECT_EQ(label(), "06:02") << "the next minute takes as long";
}

TEST_F(ClockTest, SavedTimeResumesAndMidnightWrapsWithoutANewDay)
{
	// The first minute ends at frame 37 and the second at 74, which crosses midnight. Day stays at
	// 5 because the day rises at 05:59, not at 00:00.
	setTime(23, 58);
	store().setInt("Day", 5);
	loadClock("Map");
	step(kMinuteFrames);
	EXPECT_EQ(label(), "23:59");
	step(kMinuteFrames);
	EXPECT_EQ(clock().hours, 0);
	EXPECT_EQ(clock().mins, 0);
	EXPECT_EQ(label(), "00:00");
	EXPECT_EQ(store().getInt("Hours"), 0);
	EXPECT_EQ(store().getInt("Mins"), 0);
	EXPECT_EQ(store().getInt("Day"), 5);
	step(kMinuteFrames * 3);
	EXPECT_EQ(label(), "00:03");
	EXPECT_EQ(engine().loadsCompleted(), 1);
}

TEST_F(ClockTest, TimeScaleZeroStopsTheClock)
{
	setTime(10, 15);
	loadClock("House");
	// The first frame gets the countdown going before it is frozen. Frames of zero length take
	// nothing off timesh, so the two values can be compared exactly.
	step(1);
	engine().setTimeScale(0);
	const float left = clock().timesh;
	step(600);
	EXPECT_EQ(clock().mins, 15);
	EXPECT_EQ(clock().timesh, left);
	EXPECT_EQ(store().getInt("Mins"), 15);
	engine().setTimeScale(1);
	step(kMinuteFrames);
	EXPECT_EQ(clock().mins, 16);
}

TEST_F(ClockTest, AFrameThatOvershootsTheMinuteStretchesIt)
{
	setTime(10, 0);
	loadClock("House");
	engine().setTimeScale(15); // 0.25 s frames: 0.6 s runs out on the third, the step comes on the fourth
	// Four frames per minute give 10 steps in 40 frames. If the overshoot were carried over, 40
	// frames of 0.25 s would be 10 s, or 16 minutes of 0.6 s.
	step(40);
	EXPECT_EQ(clock().mins, 10) << "the overshoot is dropped, not carried into the next minute";
}

TEST_F(ClockTest, MorningOnTheMapRaisesTheDayOnceAndReloadsHalfASecondLater)
{
	setTime(5, 58);
	store().setInt("Day", 3);
	loadClock("Map", R"(, "Map": true)");
	step(1);
	EXPECT_FALSE(active("Roz")) << "05:58 is night";
	EXPECT_TRUE(active("Shab"));

	// Frame 37 brings 05:59, and by its end the day is raised, the loading screen is up and 06:00
	// is saved for the scene to come, while the running clock still reads 05:59.
	step(kMinuteFrames - 1);
	ASSERT_EQ(clock().mins, 59);
	EXPECT_EQ(store().getInt("Day"), 4);
	EXPECT_EQ(store().getInt("Hours"), 6);
	EXPECT_EQ(store().getInt("Mins"), 0);
	EXPECT_TRUE(active("Loading"));
	EXPECT_TRUE(clock().loadshode);
	step(1);
	EXPECT_TRUE(active("Roz")) << "morning shows the day objects";
	EXPECT_FALSE(active("Shab"));

	// 05:59 lasts many frames; the day rises only once, and the reload waits half a second.
	step(27);
	// 28 frames have passed since 05:59, about 0.47 s, so the reload is still waiting. The next
	// four make 32, just past the 30 frames of half a second.
	EXPECT_EQ(store().getInt("Day"), 4);
	EXPECT_EQ(engine().loadsCompleted(), 1);
	step(4);
	ASSERT_EQ(engine().loadsCompleted(), 2);
	EXPECT_EQ(engine().sceneName(), "Map");

	// The rebuilt map starts at 06:00 of the new day, in daylight.
	step(1);
	// The new clock read the 06:00 saved ahead of the reload. Otherwise the scene would stand at
	// 05:59 again, the minute that raises the day.
	EXPECT_EQ(clock().hours, 6);
	EXPECT_EQ(clock().mins, 0);
	EXPECT_FALSE(clock().loadshode);
	EXPECT_FALSE(active("Loading"));
	EXPECT_EQ(light().state, "Day");
	step(kMinuteFrames * 3);
	EXPECT_EQ(label(), "06:03");
	EXPECT_EQ(store().getInt("Day"), 4);
	EXPECT_EQ(engine().loadsCompleted(), 2);
}

// The day rises at 05:59 everywhere; only the map reloads, and only the ice land checks its farm.
struct DayChangeCase {
	const char *scene;    // scene name
	const char *settings; // extra Clock settings
	int farmChecks;       // expected ice farm day checks
	bool mine;            // underground: the light and the groups never change
};

class ClockDayChange : public ClockTest, public ::testing::WithParamInterface<DayChangeCase> {};

TEST_P(ClockDayChange, RaisesTheDayOnceWithoutReloading)
{
	const DayChangeCase &c = GetParam();
	setTime(5, 58);
	store().setInt("Day", 7);
	loadClock(c.scene, c.settings);
	step(1);
	EXPECT_EQ(light().state, c.mine ? "Day" : "Night");
	EXPECT_TRUE(active("Roz")) << "only a map's groups switch, and never underground";
	step(kMinuteFrames - 1);
	ASSERT_EQ(clock().mins, 59);
	EXPECT_EQ(store().getInt("Day"), 8);
	EXPECT_EQ(store().getInt("Hours"), 5) << "only the map saves 06:00 ahead of its reload";
	EXPECT_FALSE(active("Loading"));
	step(1);
	EXPECT_EQ(light().state, c.mine ? "Day" : "Morning");
	EXPECT_TRUE(light().pendingTriggers.empty());

	// This ends on frame 75, just past the second minute step at 74, so the clock reads 06:00.
	// loadshode stays set through 05:59 and 06:00 and drops at 06:01.
	step(kMinuteFrames);
	EXPECT_EQ(clock().hours, 6);
	EXPECT_EQ(clock().mins, 0);
	EXPECT_TRUE(clock().loadshode) << "06:00 still belongs to this morning's change";
	step(kMinuteFrames);
	EXPECT_EQ(clock().mins, 1);
	EXPECT_FALSE(clock().loadshode);
	step(60);
	EXPECT_EQ(store().getInt("Day"), 8);
	EXPECT_EQ(engine().loadsCompleted(), 1);
	EXPECT_EQ(engine().sceneName(), c.scene);
	EXPECT_EQ(component<CheckDayProbe>("Ice Farm")->calls, c.farmChecks);
}

// The mine also sets Map, which shows that Mine overrides it for the groups and the reload. The
// farm is checked only with BarfiLand and IceFarmCode both given; the last two cases leave out one
// each. The index keeps test names unique, as House and IceLand appear twice.
INSTANTIATE_TEST_SUITE_P(
    Scenes, ClockDayChange,
    ::testing::Values(DayChangeCase{"House", "", 0, false},
                      DayChangeCase{"Mine", R"(, "Mine": true, "Map": true)", 0, true},
                      DayChangeCase{"IceLand", R"(, "BarfiLand": true, "IceFarmCode": "Ice Farm")", 1, false},
                      DayChangeCase{"IceLand", R"(, "BarfiLand": true)", 0, false},
                      DayChangeCase{"House", R"(, "IceFarmCode": "Ice Farm")", 0, false}),
    [](const auto &p) { return std::to_string(p.index) + "_" + p.param.scene; });

// The light a scene shows on its first frame, by the saved hour.
struct StartLightCase {
	int avalinSaat;    // whether the clock has run before
	int hours;         // saved hour
	bool mine;         // an underground scene
	const char *state; // light state after the first frame
	bool night;        // night groups shown
};

class ClockStartLight : public ClockTest, public ::testing::WithParamInterface<StartLightCase> {};

TEST_P(ClockStartLight, ShowsTheLightOfTheHourAtOnce)
{
	const StartLightCase &c = GetParam();
	store().setInt("avalinSaat", c.avalinSaat);
	store().setInt("Hours", c.hours);
	store().setInt("Mins", 30);
	loadClock("Map", c.mine ? R"(, "Map": true, "Mine": true)" : R"(, "Map": true)");
	step(1);
	EXPECT_EQ(light().state, c.state);
	EXPECT_TRUE(light().pendingTriggers.empty());
	EXPECT_EQ(active("Roz"), !c.night);
	EXPECT_EQ(active("Shab"), c.night);
	// Without avalinSaat only the hour falls back to 6; the saved 30 minutes still show, so the
	// label reads 06:30 for a saved 21:30.
	EXPECT_EQ(label(), (c.avalinSaat ? game::twoDigits(c.hours) : std::string("06")) + ":30");
}

// Both sides of each border are covered: 5 and 6, 17 and 18, 19 and 20. The last two cases save
// hour 21 and still expect Day, one because the clock has never run, the other because it is
// underground.
INSTANTIATE_TEST_SUITE_P(
    Hours, ClockStartLight,
    ::testing::Values(StartLightCase{1, 21, false, "Night", true}, StartLightCase{1, 0, false, "Night", true},
                      StartLightCase{1, 5, false, "Night", true}, StartLightCase{1, 20, false, "Night", true},
                      StartLightCase{1, 18, false, "Dusk", false},
                      StartLightCase{1, 19, false, "Dusk", false}, StartLightCase{1, 6, false, "Day", false},
                      StartLightCase{1, 17, false, "Day", false}, StartLightCase{0, 21, false, "Day", false},
                      StartLightCase{1, 21, true, "Day", false}));

// Runs a whole evening and morning; the clock sets each trigger on every frame of its minute.
TEST_F(ClockTest, LightControllerConsumesEveryRepeatAndCyclesOnce)
{
	setTime(17, 59);
	loadClock("Yard", R"(, "Map": true)");
	std::vector<std::string> states;
	int restarts = 0;
	int framesWithPending = 0;
	float lastTime = 0;
	// Steps one frame at a time, so a restart or a trigger that lingers for a single frame is not
	// missed. Within one state the time must grow from frame to frame; a value that stands still
	// or falls counts as a restart. A state change only refreshes lastTime.
	auto run = [&](int frames) {
		for(int i = 0; i < frames; ++i) {
			step(1);
			const engine::Animator &a = light();
			if(states.empty() || states.back() != a.state)
				states.push_back(a.state);
			else if(a.stateTime <= lastTime)
				++restarts;
			lastTime = a.stateTime;
			if(!a.pendingTriggers.empty())
				++framesWithPending;
		}
	};
	run(kMinuteFrames * 3); // through 18:00
	EXPECT_EQ(clock().hours, 18);
	EXPECT_TRUE(active("Roz"));
	// Jumps the running clock instead of playing two hours. The run before ended right on a minute
	// step, so the next 111 frames are three whole minutes: 19:59, 20:00 and 20:01.
	clock().hours = 19;
	clock().mins = 58;
	run(kMinuteFrames * 3); // through 20:00
	EXPECT_EQ(clock().hours, 20);
	EXPECT_FALSE(active("Roz"));
	EXPECT_TRUE(active("Shab"));
	clock().hours = 5;
	clock().mins = 57;
	// 05:59 comes after 74 frames, which leaves 187, about 3.1 s, for the light to pass through
	// Morning and settle in Day.
	run(kMinuteFrames * 3 + 150); // through 05:59 and the morning light
	EXPECT_EQ(clock().hours, 6);
	EXPECT_TRUE(active("Roz"));
	EXPECT_FALSE(active("Shab"));

	EXPECT_EQ(states, (std::vector<std::string>{"Day", "Dusk", "Night", "Morning", "Day"}));
	EXPECT_EQ(restarts, 0) << "a repeated trigger must not start its state again";
	EXPECT_EQ(framesWithPending, 0) << "every trigger is consumed in the frame it is set";
}

class MiniGamClockTest : public test::SceneFixture {
protected:
	game::MiniGamClock &loadMiniGame()
	{
		load(
		    R"({"name": "FruitCatcher", "objects": [{"name": "Game Clock", "components": [{"MiniGamClock": {}}]}]})");
		return *component<game::MiniGamClock>("Game Clock");
	}
};

TEST_F(MiniGamClockTest, KeepsTheSavedTimeRunning)
{
	game::MiniGamClock &fresh = loadMiniGame();
	step(kMinuteFrames);
	EXPECT_EQ(fresh.hours, 6) << "a new game starts at 06:00";
	EXPECT_EQ(fresh.mins, 1);
	EXPECT_EQ(fresh.HoursString, "06");
	EXPECT_EQ(fresh.MinsString, "01");
	EXPECT_EQ(store().getInt("Hours"), 6);
	EXPECT_EQ(store().getInt("Mins"), 1);
	EXPECT_EQ(store().getInt("avalinSaat"), 1);

	store().setInt("Hours", 23);
	store().setInt("Mins", 59);
	game::MiniGamClock &late = loadMiniGame();
	step(kMinuteFrames);
	EXPECT_EQ(late.hours, 0);
	EXPECT_EQ(late.mins, 0);
	EXPECT_EQ(late.HoursString + ":" + late.MinsString, "00:00");
	EXPECT_EQ(store().getInt("Day"), 0);
}

TEST_F(MiniGamClockTest, TwoMorningsInOneVisitAddOneDay)
{
	store().setInt("avalinSaat", 1);
	store().setInt("Hours", 5);
	store().setInt("Mins", 57);
	game::MiniGamClock &clock = loadMiniGame();
	// A frame is now about 1.67 s, longer than the 0.6 s minute: one frame runs the countdown out
	// and the next steps the minute. Four frames thus go from 05:57 to 05:59.
	engine().setTimeScale(100); // every other frame is a game minute
	step(4);
	EXPECT_EQ(clock.mins, 59);
	EXPECT_EQ(store().getInt("Day"), 1);
	// 1440 minutes at two frames each are one full day, back to 05:59, and the 20 extra frames
	// bring 06:09. Day is still 1 because loadshode stays set here, whereas Clock drops it at
	// 06:01.
	step(1440 * 2 + 20);
	EXPECT_EQ(clock.hours, 6) << "a whole day went by";
	EXPECT_EQ(store().getInt("Day"), 1);
	EXPECT_TRUE(clock.loadshode);
	EXPECT_EQ(store().getInt("Hours"), clock.hours);
	EXPECT_EQ(store().getInt("Mins"), clock.mins);
}

} // namespace
