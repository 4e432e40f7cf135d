// The scenario runner's contract: results, exit codes, targets and launches, on the real content.
#include "app/lib/game.h"
#include "app/lib/scenario.h"
#include "engine/data/content.h"
#include "engine/scene/scene.h"
#include "engine/ui/notice.h"
#include "game/register_components.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Writes short scripts to a temporary folder, runs them through app::runScenario and checks the
// exit code and the printed report. The code is 0 when every check passes, 1 when a check fails
// and the run goes on, and 2 when a line makes no sense and the run stops there. run() overwrites
// the same script and out_ each time, so a test must look at out_ before its next run. The last
// test does without the runner and drives app::Game itself on a damaged save.
class ScenarioRunnerTest : public ::testing::Test {
protected:
	// Runs a script; returns the exit code and leaves the output in out_.
	int run(const std::string &script, const fs::path &save = {})
	{
		const fs::path file = dir_ / "test.scn";
		// The temporary stream is closed at the end of this statement, so the script is complete
		// on disk before the runner reads it.
		std::ofstream(file) << script;
		app::ScenarioOptions options;
		options.script = file;
		options.save = save;
		options.content = SUNFIELD_TEST_CONTENT;
		std::ostringstream out;
		const int rc = app::runScenario(options, out);
		out_ = out.str();
		return rc;
	}
	std::string lastLine() const
	{
		std::string s = out_;
		while(!s.empty() && s.back() == '\n')
			s.pop_back();
		// Takes what follows the last line break, or the whole text if there is none. Trailing
		// breaks were dropped first, as they would make the last line empty.
		return s.substr(s.rfind('\n') == std::string::npos ? 0 : s.rfind('\n') + 1);
	}

	test::TempDir dir_{"sunfield-runner"}; // scripts, saves and content of one test
	std::string out_;                      // the last run's output
};

TEST_F(ScenarioRunnerTest, CountsChecksAndReportsFailuresWithTheirLine)
{
	EXPECT_EQ(
	    run("set int Coin 5   # money\nexpect int Coin 5\nexpect int Coin 6\nexpect string LevelName \"\"\n"),
	    1);
	EXPECT_NE(out_.find("test.scn:3: expected \"Coin\" = 6, got 5"), std::string::npos) << out_;
	EXPECT_EQ(lastLine(), "2 passed, 1 failed");
	// Comments and blank lines count as nothing, and a key never set reads as 0.
	EXPECT_EQ(run("# nothing but a comment\n\nexpect int Day 0\n"), 0);
	EXPECT_EQ(lastLine(), "1 passed, 0 failed");
}

TEST_F(ScenarioRunnerTest, MalformedLinesStopTheRunWithExitCodeTwo)
{
	const std::vector<std::string> bad = {
	    "frobnicate\n", "frames many\n",           "expect int\n",
	    "tap\n",        "set int Coin \"five\"\n", "expect field Clock hours [1, 2\n",
	    "wait -1\n",    "expect active X maybe\n", "pad stick 2 0\n",
	    "pad left a\n"};
	for(const std::string &line : bad) {
		EXPECT_EQ(run("expect int Day 0\n" + line + "expect int Day 0\n"), 2) << line;
		EXPECT_NE(out_.find("test.scn:2: "), std::string::npos) << line << out_;
	}
}

