#include "app/lib/recorder.h"

#include "app/lib/game.h"
#include "app/lib/scenario_parse.h"
#include "app/lib/scenario_target.h"
#include "engine/core/log.h"
#include "engine/data/content.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"
#include "engine/store/save_store.h"
#include "game/core/keys.h"
#include "platform/headless/screenshot.h"

#include <cstdio>
#include <ctime>

namespace app {

namespace fs = std::filesystem;
using platform::PlayerInput;
using Kind = engine::PointerEvent::Kind;

namespace {

constexpr int kMaxStartFrames = 600; // the runner's `start` gives up after these
constexpr int kFramesPerLine = 60;   // idle frames are written at least this often, so a crash loses little

// A float written so that the runner reads back exactly the same float.
std::string number(float v)
{
	char text[32];
	std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
	return text;
}

// A word as the runner's tokenizer reads it back: quoted when it has white space, quotes, `#` or `\`.
std::string word(const std::string &w)
{
	if(!w.empty() && w.find_first_of(" \t\"#\\") == std::string::npos)
		return w;
	std::string out = "\"";
	for(char c : w) {
		if(c == '"' || c == '\\')
			out += '\\';
		out += c;
	}
	return out + "\"";
}

bool sameObject(const engine::PointerTarget &a, const engine::PointerTarget &b)
{
	return a.object && a.object == b.object;
}

} // namespace

fs::path Recorder::startSaveOf(const fs::path &recording)
{
	fs::path p = recording;
	p.replace_filename(recording.stem().string() + "-start.db");
	return p;
}

bool Recorder::open(const fs::path &file, std::string &error)
{
	file_ = file;
	std::error_code ec;
	if(fs::is_directory(file, ec)) {
		error = "cannot record to " + file.string() + ": it is a folder";
		return false;
	}
	out_.open(file, std::ios::out | std::ios::trunc);
	if(!out_) {
		error = "cannot record to " + file.string() + ": it cannot be written";
		return false;
	}
	return true;
}

void Recorder::abandon()
{
	out_.close();
	std::error_code ec;
	fs::remove(file_, ec);
}

bool Recorder::begin(std::uint64_t seed, const fs::path &save, std::string &error)
{
	char when[32] = "";
	const std::time_t now = std::time(nullptr);
	std::tm local{};
	if(localtime_r(&now, &local))
		std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", &local);
	write("# A session of Sunfield recorded " + std::string(when) + ". Replay it with: sunfield --scenario " +
	      file_.filename().string());
	write("# Frames are 1/60 s; each finger and tap line runs one, key, pad and wheel lines none.");
	write("recording");
	write("seed " + std::to_string(seed));
	std::error_code ec;
	if(fs::exists(save, ec)) {
		const fs::path copy = startSaveOf(file_);
		if(!copySave(save, copy, error)) {
			error = "cannot keep the save the recording starts from: " + error;
			return false;
		}
		write("load " + word(copy.filename().string()) + "   # the save it started from");
	} else {
		write("# a new game");
	}
	write("start");
	return static_cast<bool>(out_);
}

void Recorder::attach(engine::Engine &engine, const engine::ComponentRegistry &registry)
{
	engine_ = &engine;
	registry_ = &registry;
}

void Recorder::write(const std::string &line)
{
	// One whole line per write, so a game that dies leaves whole lines behind.
	out_ << line << '\n' << std::flush;
}

void Recorder::writeFrames()
{
	if(frames_ > 0)
		write("frames " + std::to_string(frames_));
	frames_ = 0;
}

void Recorder::beforeFrame(std::deque<PlayerInput> &waiting)
{
	pointerLine_.clear();
	// The start's frames take no input: what the player did meanwhile waits for the first written frame.
	if(!started_ || ended_)
		return;
	while(!waiting.empty()) {
		const PlayerInput in = waiting.front();
		std::string line;
		switch(in.kind) {
		case PlayerInput::Kind::Pointer:
			if(!pointerLine_.empty())
				break;
			takePointer(waiting);
			continue;
		case PlayerInput::Kind::Mark:
			waiting.pop_front();
			mark();
			continue;
		case PlayerInput::Kind::KeyDown:
		case PlayerInput::Kind::KeyUp:
			line = std::string("key ") + (in.kind == PlayerInput::Kind::KeyDown ? "down " : "up ") +
			       word(in.name);
			break;
		case PlayerInput::Kind::ButtonDown:
		case PlayerInput::Kind::ButtonUp:
			line = std::string("pad ") + (in.kind == PlayerInput::Kind::ButtonDown ? "down " : "up ") +
			       word(in.name);
			break;
		case PlayerInput::Kind::Stick:
			line = "pad stick " + number(in.value.x) + " " + number(in.value.y);
			break;
		case PlayerInput::Kind::Wheel:
			line = "wheel " + number(in.value.x);
			break;
		}
		if(line.empty())
			break; // a second pointer line: it waits for the next frame
		waiting.pop_front();
		writeFrames();
		write(line);
		platform::applyInput(*engine_, in);
	}
	// The pointer's line runs the frame, so it comes after the lines that act before the frame.
	if(!pointerLine_.empty()) {
		writeFrames();
		write(pointerLine_);
	}
}

void Recorder::takePointer(std::deque<PlayerInput> &waiting)
{
	const engine::PointerEvent e = waiting.front().pointer;
	auto samePointer = [&](std::size_t i, Kind kind) {
		return i < waiting.size() && waiting[i].kind == PlayerInput::Kind::Pointer &&
		       waiting[i].pointer.finger == e.finger && waiting[i].pointer.kind == kind;
	};
	const std::string id = std::to_string(e.finger);
	if(e.kind == Kind::Down) {
		std::size_t up = 1;
		while(samePointer(up, Kind::Move))
			++up;
		if(samePointer(up, Kind::Up) && takeTap(waiting, up))
			return;
		waiting.pop_front();
		pointerLine_ = "finger down " + id + " " + number(e.screen.x) + " " + number(e.screen.y);
		engine_->queuePointer(e);
		fingers_[e.finger] = e.screen;
		return;
	}
	if(e.kind == Kind::Move) {
		// Moves of one finger within a frame reach the engine as one, the last.
		engine::PointerEvent last = e;
		waiting.pop_front();
		while(samePointer(0, Kind::Move)) {
			last = waiting.front().pointer;
			waiting.pop_front();
		}
		auto at = fingers_.find(e.finger);
		if(at != fingers_.end() && at->second == last.screen)
			return; // it did not move: nothing to hand on
		pointerLine_ = "finger move " + id + " " + number(last.screen.x) + " " + number(last.screen.y);
		engine_->queuePointer(last);
		fingers_[e.finger] = last.screen;
		return;
	}
	waiting.pop_front();
	auto at = fingers_.find(e.finger);
	pointerLine_ = "finger up " + id;
	if(at == fingers_.end() || at->second != e.screen)
		pointerLine_ += " " + number(e.screen.x) + " " + number(e.screen.y);
	engine_->queuePointer(e);
	fingers_.erase(e.finger);
}

bool Recorder::takeTap(std::deque<PlayerInput> &waiting, std::size_t up)
{
	const engine::PointerTarget down = engine_->pointerTargetAt(waiting.front().pointer.screen);
	if(!sameObject(down, engine_->pointerTargetAt(waiting[up].pointer.screen)))
		return false;
	engine::GameObject &o = *down.object;
	std::string path = o.path();
	if(path.find_first_of("\n\r") != std::string::npos)
		return false;
	if(path.find('/') == std::string::npos)
		path = "/" + path; // a root object is named as a path even when a type has its name
	// The runner must find this very object by the name, and press it where it presses a `tap`.
	engine::Vec2 at;
	try {
		if(scenario::resolveTarget(engine_->scene(), *registry_, path, false).object != &o)
			return false;
	} catch(...) {
		return false;
	}
	if(!scenario::pressPoint(*engine_, "tap", o, at).empty())
		return false;
	waiting.erase(waiting.begin(), waiting.begin() + static_cast<std::ptrdiff_t>(up) + 1);
	pointerLine_ = "tap " + word(path);
	const int finger = 100 + taps_++;
	engine_->queuePointer({Kind::Down, finger, at});
	engine_->queuePointer({Kind::Up, finger, at});
	return true;
}

void Recorder::mark()
{
	writeFrames();
	++marks_;
	const std::string stem = file_.stem().string() + "-" + std::to_string(marks_);
	fs::path picture = file_;
	picture.replace_filename(stem + ".png");
	std::string error;
	if(platform::saveScreenshot(*engine_, picture, error)) {
		std::printf("sunfield: marked, the picture is %s\n", picture.string().c_str());
		std::fflush(stdout);
	} else {
		engine::log::error("the marked moment's picture was not saved: " + error);
	}
	write("# the player marked this moment; the recorded picture is " + picture.filename().string());
	write("screenshot " + word(stem + "-replay.png"));
	write("print scene");
}

void Recorder::noteScene()
{
	const std::string name(engine_->sceneName());
	if(name != scene_) {
		writeFrames();
		scene_ = name;
		write("# scene " + name);
		write("expect scene " + word(name));
	}
	const int day = engine_->store().getInt(game::core_keys::kDay);
	if(day != day_ || !dayWritten_) {
		writeFrames();
		day_ = day;
		dayWritten_ = true;
		write("# day " + std::to_string(day));
		write("expect int Day " + std::to_string(day));
	}
}

void Recorder::afterFrame()
{
	if(ended_)
		return;
	if(!started_) {
		// The runner's `start` runs frames until the start menu is open, then one more.
		++startFrames_;
		const bool open =
		    !engine_->sceneName().empty() && scenario::lower(std::string(engine_->sceneName())) ==
		                                         scenario::lower(engine_->content().startScene());
		if(startShown_) {
			started_ = true;
		} else if(open) {
			startShown_ = true;
		} else if(startFrames_ >= kMaxStartFrames) {
			started_ = true; // the runner's start gives up here too
		}
		if(started_)
			noteScene();
		return;
	}
	if(pointerLine_.empty())
		++frames_;
	noteScene();
	if(frames_ >= kFramesPerLine)
		writeFrames();
}

void Recorder::end()
{
	if(ended_ || !out_.is_open())
		return;
	writeFrames();
	if(engine_ && engine_->quitRequested())
		write("# the game's exit button closed the game");
	else
		write("# the game was closed");
	write("quit");
	ended_ = true;
}

} // namespace app
