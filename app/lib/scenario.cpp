/*
 * Plays a script against a headless game, one line at a time: a line is split into words, its
 * first word is looked up in a table, and the handler found there acts on the running game. The
 * game is launched when a command needs it and can go away under quit, kill, load or its own exit
 * button, so what must outlive a launch is kept in the runner. Time advances in the frame helper,
 * which several input commands call once to let the game see them. A failed check is counted and
 * the script goes on, while a malformed line ends the run at once. The exit code is 0 when nothing
 * failed, 1 after failures and 2 when the script or content cannot be used.
 */
#include "app/lib/scenario.h"

#include "app/lib/game.h"
#include "app/lib/scenario_parse.h"
#include "app/lib/scenario_target.h"
#include "app/lib/settings.h"
#include "engine/data/content.h"
#include "engine/data/load_error.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui.h"
#include "game/ads/ads.h"
#include "game/ads/stand_in_network.h"
#include "game/register_components.h"
#include "platform/headless/screenshot.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <ostream>
#include <span>

namespace app {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Value;
using namespace app::scenario;

namespace {

// Bounds the wait for a scene so that one that never opens fails the script instead of hanging it.
// At the 60 frames a second cmdWait counts with, it is ten seconds.
constexpr int kMaxLoadFrames = 600;

// Word i as a float; a number beyond float's range is malformed (it would be saved as an infinity).
float floatNumber(const Line &line, std::size_t i)
{
	// Written as a negated comparison so that a NaN, which compares false with everything, is
	// refused too.
	const double v = line.number(i);
	if(!(std::fabs(v) <= std::numeric_limits<float>::max()))
		throw Malformed{"\"" + line.word(i) + "\" is beyond the range of numbers"};
	return static_cast<float>(v);
}

// A number no field of f's kind can hold (beyond int for a whole number, beyond float for the others) is
// malformed: it is the script's mistake whatever the scene.
void requireFits(const engine::FieldInfo &f, const Value &v)
{
	using engine::FieldType;
	// A list is checked element by element against the same field, so 1,1e50 for a Vec2 is refused
	// for its second number.
	for(const Value &e : v.list)
		requireFits(f, e);
	// Texts, booleans and the like have no range; whether the field takes them is left to its own
	// setter.
	if(!v.isNumber())
		return;
	// The value is held as a double, so 3000000000 arrives intact and can be compared with the
	// limits of int before anything narrows it.
	if(f.type == FieldType::Int &&
	   (v.num < std::numeric_limits<int>::min() || v.num > std::numeric_limits<int>::max()))
		throw Malformed{v.toString() + " is beyond the range of whole numbers for " + f.name};
	const bool floats = f.type == FieldType::Float || f.type == FieldType::Vec2 ||
	                    f.type == FieldType::Vec3 || f.type == FieldType::Color;
	if(floats && !(std::fabs(v.num) <= std::numeric_limits<float>::max()))
		throw Malformed{v.toString() + " is beyond the range of numbers for " + f.name};
}

// Holds one run of one script. game_ can become null during any call that runs frames, since the
// game may ask to quit, so code that goes on using the game afterwards must test it again.
class Runner {
public:
	Runner(const ScenarioOptions &options, std::ostream &out)
	    : options_(options), out_(out), content_(options.content), seed_(options.seed)
	{
		// The component types must be registered before the first launch, because each Game is
		// built on this registry.
		game::registerComponents(registry_);
	}

	~Runner()
	{
		// The game goes first for two reasons: its save may lie in the folder removed below, and
		// its engine points at settings_, which is declared later and would otherwise be destroyed
		// before it.
		game_.reset();
		if(!tempDir_.empty()) {
			// The error code form keeps a failed removal from throwing out of a destructor.
			std::error_code ec;
			fs::remove_all(tempDir_, ec);
		}
	}

	int run();

private:
	// A command or an expectation: its first word and what runs it.
	struct Command {
		const char *name;                  // the word that names it
		void (Runner::*run)(const Line &); // runs one line of it
	};
	static const Command kCommands[];     // every command, in the order the did-you-mean lists them
	static const Command kExpectations[]; // every `expect WHAT`, likewise

	void execute(const Line &line);
	static const Command *lookUp(std::span<const Command> table, const std::string &name);
	static std::vector<std::string> names(std::span<const Command> table);

	// Reports and counts but does not stop: the caller must return by itself, and the script goes
	// on with its next line.
	void fail(const std::string &message)
	{
		out_ << file_ << ":" << line_ << ": " << message << "\n";
		++failed_;
	}
	// The message pieces are built by the caller even when the check passes, so they must be valid
	// in both cases.
	void check(bool ok, const std::string &expected, const std::string &got)
	{
		if(ok)
			++passed_;
		else
			fail("expected " + expected + ", got " + got);
	}
	// Prints with the script position like fail, but leaves both counters alone, so it cannot
	// change the exit code.
	void note(const std::string &message) { out_ << file_ << ":" << line_ << ": " << message << "\n"; }

	bool ensureGame();
	void closeGame(bool orderly);
	void frames(int n);
	// Null without a game. Handlers that dereference it have called ensureGame first.
	engine::Engine *engine() { return game_ ? &game_->engine() : nullptr; }
	engine::Scene *scene() { return game_ ? game_->engine().scene() : nullptr; }

