// Windows that follow the clock's hour, the flickering lamp and the camera follower's pulse.

#include "engine/core/log.h"
#include "engine/ui/ui.h"
#include "game/core/clock.h"
#include "game/core/window_day_night.h"
#include "support/scene_fixture.h"

#include <algorithm>
#include <numeric>

namespace {

class WindowDayNightTest : public test::SceneFixture {
protected:
	void SetUp() override
	{
		store().setInt("avalinSaat", 1);
		store().setInt("Hours", 12);
		store().setInt("Mins", 30);
		// Both windows have the same kind of settings apart from inside, so the different lamp
		// colours at dusk come from that flag.
		load(R"({"name": "House", "objects": [
			{"name": "Clock", "components": [{"Clock": {}}]},
			{"name": "Out Day"}, {"name": "Out Night"}, {"name": "Out Lamp", "components": [{"Sprite": {}}]},
			{"name": "In Day", "components": [{"Sprite": {}}]}, {"name": "In Night"}, {"name": "In Lamp", "components": [{"Sprite": {}}]},
			{"name": "Outside", "components": [{"windowDayNight": {"WindowDay": ["Out Day"],
				"WindowNight": ["Out Night"], "noor": ["Out Lamp"], "Ornge": [1, 0.5, 0, 1]}}]},
			{"name": "Inside", "components": [{"windowDayNight": {"WindowDay": ["In Day"],
				"WindowNight": ["In Night"], "noor": ["In Lamp"], "Ornge": [1, 0.5, 0, 1], "inside": true}}]}]})");
		step(1);
	}
	bool active(const char *path) { return object(path)->activeSelf(); }
	engine::Color lamp(const char *path) { return component<engine::Sprite>(path)->color; }
};

TEST_F(WindowDayNightTest, FollowsTheClockHour)
{
	const engine::Color white{1, 1, 1, 1};
	const engine::Color orange{1, 0.5f, 0, 1};
	struct Case {
		int hours;  // the clock's hour
		bool night; // the outside windows show night
		bool dusk;  // the inside lamps turn orange and the inside day window shows an evening sky
	};
	// The hours sit on both sides of each change: night ends at 6, dusk runs from 18 and night
	// returns at 20.
	const Case cases[] = {{0, true, false},   {5, true, false},   {6, false, false},
	                      {12, false, false}, {17, false, false}, {18, false, true},
	                      {19, false, true},  {20, true, false},  {23, true, false}};
	for(const Case &c : cases) {
		SCOPED_TRACE("hour " + std::to_string(c.hours));
		// Both looks on and white lamps, so leaving them alone is visible.
		for(const char *path : {"Out Day", "Out Night", "In Day", "In Night"})
			object(path)->setActive(true);
		component<engine::Sprite>("Out Lamp")->color = white;
		component<engine::Sprite>("In Lamp")->color = white;
		// Written into the live clock, not the store. The whole test takes 10 frames, less than a
		// game minute, so the clock neither moves on nor saves, and the windows can only have the
		// hour from the clock itself.
		component<game::Clock>("Clock")->hours = c.hours;
		step(1);
		EXPECT_EQ(active("Out Day"), !c.night);
		EXPECT_EQ(active("Out Night"), c.night);
		EXPECT_TRUE(lamp("Out Lamp") == white) << "outside lamps never take the dusk colour";
		EXPECT_EQ(active("In Day"), !c.night);
		EXPECT_EQ(active("In Night"), c.night);
		EXPECT_TRUE(lamp("In Lamp") == (c.dusk ? orange : white));
		if(!c.night)
			EXPECT_TRUE(lamp("In Day") ==
			            (c.dusk ? component<game::windowDayNight>("Inside")->duskSky : white));
	}
}

class WindowDayNightNoClock : public test::SceneFixture {};

TEST_F(WindowDayNightNoClock, LeavesTheWindowsAlone)
{
	// The day object starts hidden and the night one shown, so a fall back to the daytime look
	// without a clock would be noticed.
	load(R"({"name": "House", "objects": [{"name": "Day", "active": false}, {"name": "Night"},
		{"name": "Windows", "components": [{"windowDayNight": {"WindowDay": ["Day"], "WindowNight": ["Night"]}}]}]})");
	step(5);
	EXPECT_FALSE(object("Day")->activeSelf());
	EXPECT_TRUE(object("Night")->activeSelf());
}

class RandomLightTest : public test::SceneFixture {};

