// The settings panel: its buttons step each setting, the host (the desktop's file) takes the changes,
// and the language button switches the game's language and reloads the scene.
#include "game/presentation/settings_screen.h"

#include "engine/scene/engine.h"
#include "support/scene_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// Stands in for the desktop's settings file.
class FakeHost final : public engine::SettingsHost {
public:
	const engine::PlayerSettings &settings() const override { return values; }
	void change(const engine::PlayerSettings &s) override
	{
		values = s;
		++changes;
	}
	engine::PlayerSettings values; // what the file would hold
	int changes = 0;               // change() calls
};

class SettingsScreenTest : public test::SceneFixture {
protected:
	SettingsScreenTest()
	{
		std::ifstream in(std::string(SUNFIELD_SOURCE_DIR) + "/content/templates/settings.json");
		std::stringstream ss;
		ss << in.rdbuf();
		addTemplate("settings", ss.str());
		store().setString("Zabane Bazi", "English");
	}

	void open()
	{
		load(R"({"name": "Menu", "objects": [
			{"name": "Canvas", "components": [{"Canvas": {}}], "children": [
				{"name": "Open", "components": [
					{"RectTransform": {"pos": [0, -300], "size": [200, 60]}},
					{"Image": {}},
					{"Button": {"onClick": [{"target": "Canvas/Settings/Panel", "call": "SettingsScreen.Open"}]}}
				]},
				{"template": "settings", "name": "Settings"}
			]}
		]})");
		step(1);
		tap("Canvas/Open");
	}
	std::string row(const std::string &name)
	{
		return component<engine::Label>("Canvas/Settings/Panel/" + name + "/Text")->text;
	}
};

TEST_F(SettingsScreenTest, EachButtonStepsItsSettingAndTheHostKeepsIt)
{
	FakeHost host;
	engine().settings = &host;
	open();
	ASSERT_TRUE(object("Canvas/Settings/Panel")->activeInHierarchy());
	// Without string tables the ids stand in for the names.
	EXPECT_EQ(row("Music"), "music_volume: 80%");
	EXPECT_EQ(row("PauseOnFocusLoss"), "pause_on_focus_loss: on");

	struct Case {
		const char *button; // the row pressed
		int presses;        // how many times
		const char *shown;  // its label after
	};
	for(const Case &c : {Case{"Music", 2, "music_volume: 0%"}, {"Effects", 1, "effects_volume: 0%"},
	                     {"UiScale", 3, "ui_scale: 75%"}, {"Fullscreen", 1, "fullscreen: on"},
	                     {"PauseOnFocusLoss", 1, "pause_on_focus_loss: off"},
	                     {"RenderScale", 2, "render_scale: quality_medium"}, {"FrameRate", 1, "show_frame_rate: on"}}) {
		for(int i = 0; i < c.presses; ++i)
			tap("Canvas/Settings/Panel/" + std::string(c.button));
		EXPECT_EQ(row(c.button), c.shown) << c.button;
	}
	EXPECT_EQ(host.changes, 11);
	EXPECT_FLOAT_EQ(host.values.musicVolume, 0);
	EXPECT_FLOAT_EQ(host.values.effectsVolume, 0);
	EXPECT_FLOAT_EQ(host.values.uiScale, 0.75f);
	EXPECT_TRUE(host.values.fullscreen);
	EXPECT_FALSE(host.values.pauseOnFocusLoss);
	EXPECT_EQ(host.values.renderScale, "medium");
	EXPECT_TRUE(host.values.showFrameRate);

	// A change made elsewhere (F11 on the desktop) shows on the open panel.
	host.values.fullscreen = false;
	step(1);
	EXPECT_EQ(row("Fullscreen"), "fullscreen: off");

	tap("Canvas/Settings/Panel/Back");
	EXPECT_FALSE(object("Canvas/Settings/Panel")->activeInHierarchy());
	engine().settings = nullptr;
}

TEST_F(SettingsScreenTest, WithoutAHostItWorksOnItsOwnValues)
{
	open();
	tap("Canvas/Settings/Panel/Music");
	EXPECT_EQ(row("Music"), "music_volume: 100%");
	tap("Canvas/Settings/Panel/Music");
	EXPECT_EQ(row("Music"), "music_volume: 0%");
}

TEST_F(SettingsScreenTest, TheLanguageButtonSwitchesTheLanguageAndReloadsTheScene)
{
	open();
	EXPECT_EQ(row("Language"), "language: english");
	const int loads = engine().loadsCompleted();
	tap("Canvas/Settings/Panel/Language");
	step(2);
	EXPECT_EQ(store().getString("Zabane Bazi"), "Farsi");
	EXPECT_EQ(engine().loadsCompleted(), loads + 1);
	EXPECT_EQ(engine().sceneName(), "Menu");
	// Persian rows put the value first: the stored texts are in display order.
	tap("Canvas/Open");
	EXPECT_EQ(row("Language"), "persian :language");
}

} // namespace