	// Resolves a TARGET word, launching the game first; a failure is reported unless includeInactive.
	Target target(const Token &t, bool includeInactive);
	// The TARGET and FIELD of a line, resolved; a failure is reported and leaves the field null.
	FieldRef targetField(const Line &line, std::size_t targetWord);
	// Hides the function of the same name in the scenario namespace, so the body has to qualify
	// its call to that one.
	bool pressPoint(const std::string &command, const Target &t, engine::Vec2 &screen);
	void pointer(engine::PointerEvent::Kind kind, int finger, engine::Vec2 screen);

	// Launching
	void cmdStart(const Line &line);
	void cmdScene(const Line &line);
	void cmdClose(const Line &line);
	void cmdBackground(const Line &line);
	void cmdRecording(const Line &line);
	void cmdSeed(const Line &line);
	void cmdLoad(const Line &line);
	// Time
	void cmdFrames(const Line &line);
	void cmdWait(const Line &line);
	void cmdTimescale(const Line &line);
	// Input
	void cmdPress(const Line &line);
	void cmdRelease(const Line &line);
	void cmdDrag(const Line &line);
	void cmdFinger(const Line &line);
	void cmdKey(const Line &line);
	void cmdPad(const Line &line);
	void cmdWheel(const Line &line);
	// Calling and setting
	void cmdCall(const Line &line);
	void cmdSet(const Line &line);
	// Checks
	void cmdExpect(const Line &line);
	void expectStored(const Line &line);
	void expectField(const Line &line);
	void expectPosition(const Line &line);
	void expectScene(const Line &line);
	void expectLoads(const Line &line);
	void expectPresence(const Line &line);
	void expectCount(const Line &line);
	void expectText(const Line &line);
	void expectSound(const Line &line);
	// The stand-in ad network
	void cmdAds(const Line &line);
	void applyAdSupply();
	// Printing
	void cmdPrint(const Line &line);
	void cmdScreenshot(const Line &line);