TEST_F(RandomLightTest, AlternatesTheTwoLooksWithinTwoSeconds)
{
	load(R"({"name": "Mine", "objects": [{"name": "Torch", "components": [
		{"RandomLight": {"Sprite": "Torch/Bright", "Sprite2": "Torch/Dim"}}],
		"children": [{"name": "Bright"}, {"name": "Dim"}]}]})");
	engine::GameObject *bright = object("Torch/Bright");
	engine::GameObject *dim = object("Torch/Dim");
	std::vector<int> swapFrames;   // frames at which the shown look changed
	std::vector<bool> brightShown; // which look each change showed
	for(int frame = 1; frame <= 60 * 90; ++frame) {
		step(1);
		// Both children start active, and such frames are skipped as the time before the first
		// pick. In the others exactly one must show; both off fails.
		const bool b = bright->activeSelf(), d = dim->activeSelf();
		if(b && d)
			continue; // nothing shown yet
		ASSERT_NE(b, d) << "exactly one look shows, frame " << frame;
		if(brightShown.empty() || brightShown.back() != b) {
			swapFrames.push_back(frame);
			brightShown.push_back(b);
		}
	}
	// Even if each wait took the full 2 s, 90 s would hold about 44 changes, so the floor of 40
	// does not depend on luck.
	ASSERT_GE(swapFrames.size(), 40u);
	EXPECT_TRUE(brightShown.front()) << "Sprite shows first";
	EXPECT_LE(swapFrames.front(), 122);
	std::vector<int> gaps;
	for(std::size_t i = 1; i < swapFrames.size(); ++i)
		gaps.push_back(swapFrames[i] - swapFrames[i - 1]);
	EXPECT_LE(*std::max_element(gaps.begin(), gaps.end()), 121) << "a wait is 0-2 s";
	// Evenly spread waits between 0 and 2 s average 1 s; the gaps are turned from frames into
	// seconds here. A steady wait of 1 s would pass the mean too, so the last two limits also ask
	// for a gap under half a second and one over one and a half.
	const double mean = std::accumulate(gaps.begin(), gaps.end(), 0.0) / gaps.size() / 60.0;
	EXPECT_GT(mean, 0.7) << "waits are spread over 0-2 s";
	EXPECT_LT(mean, 1.3) << "waits are spread over 0-2 s";
	EXPECT_LT(*std::min_element(gaps.begin(), gaps.end()), 30);
	EXPECT_GT(*std::max_element(gaps.begin(), gaps.end()), 90);
}

class OnoOffTest : public test::SceneFixture {};

TEST_F(OnoOffTest, EnablesTheNamedComponentHalfASecondOutOfEverySixTenths)
{
	load(R"({"name": "Map", "objects": [{"name": "Main Camera", "components": [
		{"Label": {}}, {"OnoOff": {"component": "Label"}}]}]})");
	const engine::Component *pulsed = component<engine::Label>("Main Camera");
	// A change of the enabled flag opens a new entry, and each frame adds one to the last. 360
	// frames over a cycle of 36 give about 20 runs, so the 18 required leaves room for a frame
	// more or less in each.
	std::vector<std::pair<bool, int>> runs; // (enabled, frames) in order
	for(int frame = 0; frame < 60 * 6; ++frame) {
		step(1);
		if(runs.empty() || runs.back().first != pulsed->enabled())
			runs.push_back({pulsed->enabled(), 0});
		++runs.back().second;
	}
	ASSERT_GE(runs.size(), 18u);
	EXPECT_TRUE(runs.front().first) << "it starts enabled";
	// The first and last runs are cut by the start and the end of the sample.
	for(std::size_t i = 1; i + 1 < runs.size(); ++i) {
		SCOPED_TRACE("run " + std::to_string(i));
		// 0.5 s on is 30 frames and 0.1 s off is 6, give or take one.
		EXPECT_NEAR(runs[i].second, runs[i].first ? 30 : 6, 1);
	}
	EXPECT_NEAR(runs.front().second, 30, 1);
}

TEST_F(OnoOffTest, LeavesOtherObjectsAloneAndNamesAnUnknownType)
{
	std::vector<std::string> warnings;
	auto previous = engine::log::setSink([&](engine::log::Level level, std::string_view text) {
		if(level == engine::log::Level::Warn)
			warnings.emplace_back(text);
	});
	// Camera A names a real type it does not carry itself: that gives no warning, and the Label on
	// Other must stay enabled. Camera B misspells the type, which gives the single warning
	// expected below.
	load(R"({"name": "Map", "objects": [
		{"name": "Other", "components": [{"Label": {}}]},
		{"name": "Camera A", "components": [{"OnoOff": {"component": "Label"}}]},
		{"name": "Camera B", "components": [{"Label": {}}, {"OnoOff": {"component": "Lable"}}]}]})");
	step(60);
	// The sink writes into the local warnings list, so the old one goes back before the
	// assertions: a failed ASSERT returns at once and would leave the sink pointing at a dead
	// list.
	engine::log::setSink(previous);
	EXPECT_TRUE(component<engine::Label>("Other")->enabled());
	EXPECT_TRUE(component<engine::Label>("Camera B")->enabled());
	ASSERT_EQ(warnings.size(), 1u);
	EXPECT_NE(warnings[0].find("Camera B"), std::string::npos) << warnings[0];
	EXPECT_NE(warnings[0].find("did you mean \"Label\""), std::string::npos) << warnings[0];
}

} // namespace
