/*
 * Shows the player settings as rows of text and steps them when a button calls an action. Each
 * setting action copies the current settings, alters one field and passes the copy to change,
 * which hands it to the host or keeps it in own_ and then rewrites the labels. refresh also
 * records what it wrote, and onTick compares against that record to catch changes made elsewhere.
 * The language is kept apart, in the store, and switching it reloads the scene.
 */
#include "game/presentation/settings_screen.h"

#include "engine/data/content.h"
#include "engine/runtime/engine.h"
#include "engine/store/save_store.h"
#include "game/core/keys.h"

#include <cmath>

namespace game {

namespace {

std::string percent(float v)
{
	// Rounding instead of truncating lets a product a hair under 60 still read 60%.
	return std::to_string(static_cast<int>(std::lround(v * 100))) + "%";
}

// The next of the volume steps 0, 20, ... 100 %.
float nextVolume(float v)
{
	// A value between steps is snapped first: 0.5 gives step 3 and so returns 0.8. Full volume is
	// step 5, and the remainder by 6 wraps it to 0.
	const int step = static_cast<int>(std::lround(v * 5));
	return static_cast<float>((step + 1) % 6) / 5.0f;
}

} // namespace

void SettingsScreen::describe(engine::Fields<SettingsScreen> &fields)
{
	fields.add("panel", &SettingsScreen::panel);
	fields.add("musicText", &SettingsScreen::musicText);
	fields.add("effectsText", &SettingsScreen::effectsText);
	fields.add("uiScaleText", &SettingsScreen::uiScaleText);
	fields.add("fullscreenText", &SettingsScreen::fullscreenText);
	fields.add("pauseText", &SettingsScreen::pauseText);
	fields.add("renderScaleText", &SettingsScreen::renderScaleText);
	fields.add("frameRateText", &SettingsScreen::frameRateText);
	fields.add("languageText", &SettingsScreen::languageText);
	fields.add("titleText", &SettingsScreen::titleText);
	fields.action("Open", &SettingsScreen::Open);
	fields.action("Close", &SettingsScreen::Close);
	fields.action("Music", &SettingsScreen::Music);
	fields.action("Effects", &SettingsScreen::Effects);
	fields.action("UiScale", &SettingsScreen::UiScale);
	fields.action("Fullscreen", &SettingsScreen::Fullscreen);
	fields.action("PauseOnFocusLoss", &SettingsScreen::PauseOnFocusLoss);
	fields.action("RenderScale", &SettingsScreen::RenderScale);
	fields.action("FrameRate", &SettingsScreen::FrameRate);
	fields.action("Language", &SettingsScreen::Language);
}

const engine::PlayerSettings &SettingsScreen::current() const
{
	// Returns a reference, so an action that wants to alter the settings has to copy them first.
	return engine().settings ? engine().settings->settings() : own_;
}

bool SettingsScreen::english() const
{
	// Any stored value other than kEnglish counts as Persian.
	return store().getString(core_keys::kLanguage) == core_keys::kEnglish;
}

std::string SettingsScreen::text(const char *id) const
{
	const std::string *t = engine().content().text(english() ? "en" : "fa", id);
	return t ? *t : std::string(id);
}

std::string SettingsScreen::row(const char *id, const std::string &value) const
{
	// Persian texts are stored in display order, so the value goes to the left of the name.
	return english() ? text(id) + ": " + value : value + " :" + text(id);
}

void SettingsScreen::onBegin()
{
	// This first refresh is unconditional because shown_ starts with default values: if the real
	// settings equal them and the language is Persian, onTick sees no difference and would leave
	// the labels unwritten.
	refresh();
}

void SettingsScreen::onTick()
{
	// The desktop changes settings too (F11), so the open panel follows them.
	if(current() != shown_ || english() != shownEnglish_)
		refresh();
}

void SettingsScreen::refresh()
{
	const engine::PlayerSettings &s = current();
	// A row without a label is skipped, so a panel need not have them all.
	auto set = [](const engine::Ref<engine::Label> &ref, const std::string &value) {
		if(engine::Label *label = ref.get())
			label->text = value;
	};
	const std::string on = text("on"), off = text("off");
	set(titleText, text("settings"));
	set(musicText, row("music_volume", percent(s.musicVolume)));
	set(effectsText, row("effects_volume", percent(s.effectsVolume)));
	set(uiScaleText, row("ui_scale", percent(s.uiScale)));
	set(fullscreenText, row("fullscreen", s.fullscreen ? on : off));
	set(pauseText, row("pause_on_focus_loss", s.pauseOnFocusLoss ? on : off));
	// A value that is neither low nor medium is shown as high, and RenderScale treats it the same
	// way by stepping it to low.
	const char *quality = s.renderScale == "low"      ? "quality_low"
	                      : s.renderScale == "medium" ? "quality_medium"
	                                                  : "quality_high";
	set(renderScaleText, row("render_scale", text(quality)));
	set(frameRateText, row("show_frame_rate", s.showFrameRate ? on : off));
	set(languageText, row("language", text(english() ? "english" : "persian")));
	// Recording both values ends the difference onTick looks for; otherwise one change would
	// rewrite the labels on every tick.
	shown_ = s;
	shownEnglish_ = english();
}

void SettingsScreen::change(const engine::PlayerSettings &next)
{
	// With a host, own_ stays untouched, since current reads the host's settings.
	if(engine::SettingsHost *host = engine().settings)
		host->change(next);
	else {
		own_ = next;
		engine::ui::setScale(next.uiScale); // no desktop to apply it: this run's canvases follow at once
	}
	refresh();
}

void SettingsScreen::Open()
{
	if(engine::GameObject *p = panel.get())
		p->setActive(true);
	refresh();
}

void SettingsScreen::Close()
{
	if(engine::GameObject *p = panel.get())
		p->setActive(false);
}

void SettingsScreen::Music()
{
	// The copy carries all other settings along, because change replaces the whole set. The other
	// setting actions follow the same pattern.
	engine::PlayerSettings s = current();
	s.musicVolume = nextVolume(s.musicVolume);
	change(s);
}

void SettingsScreen::Effects()
{
	engine::PlayerSettings s = current();
	s.effectsVolume = nextVolume(s.effectsVolume);
	change(s);
}

void SettingsScreen::UiScale()
{
	engine::PlayerSettings s = current();
	// 75 % .. 150 % in quarter steps.
	const int step = static_cast<int>(std::lround(s.uiScale * 4));
	// The scale is counted in quarters: 1.0 is step 4 and becomes 1.25, while 1.5 is step 6 and
	// wraps to 0.75. Anything that rounds below step 3 also goes to 0.75.
	s.uiScale = step >= 6 || step < 3 ? 0.75f : static_cast<float>(step + 1) / 4.0f;
	change(s);
}

void SettingsScreen::Fullscreen()
{
	engine::PlayerSettings s = current();
	s.fullscreen = !s.fullscreen;
	change(s);
}

void SettingsScreen::PauseOnFocusLoss()
{
	engine::PlayerSettings s = current();
	s.pauseOnFocusLoss = !s.pauseOnFocusLoss;
	change(s);
}

void SettingsScreen::RenderScale()
{
	engine::PlayerSettings s = current();
	s.renderScale = s.renderScale == "low" ? "medium" : s.renderScale == "medium" ? "high" : "low";
	change(s);
}

void SettingsScreen::FrameRate()
{
	engine::PlayerSettings s = current();
	s.showFrameRate = !s.showFrameRate;
	change(s);
}

void SettingsScreen::Language()
{
	// The choice is stored before the reload is requested, so the reloaded scene's screen reads
	// the new language when it writes its labels.
	store().setString(core_keys::kLanguage, english() ? core_keys::kFarsi : core_keys::kEnglish);
	engine().loadSceneAsync(std::string(engine().sceneName()));
}

} // namespace game
