#pragma once
// SettingsScreen: the panel of player settings on the start menu and the map: sound, screen, UI size,
// frame rate and the game's language. The desktop's settings file stands behind it; without one
// (headless runs) the panel works on defaults that last until the scene closes.

#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"
#include "engine/ui/settings.h"
#include "engine/ui/ui.h"

#include <string>

namespace game {

class SettingsScreen final : public engine::Component {
public:
	engine::ObjectRef panel;                    // the panel Open shows and Close hides
	engine::Ref<engine::Label> musicText;       // row: music volume
	engine::Ref<engine::Label> effectsText;     // row: effects volume
	engine::Ref<engine::Label> uiScaleText;     // row: UI scale
	engine::Ref<engine::Label> fullscreenText;  // row: fullscreen
	engine::Ref<engine::Label> pauseText;       // row: pause on focus loss
	engine::Ref<engine::Label> renderScaleText; // row: render scale
	engine::Ref<engine::Label> frameRateText;   // row: show frame rate
	engine::Ref<engine::Label> languageText;    // row: the game's language
	engine::Ref<engine::Label> titleText;       // the panel's title

	void onBegin() override;
	void onTick() override;

	void Open();
	void Close();
	// Each steps its setting to the next value, wrapping around.
	void Music();
	void Effects();
	void UiScale();
	void Fullscreen();
	void PauseOnFocusLoss();
	void RenderScale();
	void FrameRate();
	// Switches between English and Farsi and reloads the scene so every text follows.
	void Language();

	// The settings shown: the host's, else this screen's own.
	const engine::PlayerSettings &current() const;

	static void describe(engine::Fields<SettingsScreen> &fields);

private:
	void change(const engine::PlayerSettings &next);
	void refresh();
	// A text of the chosen language by id; the id itself when the table lacks it.
	std::string text(const char *id) const;
	// "Name: value" in English, and the same in display order for the Persian stored texts.
	std::string row(const char *id, const std::string &value) const;
	bool english() const;

	engine::PlayerSettings own_;   // the values when no host is set
	engine::PlayerSettings shown_; // what the labels show now
	bool shownEnglish_ = false;    // the language the labels were written in
};

} // namespace game