TEST_F(ScenarioRunnerTest, NumbersWithoutMeaningAreMalformed)
{
	// 5000 nested lists against a limit of 64: a reader that calls itself for each level could run
	// out of stack without one.
	const std::string deep = std::string(5000, '[') + std::string(5000, ']');
	// Several of these would turn into plausible numbers if cut to 32 bits: 4294967296 becomes 0
	// and 4294967297 becomes 1. The limit for wait, 35791394 seconds, times 60 is 2147483640, just
	// inside an int. The second seed is one more than the largest 64-bit value.
	const std::pair<std::string, const char *> bad[] = {
	    {"set int Coin 3000000000", "\"3000000000\" is beyond the range of whole numbers"},
	    {"expect int Coin 3000000000", "is beyond the range of whole numbers"},
	    {"expect int Coin -2147483649", "is beyond the range of whole numbers"},
	    {"frames 99999999999", "is beyond the range of whole numbers"},
	    {"frames 4294967296", "is beyond the range of whole numbers"},
	    {"wait inf", "\"inf\" is not a finite number"},
	    {"wait nan", "\"nan\" is not a finite number"},
	    {"wait 1e300", "wait takes seconds from 0 to 35791394"},
	    {"timescale nan", "is not a finite number"},
	    {"timescale 1e40", "timescale takes at most 1000"},
	    {"tap Button#4294967297", "\"4294967297\" is beyond the range of whole numbers"},
	    {"expect field Canvas/Title Label.color[99999999999] 1", "is beyond the range of whole numbers"},
	    {"expect float Coin 0 ~nan", "\"~nan\" is not a tolerance"},
	    {"expect float Coin 0 ~-1", "\"~-1\" is not a tolerance"},
	    {"expect float Coin nan", "\"nan\" is not a finite number"},
	    {"set float Speed 1e300", "\"1e300\" is beyond the range of numbers"},
	    {"set field Canvas/Title Label.fontSize 1e20",
	     "1e+20 is beyond the range of whole numbers for fontSize"},
	    {"set field Canvas/Title RectTransform.size 1e300,1", "is beyond the range of numbers for size"},
	    {"set field Canvas/Title Label.text " + deep, "lists nest deeper than 64 levels"},
	    {"seed -1", "seed takes a whole number from 0 to 18446744073709551615"},
	    {"seed 18446744073709551616", "seed takes a whole number from 0 to 18446744073709551615"},
	    {"pad stick 0 nan", "\"nan\" is not a finite number"},
	    {"wheel 1e39", "\"1e39\" is beyond the range of numbers"},
	    {"finger up 1 2", "usage: finger up ID [X Y]"},
	    {"load missing.db", "load missing.db: there is no save"},
	};
	for(const auto &[line, says] : bad) {
		SCOPED_TRACE(line.substr(0, 60));
		// The game is started first, so that lines naming an object have a scene to look in.
		EXPECT_EQ(run("start\n" + line + "\nexpect int Day 0\n"), 2);
		EXPECT_NE(out_.find("test.scn:2: "), std::string::npos) << out_.substr(0, 300);
		EXPECT_NE(out_.find(says), std::string::npos) << out_.substr(0, 300);
	}
	// The largest and smallest ints are whole numbers still.
	EXPECT_EQ(run("set int Coin 2147483647\nexpect int Coin 2147483647\nset int Coin -2147483648\n"
	              "expect int Coin -2147483648\n"),
	          0)
	    << out_;
}

TEST_F(ScenarioRunnerTest, UnresolvedTargetsAndUnknownOperationsAreFailedChecks)
{
	// The tap and the call each count as a failed check instead of stopping the run, so the two
	// expectations after them are still evaluated and pass. That gives exit code 1, not 2.
	EXPECT_EQ(
	    run("start\ntap Canvas/Nothing\ncall Canvas/Play LoadScene.Fly\nexpect exists Canvas/Nothing false\n"
	        "expect field LoadScene[load=true] lvlName \"Character\"\n"),
	    1);
	EXPECT_NE(out_.find("test.scn:2: no object \"Canvas/Nothing\""), std::string::npos) << out_;
	EXPECT_NE(out_.find("test.scn:3: "), std::string::npos) << out_;
	EXPECT_EQ(lastLine(), "2 passed, 2 failed");
}

TEST_F(ScenarioRunnerTest, TapFailsWhenThePressWouldGoElsewhere)
{
	EXPECT_EQ(
	    run("start\nset field Canvas/Play Button.interactable false\ntap Canvas/Play\nexpect scene Menu\n"),
	    1);
	// The exit code alone would not show which line failed, so the reason given for the tap is
	// checked too.
	EXPECT_NE(out_.find("not interactable"), std::string::npos) << out_;
}

TEST_F(ScenarioRunnerTest, KillLosesOnlyWhatWasNotWritten)
{
	// Both runs use this file. pause writes Coin 3, then xp 4 is set and lost in the kill, so
	// after the restart xp reads 0. In the second run, roh is kept because quit writes it.
	const fs::path save = dir_ / "save.db";
	EXPECT_EQ(
	    run("start\nset int Coin 3\npause\nset int xp 4\nkill\nstart\nexpect int Coin 3\nexpect int xp 0\n",
	        save),
	    0)
	    << out_;
	// The same save in a later run: everything the orderly quit wrote is there.
	EXPECT_EQ(run("expect int Coin 3\nset int roh 2\nquit\nstart\nexpect int roh 2\n", save), 0) << out_;
}

