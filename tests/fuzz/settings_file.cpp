// The settings file from outside: every value read lies in its range, a problem names the file, and what
// was read is written back and reads the same.

#include "app/lib/settings.h"
#include "fuzz/targets.h"

#include <cmath>
#include <fstream>
#include <string>

namespace fuzz {

namespace {

// These ranges hold for whatever bytes were read, since even a broken file must yield usable
// settings.
void requireInRange(const engine::PlayerSettings &s, const char *when)
{
	auto within = [](float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; };
	if(!within(s.musicVolume, 0, 1) || !within(s.effectsVolume, 0, 1) || !within(s.uiScale, 0.75f, 1.5f))
		fail(std::string(when) + ": a number setting out of its range");
	if(s.renderScale != "low" && s.renderScale != "medium" && s.renderScale != "high")
		fail(std::string(when) + ": render scale \"" + s.renderScale + "\"");
}

} // namespace

// Reads the input as a settings file, saves the result and reads it again. A message is allowed
// the first time, but not after the program's own save.
void settingsFile(const std::uint8_t *data, std::size_t size)
{
	QuietLog quiet;
	const std::filesystem::path file = scratchFolder() / "settings.json";
	{
		// The inner block closes the stream, so the bytes are in the file before loadSettings
		// opens it.
		std::ofstream out(file, std::ios::binary | std::ios::trunc);
		out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
	}
	std::string message;
	const engine::PlayerSettings read = app::loadSettings(file, message);
	requireInRange(read, "read");
	// An empty message means no problem was reported, so there is no file to name.
	if(!message.empty() && message.find(file.string()) == std::string::npos)
		fail("a settings problem that does not name the file: " + message);

	if(!app::saveSettings(file, read, message))
		fail("the settings read cannot be written back: " + message);
	const engine::PlayerSettings back = app::loadSettings(file, message);
	if(!message.empty())
		fail("the settings written back read with a problem: " + message);
	requireInRange(back, "read back");
	// Numbers are written in hundredths.
	auto near = [](float a, float b) { return std::fabs(a - b) <= 0.0051f; };
	// Rounding to hundredths moves a number by at most 0.005, as when 0.333 comes back as 0.33;
	// the rest of the tolerance absorbs float error. Switches and the render scale must match
	// exactly.
	if(!near(read.musicVolume, back.musicVolume) || !near(read.effectsVolume, back.effectsVolume) ||
	   !near(read.uiScale, back.uiScale) || read.fullscreen != back.fullscreen ||
	   read.pauseOnFocusLoss != back.pauseOnFocusLoss || read.renderScale != back.renderScale ||
	   read.showFrameRate != back.showFrameRate)
		fail("the settings written back read differently");
}

} // namespace fuzz