	// Kept as a reference: the options must outlive the runner.
	const ScenarioOptions &options_;
	std::ostream &out_;
	engine::Content content_;
	engine::ComponentRegistry registry_;
	// Null before the first launch, after a failed one and after every close.
	std::unique_ptr<Game> game_;
	// Stays the same across launches, so a relaunched game finds what the previous one saved.
	fs::path save_;
	// Set only when the runner made the folder itself. A save named in the options leaves it
	// empty, and the destructor then removes nothing.
	fs::path tempDir_;
	std::string file_;
	int line_ = 0;
	int passed_ = 0;
	int failed_ = 0;
	int loadsBefore_ = 0;                    // loads of earlier launches
	// The key is the target word as the script wrote it, so release must spell it as hold or drag
	// did.
	std::map<std::string, int> heldFingers_; // target -> finger of a hold or drag
	// Lets a finger be lifted where it last was when the script gives no position.
	std::map<int, engine::Vec2> fingerAt_;   // finger -> last screen position
	// The script picks its own numbers in `finger` lines; starting at 100 keeps the two apart as
	// long as the script stays below that.
	int nextFinger_ = 100;                   // fingers the runner hands out
	game::StandInAdNetwork::Supply adSupply_ = game::StandInAdNetwork::Supply::Ads; // held over launches
	std::string adError_;                                                           // its error message
	std::uint64_t seed_;     // the seed each launch starts the generator from
	// The engine is given a pointer to this, not a copy, so a change made in one launch is there
	// in the next.
	RunSettings settings_;   // the player's settings, kept across launches
	bool recording_ = false; // the script is a recorded session
};

// Words that differ in a detail share a handler, which reads the first word again to tell them
// apart: tap and hold both reach cmdPress, quit and kill both reach cmdClose.
const Runner::Command Runner::kCommands[] = {
    {"start", &Runner::cmdStart},
    {"scene", &Runner::cmdScene},
    {"quit", &Runner::cmdClose},
    {"kill", &Runner::cmdClose},
    {"pause", &Runner::cmdBackground},
    {"resume", &Runner::cmdBackground},
    {"recording", &Runner::cmdRecording},
    {"seed", &Runner::cmdSeed},
    {"load", &Runner::cmdLoad},
    {"frames", &Runner::cmdFrames},
    {"wait", &Runner::cmdWait},
    {"timescale", &Runner::cmdTimescale},
    {"tap", &Runner::cmdPress},
    {"hold", &Runner::cmdPress},
    {"release", &Runner::cmdRelease},
    {"drag", &Runner::cmdDrag},
    {"finger", &Runner::cmdFinger},
    {"key", &Runner::cmdKey},
    {"pad", &Runner::cmdPad},
    {"wheel", &Runner::cmdWheel},
    {"call", &Runner::cmdCall},
    {"set", &Runner::cmdSet},
    {"expect", &Runner::cmdExpect},
    {"ads", &Runner::cmdAds},
    {"print", &Runner::cmdPrint},
    {"screenshot", &Runner::cmdScreenshot},
};

// Looked up by the second word of an expect line. The stored values share one handler, as do
// active and exists, and each reads that word again.
const Runner::Command Runner::kExpectations[] = {
    {"int", &Runner::expectStored},        {"float", &Runner::expectStored},
    {"string", &Runner::expectStored},     {"field", &Runner::expectField},
    {"position", &Runner::expectPosition}, {"scene", &Runner::expectScene},
    {"loads", &Runner::expectLoads},       {"active", &Runner::expectPresence},
    {"exists", &Runner::expectPresence},   {"count", &Runner::expectCount},
    {"text", &Runner::expectText},         {"sound", &Runner::expectSound},
};

// The match is exact, case included. Null means the name is unknown, and the caller then builds
// its suggestion from names().
const Runner::Command *Runner::lookUp(std::span<const Command> table, const std::string &name)
{
	for(const Command &c : table)
		if(name == c.name)
			return &c;
	return nullptr;
}

std::vector<std::string> Runner::names(std::span<const Command> table)
{
	std::vector<std::string> out;
	for(const Command &c : table)
		out.emplace_back(c.name);
	return out;
}

// May be called before every use: a running game is kept as it is. False means the failure has
// been reported, so callers just return.
bool Runner::ensureGame()
{
	if(game_)
		return true;
	game_ = std::make_unique<Game>(content_, registry_, save_, seed_);
	// A game that failed to start is dropped again, so that a non-null game_ always means a usable
	// one and the next command tries a new launch.
	if(!game_->ok()) {
		fail("cannot launch the game: " + game_->error());
		game_.reset();
		return false;
	}
	// A new game knows nothing of earlier lines, so the settings and the ad supply are handed over
	// on each launch.
	game_->engine().settings = &settings_;
	applyAdSupply();
	return true;
}

void Runner::closeGame(bool orderly)
{
	if(!game_)
		return;
	// The engine's count disappears with the game, so it is added up first; expectLoads can then
	// count over relaunches.
	loadsBefore_ += game_->engine().loadsCompleted();
	if(orderly)
		game_->quit();
	else
		game_->kill();
	game_.reset();
	// Presses belong to the game that received them. A release after a relaunch therefore reports
	// that the target is not held.
	heldFingers_.clear();
	fingerAt_.clear();
}

void Runner::frames(int n)
{
	// The condition looks at game_ on each round, because closing the game inside the loop leaves
	// nothing to run the remaining frames on.
	for(int i = 0; i < n && game_; ++i) {
		game_->frame(kScenarioFrame);
		if(game_->engine().quitRequested())
			closeGame(true); // the exit button closes the game in order
	}
}

Target Runner::target(const Token &t, bool includeInactive)
{
	if(!ensureGame())
		return Target{};
	Target r = resolveTarget(scene(), registry_, t.text, includeInactive);
	// With inactive objects included, the caller wants to judge absence itself, as `expect exists
	// X false` does, so the error is returned and not counted.
	if(!r.object && !r.error.empty() && !includeInactive)
		fail(r.error);
	return r;
}

FieldRef Runner::targetField(const Line &line, std::size_t targetWord)
{
	// Both ways to fail, no object and no field, are reported in here. Callers only test the field
	// and return.
	Target t = target(line.tokens[targetWord], false);
	if(!t.object)
		return {};
	FieldRef f = findField(registry_, t, line.word(targetWord + 1));
	if(!f.field)
		fail(f.error);
	return f;
}

bool Runner::pressPoint(const std::string &command, const Target &t, engine::Vec2 &screen)
{
	// An empty text means success and `screen` is filled; otherwise the text is the reason and the
	// caller gives up its press.
	const std::string why = scenario::pressPoint(*engine(), command, *t.object, screen);
	if(!why.empty())
		fail(why);
	return why.empty();
}

void Runner::pointer(engine::PointerEvent::Kind kind, int finger, engine::Vec2 screen)
{
	// This only queues the event; the callers run a frame afterwards. The position is stored even
	// for an Up, so after lifting a finger they erase its entry.
	engine()->queuePointer({kind, finger, screen});
	fingerAt_[finger] = screen;
}

int Runner::run()
{
	file_ = options_.script.string();
	std::ifstream in(options_.script);
	// An unreadable script gives 2, the same code as faulty content or a malformed line, so that 1
	// is left for failed checks.
	if(!in) {
		out_ << file_ << ": cannot read the scenario\n";
		return 2;
	}
	std::vector<engine::LoadError> errors;
	if(!content_.index(errors)) {
		for(const auto &e : errors)
			out_ << e.toString() << "\n";
		out_ << file_ << ": the content has errors\n";
		return 2;
	}
	if(options_.save.empty()) {
		// mkdtemp writes the name it chose over the X characters, so this must be an array the
		// program may change and not a pointer to a literal.
		char pattern[] = "/tmp/sunfield-scenario-XXXXXX";
		if(const char *dir = ::mkdtemp(pattern))
			tempDir_ = dir;
		save_ = tempDir_ / "save.db";
	} else {
		save_ = options_.save;
	}
	// Launches before the first line so that a broken start is reported even for a script without
	// commands. The result is not needed: the failure is counted, and later commands try again.
	ensureGame();
	Line line;
	while(std::getline(in, line.text)) {
		++line_;
		// In a recording, a last line without its line end is one the game died writing: it is left out.
		if(recording_ && in.eof()) {
			note("the last line is cut off: it is left out");
			break;
		}
		// Malformed can come from the tokenizer or from deep inside a handler. It ends the run
		// with 2 and without the totals, since later lines would run on a state the script did not
		// mean.
		try {
			line.tokens = tokenize(line.text);
			if(!line.tokens.empty())
				execute(line);
		} catch(const Malformed &m) {
			out_ << file_ << ":" << line_ << ": " << m.message << "\n";
			return 2;
		}
	}
	// Closes in order even when the script does not say quit; the totals are printed after that.
	closeGame(true);
	out_ << passed_ << " passed, " << failed_ << " failed\n";
	return failed_ == 0 ? 0 : 1;
}

void Runner::execute(const Line &line)
{
	// The word names the handler; counting and reading the rest of the line is left to the handler
	// itself.
	const std::string &cmd = line.word(0);
	const Command *c = lookUp(kCommands, cmd);
	if(!c)
		throw Malformed{"unknown command \"" + cmd + "\"" + engine::didYouMean(cmd, names(kCommands))};
	(this->*c->run)(line);
}

// Launching ------------------------------------------------------------------------------------------

void Runner::cmdStart(const Line &line)
{
	line.exactly(1, "start");
	if(!ensureGame())
		return;
	// Starting only sets the game going. The loop below then runs single frames until the start
	// menu is the open scene.
	game_->start();
	for(int i = 0; i < kMaxLoadFrames && game_; ++i) {
		frames(1);
		// Both names are lowered, so a difference in case between the content and the open scene
		// does not count.
		if(scene() && lower(std::string(engine()->sceneName())) == lower(content_.startScene())) {
			frames(1); // the scene's first frame: its components have begun
			return;
		}
	}
	// Reached when the frames run out and also when the game closed itself on the way.
	fail("start: the start menu \"" + content_.startScene() + "\" did not open");
}

void Runner::cmdScene(const Line &line)
{
	line.exactly(2, "scene NAME");
	if(!ensureGame())
		return;
	auto ticket = engine()->loadSceneAsync(line.word(1));
	// Four things end the wait: the load finished, it failed, the game closed, or the frame limit
	// was reached. Only the first counts as success below.
	for(int i = 0; i < kMaxLoadFrames && game_ && !ticket->done && !ticket->failed; ++i)
		frames(1);
	if(!ticket->done)
		fail("scene " + line.word(1) + ": it did not load");
	else
		frames(1); // the scene's first frame: its components have begun
}

void Runner::cmdClose(const Line &line)
{
	// Does not launch a game: quit or kill without one does nothing. A quit takes the orderly way
	// out and a kill the abrupt one.
	const bool quit = line.word(0) == "quit";
	line.exactly(1, quit ? "quit" : "kill");
	closeGame(quit);
}

void Runner::cmdBackground(const Line &line)
{
	const bool pause = line.word(0) == "pause";
	line.exactly(1, pause ? "pause" : "resume");
	if(!ensureGame())
		return;
	if(pause)
		game_->pause();
	else
		game_->resume();
}

void Runner::cmdRecording(const Line &line)
{
	// Takes effect from this line on and matters to run() alone, which then leaves out an
	// unfinished last line.
	line.exactly(1, "recording");
	recording_ = true;
}

void Runner::cmdSeed(const Line &line)
{
	line.exactly(2, "seed N");
	const std::string &w = line.word(1);
	char *end = nullptr;
	errno = 0;
	// strtoull would skip blanks and accept "-1" as a huge number, so the text must consist of
	// digits alone. The empty text needs its own test, as it holds no wrong character either.
	const unsigned long long n = std::strtoull(w.c_str(), &end, 10);
	if(w.empty() || w.find_first_not_of("0123456789") != std::string::npos || *end || errno == ERANGE)
		throw Malformed{"seed takes a whole number from 0 to " +
		                std::to_string(std::numeric_limits<std::uint64_t>::max())};
	// Kept for later launches, while a game already running has its generator reseeded at once, so
	// the line works in either place.
	seed_ = n;
	if(game_)
		engine()->rng().seed(seed_);
}

void Runner::cmdLoad(const Line &line)
{
	line.exactly(2, "load SAVE");
	// The save travels with its script, so a relative name is taken from the script's folder.
	fs::path from = line.word(1);
	if(from.is_relative())
		from = options_.script.parent_path() / from;
	// The game must let go of its save before the file is replaced; anything it writes while
	// closing is then overwritten by the copy. The next command that needs the game launches it on
	// the loaded save.
	closeGame(true);
	std::string error;
	if(!copySave(from, save_, error))
		throw Malformed{"load " + line.word(1) + ": " + error};
}

// Time -----------------------------------------------------------------------------------------------

void Runner::cmdFrames(const Line &line)
{
	line.exactly(2, "frames N");
	const int n = line.wholeNumber(1);
	// Tested before the launch, so a malformed line does not start a game first.
	if(n < 0)
		throw Malformed{"frames takes a count of 0 or more"};
	if(ensureGame())
		frames(n);
}

void Runner::cmdWait(const Line &line)
{
	line.exactly(2, "wait SECONDS");
	const double s = line.number(1);
	// Frames are counted in an int.
	constexpr double kMaxSeconds = std::numeric_limits<int>::max() / 60;
	// The limit is an integer division, 2147483647 / 60 = 35791394, and 35791394 * 60 = 2147483640
	// still fits an int.
	if(s < 0 || s > kMaxSeconds)
		throw Malformed{"wait takes seconds from 0 to " + std::to_string(static_cast<int>(kMaxSeconds))};
	// Rounded to the nearest frame: 0.5 seconds gives 30 frames and 0.01 gives 1, as 0.6 rounds
	// up.
	if(ensureGame())
		frames(static_cast<int>(std::llround(s * 60)));
}

void Runner::cmdTimescale(const Line &line)
{
	line.exactly(2, "timescale X");
	const double x = line.number(1);
	if(x > engine::kMaxTimeScale)
		throw Malformed{"timescale takes at most " + Value::ofFloat(engine::kMaxTimeScale).toString()};
	if(ensureGame())
		engine()->setTimeScale(static_cast<float>(x));
}

// Input ----------------------------------------------------------------------------------------------

void Runner::cmdPress(const Line &line)
{
	const std::string &cmd = line.word(0);
	const bool tap = cmd == "tap";
	line.exactly(2, tap ? "tap TARGET" : "hold TARGET");
	// The press point is worked out now, from where the target is at this moment. If it moves
	// later, the finger stays where it was put.
	Target t = target(line.tokens[1], false);
	engine::Vec2 at;
	if(!t.object || !pressPoint(cmd, t, at))
		return;
	// Each press gets a new finger, so several targets can be held at the same time.
	const int finger = nextFinger_++;
	// A tap queues Down and Up together, before the same frame, and forgets the finger. A hold
	// leaves out the Up and files the finger under its target for a later release.
	if(tap) {
		pointer(engine::PointerEvent::Kind::Down, finger, at);
		pointer(engine::PointerEvent::Kind::Up, finger, at);
		fingerAt_.erase(finger);
	} else {
		heldFingers_[line.word(1)] = finger;
		pointer(engine::PointerEvent::Kind::Down, finger, at);
	}
	frames(1);
}

void Runner::cmdDrag(const Line &line)
{
	line.exactly(4, "drag TARGET DX DY");
	// The distances are read before the target is looked up, so a malformed number ends the run
	// even when the target is missing.
	const double dx = floatNumber(line, 2), dy = floatNumber(line, 3);
	Target t = target(line.tokens[1], false);
	engine::Vec2 at;
	if(!t.object || !pressPoint("drag", t, at))
		return;
	// A UI area is dragged by its own size; a world object by world units through the main camera.
	const engine::Vec2 screenSize = engine()->screenSize;
	engine::Rect r;
	engine::Vec2 centre, to;
	// k turns design units into pixels. With k = 2, an area 200 wide and DX 0.5, the finger moves
	// 200 pixels right. DY is subtracted because a positive one means up, while screen y grows
	// downwards.
	if(uiPoint(*t.object, screenSize, centre, &r)) {
		const float k = screenSize.y / engine::ui::kDesignHeight;
		to = {at.x + static_cast<float>(dx) * r.w * k, at.y - static_cast<float>(dy) * r.h * k};
	} else {
		// The start point is taken into the world, moved there and projected back, so the distance
		// on screen follows the camera.
		const engine::Camera *cam = engine::ui::mainCamera(*scene());
		const engine::Vec2 from = cam->screenToWorld(at, screenSize);
		to = cam->worldToScreen(from + engine::Vec2{static_cast<float>(dx), static_cast<float>(dy)},
		                        screenSize);
	}
	const int finger = nextFinger_++;
	// The finger stays down after the drag, so the script must release the target to drop it.
	heldFingers_[line.word(1)] = finger;
	pointer(engine::PointerEvent::Kind::Down, finger, at);
	// Down and Move get a frame each, so the game sees the press at the start point before the
	// movement. That first frame may also close the game, hence the test that follows.
	frames(1);
	if(!game_)
		return;
	pointer(engine::PointerEvent::Kind::Move, finger, to);
	frames(1);
}

void Runner::cmdRelease(const Line &line)
{
	line.exactly(2, "release TARGET");
	// Looked up before a launch, since a game that is not running cannot hold anything.
	auto it = heldFingers_.find(line.word(1));
	if(it == heldFingers_.end()) {
		fail("release " + line.word(1) + ": it is not held");
		return;
	}
	// Copied out before the erase, which makes the iterator invalid.
	const int finger = it->second;
	heldFingers_.erase(it);
	if(!ensureGame())
		return;
	pointer(engine::PointerEvent::Kind::Up, finger, fingerAt_[finger]);
	fingerAt_.erase(finger);
	frames(1);
}

void Runner::cmdFinger(const Line &line)
{
	line.atLeast(3, "finger down|move|up ID [X Y]");
	const std::string &what = line.word(1);
	// The number is the script's own and is not entered in heldFingers_, so `release` does not
	// know this finger; it is lifted with `finger up`.
	const int id = line.wholeNumber(2);
	if(!ensureGame())
		return;
	if(what == "down" || what == "move") {
		line.exactly(5, "finger down|move ID X Y");
		const engine::Vec2 at{floatNumber(line, 3), floatNumber(line, 4)};
		pointer(what == "down" ? engine::PointerEvent::Kind::Down : engine::PointerEvent::Kind::Move, id, at);
	} else if(what == "up") {
		// Lifted where it last was, or where the line says (a recorded finger lifted elsewhere).
		if(line.size() != 3)
			line.exactly(5, "finger up ID [X Y]");
		const engine::Vec2 at =
		    line.size() == 5 ? engine::Vec2{floatNumber(line, 3), floatNumber(line, 4)} : fingerAt_[id];
		pointer(engine::PointerEvent::Kind::Up, id, at);
		fingerAt_.erase(id);
	} else {
		throw Malformed{"usage: finger down|move|up ID [X Y]"};
	}
	// One frame per line, so a recorded movement plays back as a series of separate steps.
	frames(1);
}

void Runner::cmdKey(const Line &line)
{
	line.exactly(3, "key down|up KEY");
	if(line.word(1) != "down" && line.word(1) != "up")
		throw Malformed{"usage: key down|up KEY"};
	if(!ensureGame())
		return;
	// No frame runs here, unlike with touches. Several keys can go down together, and the script
	// needs a later line that runs frames for the game to act on them.
	if(line.word(1) == "down")
		engine()->input.keyDown(line.word(2));
	else
		engine()->input.keyUp(line.word(2));
}

void Runner::cmdPad(const Line &line)
{
	static const char *const usage = "pad down|up BUTTON | pad stick X Y";
	line.atLeast(3, usage);
	const std::string &what = line.word(1);
	// The stick is handled first because it takes four words and the buttons three.
	if(what == "stick") {
		line.exactly(4, "pad stick X Y");
		const engine::Vec2 at{floatNumber(line, 2), floatNumber(line, 3)};
		// The range is checked before the launch; a stick position outside it is a mistake in the
		// script and not a failed check.
		if(at.x < -1 || at.x > 1 || at.y < -1 || at.y > 1)
			throw Malformed{"pad stick takes each axis from -1 to 1"};
		if(ensureGame())
			engine()->input.gamepadStick = at;
		return;
	}
	if(what != "down" && what != "up")
		throw Malformed{std::string("usage: ") + usage};
	line.exactly(3, "pad down|up BUTTON");
	if(!ensureGame())
		return;
	if(what == "down")
		engine()->input.buttonDown(line.word(2));
	else
		engine()->input.buttonUp(line.word(2));
}

void Runner::cmdWheel(const Line &line)
{
	line.exactly(2, "wheel STEPS");
	const float steps = floatNumber(line, 1);
	// Adds to the amount already waiting, so two wheel lines before a frame work as one larger
	// turn.
	if(ensureGame())
		engine()->input.wheel += steps * engine::kWheelPixels;
}

// Calling and setting --------------------------------------------------------------------------------

void Runner::cmdCall(const Line &line)
{
	line.atLeast(3, "call TARGET OPERATION [ARG...]");
	std::vector<Value> args;
	// A quoted word stays text, so "5" in quotes reaches the operation as a string while a bare 5
	// goes through parseValue.
	for(std::size_t i = 3; i < line.size(); ++i)
		args.push_back(line.tokens[i].quoted ? Value::ofString(line.word(i)) : parseValue(line.word(i)));
	Target t = target(line.tokens[1], false);
	if(!t.object)
		return;
	std::string opName = line.word(2);
	// A target may already name a component type. A null type leaves the search open to all
	// components of the object.
	const engine::ComponentType *type = t.type;
	// "Type.operation" is split at the first dot, and the type written there replaces the one from
	// the target.
	if(std::size_t dot = opName.find('.'); dot != std::string::npos) {
		type = registry_.find(opName.substr(0, dot));
		if(!type) {
			fail("call: no component type \"" + opName.substr(0, dot) + "\"" +
			     engine::didYouMean(opName.substr(0, dot), registry_.names()));
			return;
		}
		opName = opName.substr(dot + 1);
	}
	engine::Component *component = nullptr;
	const engine::OperationInfo *op = nullptr;
	// Takes the first live component that fits the type and has the operation. When two would do,
	// naming the type picks between them.
	for(const auto &c : t.object->components()) {
		if(c->destroyed() || (type && !type->isA(*c)))
			continue;
		if((op = c->type().operation(opName))) {
			component = c.get();
			break;
		}
	}
	if(!op) {
		fail("call: \"" + t.object->path() + "\" has no operation \"" + line.word(2) + "\"");
		return;
	}
	// Checked before the call so that a wrong count or kind of argument fails the line without
	// running the operation.
	if(std::string err = engine::checkArguments(*op, args); !err.empty()) {
		fail("call: " + err);
		return;
	}
	op->invoke(*component, args);
}

void Runner::cmdSet(const Line &line)
{
	line.atLeast(4, "set int|float|string KEY VALUE | set field TARGET FIELD VALUE");
	const std::string &kind = line.word(1);
	if(!ensureGame())
		return;
	if(kind == "field") {
		line.atLeast(5, "set field TARGET FIELD VALUE");
		// Parsed before the target is resolved, so a malformed value ends the run whether or not
		// the object exists.
		const Value v = line.value(4, nullptr);
		FieldRef f = targetField(line, 2);
		if(!f.field)
			return;
		requireFits(*f.field, v);
		Value whole = v;
		// An index means one element of a list field. Since fields are set whole, the list is
		// read, the element replaced and the list written back: 9 at index 1 of 1,2,3 gives 1,9,3.
		if(f.index >= 0) {
			whole = f.field->get(*f.component);
			if(whole.kind != Value::Kind::List || f.index >= static_cast<int>(whole.list.size())) {
				fail("set field: " + line.word(3) + " has no such element");
				return;
			}
			whole.list[f.index] = v;
		}
		engine::SetContext ctx{scene(), nullptr, &content_, &f.component->object()};
		// The setter answers with a text when it refuses the value; an empty one means the field
		// was set.
		if(std::string err = f.field->set(*f.component, whole, ctx); !err.empty())
			fail("set field " + line.word(3) + ": " + err);
		return;
	}
	line.exactly(4, "set int|float|string KEY VALUE");
	const std::string &key = line.word(2);
	// These go straight into the running game's store, under the key as written.
	if(kind == "int")
		game_->store().setInt(key, line.wholeNumber(3));
	else if(kind == "float")
		game_->store().setFloat(key, floatNumber(line, 3));
	else if(kind == "string")
		game_->store().setString(key, line.word(3));
	else
		throw Malformed{"usage: set int|float|string KEY VALUE"};
}

// Checks ---------------------------------------------------------------------------------------------

void Runner::cmdExpect(const Line &line)
{
	line.atLeast(3, "expect WHAT ...");
	// Launched here for all expectations, so their handlers can use the game and the store without
	// asking again.
	if(!ensureGame())
		return;
	const std::string &what = line.word(1);
	const Command *c = lookUp(kExpectations, what);
	if(!c)
		throw Malformed{"unknown expectation \"" + what + "\"" +
		                engine::didYouMean(what, names(kExpectations))};
	(this->*c->run)(line);
}

void Runner::expectStored(const Line &line)
{
	line.atLeast(4, "expect int|float|string KEY VALUE");
	engine::SaveStore &store = game_->store();
	const std::string &what = line.word(1);
	const std::string &key = line.word(2);
	if(what == "int") {
		line.exactly(4, "expect int KEY VALUE");
		const int want = line.wholeNumber(3);
		const int got = store.getInt(key);
		check(got == want, "\"" + key + "\" = " + std::to_string(want), std::to_string(got));
	} else if(what == "float") {
		// The default tolerance holds unless the line gives its own. Some is needed because a
		// stored 0.1 comes back as about 0.1000000015, which is not equal to the double 0.1.
		double tol = kDefaultTolerance;
		const Value want = line.value(3, &tol);
		if(!want.isNumber())
			throw Malformed{"expect float takes a number"};
		const float got = store.getFloat(key);
		check(std::fabs(got - want.num) <= tol, "\"" + key + "\" = " + want.toString(),
		      Value::ofFloat(got).toString());
	} else {
		// Texts are compared exactly, and a tolerance would be one word too many.
		line.exactly(4, "expect string KEY \"TEXT\"");
		const std::string &got = store.getString(key);
		check(got == line.word(3), "\"" + key + "\" = \"" + line.word(3) + "\"", "\"" + got + "\"");
	}
}

void Runner::expectField(const Line &line)
{
	line.atLeast(5, "expect field TARGET FIELD VALUE");
	double tol = kDefaultTolerance;
	// Read before the field is resolved, so a malformed value is found even when the target is
	// missing.
	const Value want = line.value(4, &tol);
	FieldRef f = targetField(line, 2);
	if(!f.field)
		return;
	const Value got = readField(f);
	check(sameValue(scene(), got, want, tol), line.word(2) + " " + line.word(3) + " = " + showValue(want),
	      showValue(got));
}

void Runner::expectPosition(const Line &line)
{
	line.atLeast(4, "expect position TARGET X,Y [~TOL]");
	double tol = kDefaultTolerance;
	const Value want = line.value(3, &tol);
	if(want.kind != Value::Kind::List || want.list.size() < 2)
		throw Malformed{"expect position takes X,Y"};
	Target t = target(line.tokens[2], false);
	if(!t.object)
		return;
	const engine::Vec3 p = t.object->worldPosition();
	// The position is cut to the length of what was asked for: with X,Y the depth is ignored, with
	// three numbers it is compared as well.
	Value got = want.list.size() == 3 ? Value::ofNumbers({p.x, p.y, p.z}) : Value::ofNumbers({p.x, p.y});
	check(sameValue(scene(), got, want, tol), "position of " + line.word(2) + " " + showValue(want),
	      showValue(got));
}

void Runner::expectScene(const Line &line)
{
	line.exactly(3, "expect scene NAME");
	const std::string got(engine()->sceneName());
	// Case does not matter, as in cmdStart. With no scene open the name is empty, and the message
	// says so.
	check(lower(got) == lower(line.word(2)), "scene " + line.word(2), got.empty() ? "no scene" : got);
}

void Runner::expectLoads(const Line &line)
{
	line.exactly(3, "expect loads N");
	const int want = line.wholeNumber(2);
	// Earlier launches are included, so the number keeps growing through quit, kill and load.
	const int got = loadsBefore_ + engine()->loadsCompleted();
	check(got == want, std::to_string(want) + " loads", std::to_string(got));
}

void Runner::expectPresence(const Line &line)
{
	line.exactly(4, "expect active|exists TARGET true|false");
	const bool exists = line.word(1) == "exists";
	const bool want = line.boolean(3);
	// Inactive objects are included, because both questions are about objects that may be switched
	// off.
	Target t = target(line.tokens[2], true);
	if(exists) {
		check((t.object != nullptr) == want, line.word(2) + " exists " + line.word(3),
		      t.object ? "true" : "false");
	} else if(!t.object) {
		// An object that is not there fails `active` even when false was expected; absence has to
		// be asked for with `exists`.
		fail(t.error.empty() ? "no object \"" + line.word(2) + "\"" : t.error);
	} else {
		check(t.object->activeInHierarchy() == want, line.word(2) + " active " + line.word(3),
		      t.object->activeInHierarchy() ? "true" : "false");
	}
}

void Runner::expectCount(const Line &line)
{
	line.exactly(4, "expect count TYPE N");
	const int want = line.wholeNumber(3);
	const engine::ComponentType *type = registry_.find(line.word(2));
	if(!type) {
		fail("no component type \"" + line.word(2) + "\"" +
		     engine::didYouMean(line.word(2), registry_.names()));
		return;
	}
	int got = 0;
	// Counts objects, not components: one with two components of the type adds one. Inactive
	// objects are passed over, and without a scene the count is 0.
	if(scene())
		scene()->forEachObject([&](GameObject &o) {
			if(o.activeInHierarchy() && o.find(*type))
				++got;
			return true;
		});
	check(got == want, std::to_string(want) + " active " + line.word(2), std::to_string(got));
}

void Runner::expectText(const Line &line)
{
	line.exactly(4, "expect text TARGET \"TEXT\"");
	Target t = target(line.tokens[2], false);
	if(!t.object)
		return;
	const engine::Label *label = t.object->get<engine::Label>();
	// A missing Label fails the line by itself, so it cannot pass for an empty text.
	if(!label) {
		fail("\"" + t.object->path() + "\" has no Label");
		return;
	}
	check(label->text == line.word(3), "text \"" + line.word(3) + "\"", "\"" + label->text + "\"");
}

void Runner::expectSound(const Line &line)
{
	line.exactly(4, "expect sound CLIP true|false");
	const bool want = line.boolean(3);
	auto &started = engine()->soundsStarted;
	const bool got = std::find(started.begin(), started.end(), line.word(2)) != started.end();
	// The list is emptied after the search, so a check covers the sounds since the one before it.
	// Two sounds of the same moment cannot be checked by two lines in a row: the second would find
	// nothing.
	started.clear();
	check(got == want, "sound " + line.word(2) + " " + line.word(3), got ? "true" : "false");
}

// The stand-in ad network ----------------------------------------------------------------------------

void Runner::applyAdSupply()
{
	// With another network in use this does nothing and says nothing, as it also runs on each
	// launch; cmdAds reports the case when a script asks for ads.
	if(game::StandInAdNetwork *network = game::adsOf(game_->engine()).standIn())
		network->setSupply(adSupply_, adError_);
}

void Runner::cmdAds(const Line &line)
{
	using Supply = game::StandInAdNetwork::Supply;
	line.atLeast(
	    2, "ads fill|none|offline|expire | ads error MESSAGE | ads finish completed|skipped|unrewarded");
	const std::string &what = line.word(1);
	const bool supply = what == "fill" || what == "none" || what == "offline";
	// The error message and the way to finish are one word each, so a message with spaces has to
	// be quoted.
	if(supply || what == "expire")
		line.exactly(2, "ads fill|none|offline|expire");
	else if(what == "error" || what == "finish")
		line.exactly(3, what == "error" ? "ads error MESSAGE" : "ads finish completed|skipped|unrewarded");
	else
		throw Malformed{"unknown ads command \"" + what + "\"" +
		                engine::didYouMean(what, {"fill", "none", "error", "offline", "expire", "finish"})};
	const std::string how = what == "finish" ? line.word(2) : std::string();
	if(what == "finish" && how != "completed" && how != "skipped" && how != "unrewarded")
		throw Malformed{"usage: ads finish completed|skipped|unrewarded"};
	// Stored before the launch below, so a game started by this very line already has the new
	// supply. The error text is cleared for the other kinds, so an old message does not linger.
	if(supply || what == "error") {
		adSupply_ = what == "fill"      ? Supply::Ads
		            : what == "none"    ? Supply::NoAds
		            : what == "offline" ? Supply::Offline
		                                : Supply::Error;
		adError_ = what == "error" ? line.word(2) : std::string();
	}
	if(!ensureGame())
		return;
	game::StandInAdNetwork *network = game::adsOf(game_->engine()).standIn();
	if(!network) {
		fail("the game runs another ad network than the stand-in");
		return;
	}
	// finishPlaying gets two flags: completed passes true and true, unrewarded true and false,
	// skipped false and false. It returns false when no ad was there to finish.
	if(supply || what == "error")
		applyAdSupply();
	else if(what == "expire")
		network->expireAll();
	else if(!network->finishPlaying(how != "skipped", how == "completed"))
		fail("ads finish " + how + ": no ad is playing");
}

// Printing -------------------------------------------------------------------------------------------

void Runner::cmdPrint(const Line &line)
{
	static const char *const usage =
	    "print int|float|string KEY | print field TARGET FIELD | print position TARGET | print scene";
	line.atLeast(2, usage);
	const std::string &what = line.word(1);
	// Answered before ensureGame, so asking for the scene does not launch a game; without one it
	// prints that no scene is open.
	if(what == "scene") {
		line.exactly(2, "print scene");
		const std::string name = game_ ? std::string(engine()->sceneName()) : std::string();
		note(name.empty() ? "no scene is open" : "scene " + name);
		return;
	}
	line.atLeast(3, usage);
	if(!ensureGame())
		return;
	const engine::SaveStore &store = game_->store();
	if(what == "int") {
		note(line.word(2) + " = " + std::to_string(store.getInt(line.word(2))));
	} else if(what == "float") {
		note(line.word(2) + " = " + Value::ofFloat(store.getFloat(line.word(2))).toString());
	} else if(what == "string") {
		note(line.word(2) + " = \"" + store.getString(line.word(2)) + "\"");
	} else if(what == "field") {
		line.exactly(4, "print field TARGET FIELD");
		FieldRef f = targetField(line, 2);
		// A field that could not be resolved was already counted as a failure, so print can make a
		// script fail even though its own output is a note.
		if(f.field)
			note(line.word(2) + " " + line.word(3) + " = " + showValue(readField(f)));
	} else if(what == "position") {
		Target t = target(line.tokens[2], false);
		if(!t.object)
			return;
		const engine::Vec3 p = t.object->worldPosition();
		note(line.word(2) + " at " + showValue(Value::ofNumbers({p.x, p.y, p.z})));
	} else {
		throw Malformed{std::string("usage: ") + usage};
	}
}

void Runner::cmdScreenshot(const Line &line)
{
	line.exactly(2, "screenshot FILE");
	// Does not launch the game: a fresh one would show something other than what the script had
	// reached.
	if(!game_ || !scene()) {
		fail("screenshot " + line.word(1) + ": no scene is open to draw");
		return;
	}
	// A relative FILE is taken from the current folder, like any path on a command line.
	const fs::path png = fs::absolute(line.word(1));
	std::string error;
	if(platform::saveScreenshot(*engine(), png, error))
		note("screenshot " + line.word(1) + ": wrote " + png.string());
	else
		fail("screenshot " + line.word(1) + ": " + error);
}

} // namespace

int runScenario(const ScenarioOptions &options, std::ostream &out)
{
	// The runner lives for this one call, so the game is gone and a temporary save folder has been
	// cleared away by the time the exit code reaches the caller.
	Runner runner(options, out);
	return runner.run();
}

} // namespace app
