#pragma once
// The settings file: the player's PlayerSettings as JSON, never mixed with the saved game.

#include "engine/ui/settings.h"

#include <filesystem>
#include <functional>
#include <string>

namespace app {

// $XDG_CONFIG_HOME/sunfield/settings.json, else ~/.config/sunfield/settings.json.
std::filesystem::path defaultSettingsPath();

// Reads the file. A missing file gives the defaults quietly; a malformed file or value gives the defaults
// for what could not be read and a message naming the file (and the key).
engine::PlayerSettings loadSettings(const std::filesystem::path &file, std::string &message);

// Writes the file whole (through a scratch file, so a crash never leaves half of it); false with a message.
bool saveSettings(const std::filesystem::path &file, const engine::PlayerSettings &settings,
                  std::string &message);

// The desktop's settings host: the values of one file, written back on every change.
class FileSettings final : public engine::SettingsHost {
public:
	// Reads the file at once; a problem is logged and the defaults stand in.
	explicit FileSettings(std::filesystem::path file);

	const engine::PlayerSettings &settings() const override { return settings_; }
	void change(const engine::PlayerSettings &settings) override;
	const std::filesystem::path &file() const { return file_; }
	std::function<void()> onSaved; // told after each change reached the file

private:
	std::filesystem::path file_;      // where the settings are kept
	engine::PlayerSettings settings_; // the values in use
};

// The scenario runner's settings: the defaults, kept for the whole run across launches as a player's file
// is; a new UI size applies at once (there is no window to apply it).
class RunSettings final : public engine::SettingsHost {
public:
	RunSettings();
	const engine::PlayerSettings &settings() const override { return settings_; }
	void change(const engine::PlayerSettings &settings) override;

private:
	engine::PlayerSettings settings_; // the values in use
};

// The settings of a recorded session: the player's file, except that the UI size starts at the runner's
// (which a replay plays at); changes are written to the file, the file's own UI size kept until the player
// changes it.
class RecordingSettings final : public engine::SettingsHost {
public:
	explicit RecordingSettings(FileSettings &file);
	const engine::PlayerSettings &settings() const override { return settings_; }
	void change(const engine::PlayerSettings &settings) override;

private:
	FileSettings *file_;              // the player's file
	engine::PlayerSettings settings_; // the values in use
	bool scaleChanged_ = false;       // the player chose a UI size while recording
};

} // namespace app
