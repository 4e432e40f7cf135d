#pragma once
// The player's own settings (sound, screen, UI size), kept apart from the saved game, and the host
// that owns them: the desktop keeps them in a file and applies changes; headless runs have none.

#include <string>
#include <string_view>

namespace engine {

struct PlayerSettings {
	float musicVolume = 0.8f;         // loudness of looping music and ambience, 0..1
	float effectsVolume = 1.0f;       // loudness of one-shot sounds, 0..1
	float uiScale = 1.0f;             // size of the UI against its 1280x720 design, 0.75..1.5
	bool fullscreen = false;          // the window fills the screen
	bool pauseOnFocusLoss = true;     // no game frames run while the window is not focused
	std::string renderScale = "high"; // world resolution preset: "low", "medium" or "high"
	bool showFrameRate = false;       // frames per second in the corner

	bool operator==(const PlayerSettings &) const = default;
};

// The fraction of the window's pixels a render scale preset draws at (unknown names draw at full size).
float renderScaleFactor(std::string_view preset);

class SettingsHost {
public:
	virtual ~SettingsHost() = default;
	virtual const PlayerSettings &settings() const = 0;
	// Takes new values: they are kept (written to the file) and the platform applies them.
	virtual void change(const PlayerSettings &settings) = 0;
};

} // namespace engine
