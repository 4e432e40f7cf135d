// The session recorder: a game played through the window's input path, recorded, replays through the
// scenario runner to the same scenes and the same saved store; a cut-off recording still replays.
#include "app/lib/game.h"
#include "app/lib/options.h"
#include "app/lib/recorder.h"
#include "app/lib/scenario.h"
#include "app/lib/scenario_target.h"
#include "app/lib/settings.h"
#include "engine/data/content.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"
#include "game/register_components.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <tuple>

namespace {

namespace fs = std::filesystem;
using platform::PlayerInput;
using Kind = engine::PointerEvent::Kind;

std::string readText(const fs::path &p)
{
	std::ifstream in(p);
	std::stringstream s;
	s << in.rdbuf();
	return s.str();
}

// Every key and value of a save, read as the save tool reads it.
std::vector<std::tuple<std::string, int, std::int32_t, float, std::string>> storeOf(const fs::path &save)
{
	engine::OpenReport report;
	auto store = engine::SaveStore::open(save, report, engine::SaveStore::OpenMode::AsItIs);
	EXPECT_NE(store, nullptr) << save;
	std::vector<std::tuple<std::string, int, std::int32_t, float, std::string>> out;
	if(store)
		for(const auto &e : store->entries())
			out.emplace_back(e.key, static_cast<int>(e.kind), e.i, e.f, e.s);
	return out;
}

PlayerInput pointer(Kind kind, int finger, engine::Vec2 at)
{
	PlayerInput in;
	in.pointer = {kind, finger, at};
	return in;
}

PlayerInput named(PlayerInput::Kind kind, const std::string &name = {}, engine::Vec2 value = {})
{
	PlayerInput in;
	in.kind = kind;
	in.name = name;
	in.value = value;
	return in;
}

class RecorderTest : public ::testing::Test {
protected:
	RecorderTest() : content_(SUNFIELD_TEST_CONTENT), cwd_(fs::current_path())
	{
		std::vector<engine::LoadError> errors;
		EXPECT_TRUE(content_.index(errors));
		game::registerComponents(registry_);
		fs::current_path(dir_); // a replay writes the marked moment's picture in the current folder
	}
	~RecorderTest() override { fs::current_path(cwd_); }

	// Starts a recorded game on `save`, as the window does with --record.
	void begin(const fs::path &recording, const fs::path &save, std::uint64_t seed)
	{
		std::string error;
		recorder_ = std::make_unique<app::Recorder>();
		ASSERT_TRUE(recorder_->open(recording, error)) << error;
		ASSERT_TRUE(recorder_->begin(seed, save, error)) << error;
		game_ = std::make_unique<app::Game>(content_, registry_, save, seed);
		ASSERT_TRUE(game_->ok());
		game_->engine().settings = &settings_;
		game_->start();
		recorder_->attach(game_->engine(), registry_);
	}
	// Hands the inputs to the window's queue, then runs n frames through the recorder.
	void frames(int n, std::vector<PlayerInput> inputs = {})
	{
		waiting_.insert(waiting_.end(), inputs.begin(), inputs.end());
		for(int i = 0; i < n; ++i) {
			recorder_->beforeFrame(waiting_);
			game_->frame(app::kScenarioFrame);
			recorder_->afterFrame();
		}
	}
	void untilScene(const std::string &name)
	{
		for(int i = 0; i < 120 && game_->engine().sceneName() != name; ++i)
			frames(1);
		ASSERT_EQ(game_->engine().sceneName(), name);
		frames(2);
	}
	// A point inside a UI object, `off` pixels from where the runner presses it.
	engine::Vec2 on(const std::string &path, engine::Vec2 off = {})
	{
		auto t = app::scenario::resolveTarget(game_->engine().scene(), registry_, path, false);
		engine::Vec2 at;
		EXPECT_NE(t.object, nullptr) << path;
		if(t.object)
			EXPECT_EQ(app::scenario::pressPoint(game_->engine(), "tap", *t.object, at), "");
		return at + off;
	}
	void end()
	{
		recorder_->end();
		game_->quit();
		game_.reset();
	}
	// Replays a script on a fresh save; the exit code, the output in out_.
	int replay(const fs::path &script, const fs::path &save)
	{
		app::ScenarioOptions options;
		options.script = script;
		options.save = save;
		options.content = SUNFIELD_TEST_CONTENT;
		options.seed = 99; // the recording's own seed line must win over it
		std::ostringstream out;
		const int rc = app::runScenario(options, out);
		out_ = out.str();
		return rc;
	}