TEST_F(ScenarioRunnerTest, WorldTargetsArePressedThroughTheSameRouting)
{
	// A content folder of one scene: a rock whose collider sits 2 units above its origin, under a UI
	// cover; a crate with no tap handler in the open.
	const fs::path content = dir_ / "content";
	fs::create_directories(content / "scenes");
	std::ofstream(content / "game.json") << R"({"startScene": "Taps"})";
	// The cover's position (216, 144) is the rock's collider centre (3, 2) times 72, so it lies
	// over the collider. A press at the rock's origin, 144 lower, would miss the cover, which is
	// 100 high, and the expected message would not appear.
	std::ofstream(content / "scenes" / "taps.json") << R"({"name": "Taps", "objects": [
		{"name": "Main Camera", "position": [0, 0, -10], "components": [{"Camera": {"orthoSize": 5}}]},
		{"name": "Rock", "position": [3, 0, 0], "components": [{"CircleCollider": {"offset": [0, 2], "radius": 0.5}}]},
		{"name": "Crate", "position": [-3, 0, 0], "components": [{"BoxCollider": {"isTrigger": true}}]},
		{"name": "Canvas", "components": [{"Canvas": {}}], "children": [
			{"name": "Cover", "components": [{"RectTransform": {"pos": [216, 144], "size": [100, 100]}},
				{"Image": {}}, {"Button": {}}]}]}]})";
	// run() is not used here because it sets the game's real content, while this script needs the
	// folder made above.
	const fs::path file = dir_ / "taps.scn";
	std::ofstream(file) << "scene Taps\ntap Rock\ntap Crate\ndrag Crate 1 0\nhold Crate\n";
	app::ScenarioOptions options;
	options.script = file;
	options.content = content;
	std::ostringstream out;
	EXPECT_EQ(app::runScenario(options, out), 1);
	const std::string text = out.str();
	// The rock is pressed at its collider, where the UI takes the press first.
	EXPECT_NE(text.find("taps.scn:2: tap \"Rock\": the press would go to \"Canvas/Cover\""),
	          std::string::npos)
	    << text;
	// An area without a tap handler swallows nothing, and a world target may be dragged or held.
	for(const char *line : {"taps.scn:3: tap \"Crate\": the press would go to nothing",
	                        "taps.scn:4: drag \"Crate\": the press would go to nothing",
	                        "taps.scn:5: hold \"Crate\": the press would go to nothing"})
		EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

TEST(DamagedSave, ThePlayerIsToldOnTheStartMenu)
{
	const test::TempDir dir("sunfield-damaged");
	const fs::path save = dir / "save.db";
	// 4096 bytes of the letter Z are no SQLite database, and there is no backup beside them, so
	// the game has to begin anew.
	std::ofstream(save, std::ios::binary) << std::string(4096, '\x5a');
	engine::Content content(SUNFIELD_TEST_CONTENT);
	std::vector<engine::LoadError> errors;
	ASSERT_TRUE(content.index(errors));
	engine::ComponentRegistry registry;
	game::registerComponents(registry);
	{
		app::Game game(content, registry, save, 1);
		ASSERT_TRUE(game.ok());
		game.start();
		// A few frames let the notice reach its label before it is read.
		for(int i = 0; i < 3; ++i)
			game.frame(1.0 / 60);
		auto *notice = game.engine().scene()->findComponent<engine::NoticeLabel>();
		ASSERT_NE(notice, nullptr);
		// Nothing is left to say which language the player chose, so both are shown.
		EXPECT_EQ(notice->shown,
		          *content.text("fa", "save_new_game") + "\n" + *content.text("en", "save_new_game"));
	}
	// The damaged bytes were moved aside, not overwritten.
	bool setAside = false;
	// The file moved aside is recognised by its size, as its name is not known here. The save
	// itself is skipped because a new one could happen to be 4096 bytes long too.
	for(const auto &entry : fs::directory_iterator(dir))
		if(entry.path() != save && entry.file_size() == 4096)
			setAside = true;
	EXPECT_TRUE(setAside);
}

} // namespace
