/*
 * Reads and writes the player's settings as a JSON file and provides three hosts that hold the
 * values in use. loadSettings starts from the defaults and replaces only what it can read,
 * gathering complaints into one message; saveSettings writes a scratch file and renames it over
 * the real one. FileSettings ties the two together, RunSettings keeps values in memory and applies
 * the UI scale itself, and RecordingSettings passes changes on to a FileSettings while holding
 * back its own UI scale until that is changed.
 */
#include "app/lib/settings.h"

#include "engine/core/log.h"
#include "engine/data/json_parse.h"
#include "engine/ui/ui.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace app {

namespace fs = std::filesystem;
using Json = nlohmann::json;

fs::path defaultSettingsPath()
{
	// A variable that is set but empty counts as unset, here and for HOME below.
	if(const char *xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
		return fs::path(xdg) / "sunfield" / "settings.json";
	if(const char *home = std::getenv("HOME"); home && *home)
		return fs::path(home) / ".config" / "sunfield" / "settings.json";
	// With neither variable the file is relative to the working directory.
	return "sunfield-settings.json";
}

namespace {

// Keeps the first problem's sentence and counts the rest.
struct Problems {
	std::string file;  // the settings file, named in every message
	std::string first; // the first problem
	int count = 0;     // problems found
	void add(const std::string &what)
	{
		if(count++ == 0)
			first = what;
	}
	// Empty when nothing went wrong, which callers take as success. With three problems it gives
	// the first, then "(and 2 more)".
	std::string message() const
	{
		if(count == 0)
			return {};
		std::string m = file + ": " + first;
		if(count > 1)
			m += " (and " + std::to_string(count - 1) + " more)";
		return m + "; using the default there";
	}
};

// A missing key leaves out at its default without a complaint, and so does a wrong type but with
// one. A number outside the range is clamped silently: a uiScale of 3 becomes 1.5.
void readNumber(const Json &doc, const char *key, float lo, float hi, float &out, Problems &problems)
{
	if(!doc.contains(key))
		return;
	const Json &v = doc[key];
	if(!v.is_number()) {
		std::ostringstream range;
		range << "\"" << key << "\" must be a number from " << lo << " to " << hi;
		problems.add(range.str());
		return;
	}
	// Clamped as a double: a number beyond float's range must not become infinity first.
	out = static_cast<float>(std::clamp(v.get<double>(), static_cast<double>(lo), static_cast<double>(hi)));
}

// Only JSON true and false are accepted; 1 or "true" is reported and the default stays.
void readBool(const Json &doc, const char *key, bool &out, Problems &problems)
{
	if(!doc.contains(key))
		return;
	if(!doc[key].is_boolean()) {
		problems.add(std::string("\"") + key + "\" must be true or false");
		return;
	}
	out = doc[key].get<bool>();
}

} // namespace

engine::PlayerSettings loadSettings(const fs::path &file, std::string &message)
{
	engine::PlayerSettings s;
	message.clear();
	std::error_code ec;
	// With the error code form, a path that cannot be examined also counts as missing instead of
	// throwing.
	if(!fs::exists(file, ec))
		return s;
	std::ifstream in(file);
	if(!in) {
		message = file.string() + ": cannot be read; using the default settings";
		return s;
	}
	std::stringstream text;
	text << in.rdbuf();
	Json doc;
	std::vector<engine::LoadError> errors;
	if(!engine::parseJson(text.str(), file.string(), doc, errors)) {
		// Relies on parseJson having added at least one error whenever it returns false.
		message = errors.front().toString() + "; using the default settings";
		return s;
	}
	// contains() is false for anything but an object, so without this check a file holding just []
	// would give the defaults with no message.
	if(!doc.is_object()) {
		message = file.string() + ": must be a JSON object of settings; using the default settings";
		return s;
	}
	Problems problems;
	problems.file = file.string();
	readNumber(doc, "musicVolume", 0, 1, s.musicVolume, problems);
	readNumber(doc, "effectsVolume", 0, 1, s.effectsVolume, problems);
	readNumber(doc, "uiScale", 0.75f, 1.5f, s.uiScale, problems);
	readBool(doc, "fullscreen", s.fullscreen, problems);
	readBool(doc, "pauseOnFocusLoss", s.pauseOnFocusLoss, problems);
	readBool(doc, "showFrameRate", s.showFrameRate, problems);
	if(doc.contains("renderScale")) {
		const Json &v = doc["renderScale"];
		if(v.is_string() && (v == "low" || v == "medium" || v == "high"))
			s.renderScale = v.get<std::string>();
		else
			problems.add("\"renderScale\" must be \"low\", \"medium\" or \"high\"");
	}
	message = problems.message();
	return s;
}

bool saveSettings(const fs::path &file, const engine::PlayerSettings &s, std::string &message)
{
	message.clear();
	// Hundredths are all the settings screen steps by; the file then reads 0.8, not 0.800000011920929.
	auto tidy = [](float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; };
	const Json doc = {{"musicVolume", tidy(s.musicVolume)},
	                  {"effectsVolume", tidy(s.effectsVolume)},
	                  {"uiScale", tidy(s.uiScale)},
	                  {"fullscreen", s.fullscreen},
	                  {"pauseOnFocusLoss", s.pauseOnFocusLoss},
	                  {"renderScale", s.renderScale},
	                  {"showFrameRate", s.showFrameRate}};
	std::error_code ec;
	// A failure here is not reported by itself; opening the scratch file then fails and gives the
	// message.
	if(file.has_parent_path())
		fs::create_directories(file.parent_path(), ec);
	// The scratch file sits beside the target so that the rename stays within one file system, and
	// the process id keeps two running copies from writing the same one.
	const fs::path scratch = file.string() + ".tmp" + std::to_string(::getpid());
	{
		std::ofstream out(scratch, std::ios::trunc);
		out << doc.dump(1, '\t') << "\n";
		// Flushing before the test brings out errors, such as a full disk, that buffered output
		// would hide until the close. The block then closes the stream before the rename.
		out.flush();
		if(!out) {
			message = "cannot write " + scratch.string();
			fs::remove(scratch, ec);
			return false;
		}
	}
	fs::rename(scratch, file, ec);
	if(ec) {
		// The message is built before the cleanup, because remove() overwrites ec.
		message = "cannot replace " + file.string() + ": " + ec.message();
		fs::remove(scratch, ec);
		return false;
	}
	return true;
}

FileSettings::FileSettings(fs::path file) : file_(std::move(file))
{
	std::string message;
	settings_ = loadSettings(file_, message);
	if(!message.empty())
		engine::log::warn(message);
}

void FileSettings::change(const engine::PlayerSettings &settings)
{
	// Unchanged values cause no write and no onSaved call.
	if(settings == settings_)
		return;
	// The new values are taken before saving, so they stay in use for the session even when the
	// write fails.
	settings_ = settings;
	std::string message;
	if(!saveSettings(file_, settings_, message))
		engine::log::error(message);
	else if(onSaved)
		onSaved();
}

RunSettings::RunSettings()
{
	engine::ui::setScale(settings_.uiScale);
}

void RunSettings::change(const engine::PlayerSettings &settings)
{
	settings_ = settings;
	engine::ui::setScale(settings_.uiScale);
}

// Keeps a pointer to the given FileSettings, which must outlive this object.
RecordingSettings::RecordingSettings(FileSettings &file) : file_(&file), settings_(file.settings())
{
	settings_.uiScale = engine::PlayerSettings{}.uiScale;
}

void RecordingSettings::change(const engine::PlayerSettings &settings)
{
	// Must run before settings_ is replaced, since it compares old with new. Once set the flag
	// stays set, even if the player returns to the starting size.
	scaleChanged_ = scaleChanged_ || settings.uiScale != settings_.uiScale;
	settings_ = settings;
	engine::PlayerSettings kept = settings;
	// If the file holds 1.25 and only the music volume changes, 1.25 is written back; after a
	// change of UI size, the session's own value is written instead.
	if(!scaleChanged_)
		kept.uiScale = file_->settings().uiScale;
	file_->change(kept);
}

} // namespace app