	test::TempDir dir_{"sunfield-recorder"};  // recordings and saves of one test
	engine::Content content_;                 // the game's content
	engine::ComponentRegistry registry_;      // its component types
	app::RunSettings settings_;               // the settings a replay plays with
	std::unique_ptr<app::Recorder> recorder_; // what is being tested, one a session
	std::unique_ptr<app::Game> game_;         // the recorded game
	std::deque<PlayerInput> waiting_;         // input the recorder has not taken yet
	std::string out_;                         // the last replay's output
	fs::path cwd_;                            // the folder the test began in
};

TEST_F(RecorderTest, ANewGamePlayedByFingerKeysAndPadReplaysToTheSameStore)
{
	const fs::path save = dir_ / "played.db", rec = dir_ / "session.scn";
	begin(rec, save, 4242);
	frames(20);
	// A click whose press and lift land on one button in one frame is a tap, wherever on the button.
	frames(1, {pointer(Kind::Down, 0, on("Canvas/Play", {7, -3})),
	           pointer(Kind::Up, 0, on("Canvas/Play", {7, -3}))});
	untilScene("Character");
	// A press held over frames is written finger by finger.
	frames(4, {pointer(Kind::Down, 0, on("Canvas/Language/English", {3, 2}))});
	frames(3, {pointer(Kind::Up, 0, on("Canvas/Language/English", {3, 2}))});
	frames(1, {pointer(Kind::Down, 0, on("Canvas/Start")), pointer(Kind::Up, 0, on("Canvas/Start"))});
	untilScene("Map");
	// The joystick dragged by a touch, several moves within one frame, lifted away from its last move.
	const engine::Vec2 stick = on("Canvas/Hud/Joystick");
	frames(2, {pointer(Kind::Down, 1, stick)});
	frames(30, {pointer(Kind::Move, 1, stick + engine::Vec2{20, 0}),
	            pointer(Kind::Move, 1, stick + engine::Vec2{45, -30})});
	frames(5, {pointer(Kind::Up, 1, stick + engine::Vec2{50, -30})});
	// Keys and the gamepad, some of them in one frame.
	frames(25, {named(PlayerInput::Kind::KeyDown, "s"), named(PlayerInput::Kind::KeyDown, "a")});
	frames(10, {named(PlayerInput::Kind::KeyUp, "a")});
	frames(1, {named(PlayerInput::Kind::KeyUp, "s"), named(PlayerInput::Kind::Wheel, {}, {1.5f, 0})});
	frames(20, {named(PlayerInput::Kind::Stick, {}, {0.25f, 0.75f})});
	frames(3, {named(PlayerInput::Kind::Stick), named(PlayerInput::Kind::Mark)});
	const std::string scene(game_->engine().sceneName());
	const engine::Vec3 walked =
	    app::scenario::resolveTarget(game_->engine().scene(), registry_, "PLAYER", false)
	        .object->worldPosition();
	end();

	const std::string text = readText(rec);
	for(const char *line : {"recording\n", "seed 4242\n", "# a new game\n", "tap Canvas/Play\n",
	                        "tap Canvas/Start\n", "# scene Map\n", "key down s\n", "pad stick 0.25 0.75\n",
	                        "wheel 1.5\n", "screenshot session-1-replay.png\n", "print scene\n", "quit\n"})
		EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
	EXPECT_NE(text.find("finger down 0 "), std::string::npos) << text;
	EXPECT_NE(text.find("finger up 1 "), std::string::npos) << text;
	// He walked: the replay must end where he stood, checked by a line put in before the closing quit.
	EXPECT_GT(std::abs(walked.x) + std::abs(walked.y), 0.5f);
	std::ostringstream check;
	check << "expect position PLAYER " << std::setprecision(9) << walked.x << "," << walked.y
	      << " ~0.00001\n";
	ASSERT_EQ(text.substr(text.size() - 5), "quit\n");
	std::ofstream(rec, std::ios::trunc) << text.substr(0, text.size() - 5) << check.str() << "quit\n";

	const fs::path again = dir_ / "replayed.db";
	EXPECT_EQ(replay(rec, again), 0) << out_;
	EXPECT_NE(out_.find("scene " + scene), std::string::npos) << out_;
	EXPECT_NE(out_.find(" 0 failed"), std::string::npos) << out_;
	EXPECT_TRUE(fs::exists(dir_ / "session-1-replay.png"));
	EXPECT_EQ(storeOf(again), storeOf(save));

	// A second session on that save starts from a copy of it, which its own play does not change.
	const fs::path second = dir_ / "second.scn";
	const auto before = storeOf(save);
	begin(second, save, 7);
	frames(10);
	frames(1, {pointer(Kind::Down, 0, on("Canvas/Play")), pointer(Kind::Up, 0, on("Canvas/Play"))});
	untilScene("Map");
	frames(40, {named(PlayerInput::Kind::KeyDown, "d")});
	frames(2, {named(PlayerInput::Kind::KeyUp, "d")});
	end();
	EXPECT_NE(readText(second).find("load second-start.db"), std::string::npos) << readText(second);
	EXPECT_EQ(storeOf(dir_ / "second-start.db"), before);
	const fs::path third = dir_ / "third.db";
	EXPECT_EQ(replay(second, third), 0) << out_;
	EXPECT_EQ(storeOf(third), storeOf(save));
}

TEST_F(RecorderTest, ARecordingCutOffMidLineReplaysToItsLastWholeLine)
{
	const fs::path save = dir_ / "played.db", rec = dir_ / "cut.scn";
	begin(rec, save, 3);
	frames(10);
	frames(1, {pointer(Kind::Down, 0, on("Canvas/Play")), pointer(Kind::Up, 0, on("Canvas/Play"))});
	untilScene("Character");
	frames(30);
	end();
	// The game died while writing the tap line: "tap Canvas/Pl".
	std::string text = readText(rec);
	const std::size_t tap = text.find("tap Canvas/Play");
	ASSERT_NE(tap, std::string::npos);
	std::ofstream(rec, std::ios::trunc) << text.substr(0, tap + 11);
	EXPECT_EQ(replay(rec, dir_ / "a.db"), 0) << out_;
	EXPECT_NE(out_.find("the last line is cut off: it is left out"), std::string::npos) << out_;

	// A script that is not a recording keeps its last line, read and checked as any other.
	std::ofstream(dir_ / "plain.scn") << "expect int Day 0\nframes 1 2";
	EXPECT_EQ(replay(dir_ / "plain.scn", dir_ / "b.db"), 2) << out_;
	EXPECT_NE(out_.find("plain.scn:2: usage: frames N"), std::string::npos) << out_;
}

TEST(RecordOption, RefusedWithAScenarioOrAnUnwritablePathBeforeTheGameStarts)
{
	const test::TempDir dir("sunfield-record-option");
	const std::string folder = dir.path().string(), script = dir.write("a.scn", "quit\n").string();
	const std::pair<std::vector<std::string>, std::string> cases[] = {
	    {{"--record", folder + "/x.scn", "--scenario", script}, "--record and --scenario cannot go together"},
	    {{"--scenario", script, "--record", folder + "/x.scn"}, "--record and --scenario cannot go together"},
	    {{"--record", folder}, "it is a folder"},
	    {{"--record", folder + "/no/such/folder/x.scn"}, "it cannot be written"},
	};
	for(const auto &[args, message] : cases) {
		std::vector<std::string> words = {"sunfield"};
		words.insert(words.end(), args.begin(), args.end());
		words.push_back("--save");
		words.push_back(folder + "/save.db");
		std::vector<char *> argv;
		for(std::string &w : words)
			argv.push_back(w.data());
		::testing::internal::CaptureStderr();
		const int rc = app::runMain(static_cast<int>(argv.size()), argv.data());
		const std::string err = ::testing::internal::GetCapturedStderr();
		EXPECT_EQ(rc, 2) << args[0];
		EXPECT_NE(err.find(message), std::string::npos) << err;
		EXPECT_FALSE(fs::exists(folder + "/save.db")) << "the game started";
		EXPECT_FALSE(fs::exists(folder + "/x.scn"));
	}
}

} // namespace
