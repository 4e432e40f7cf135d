// The settings panel: its buttons step each setting, the host (the desktop's file) takes the changes,
// and the language button switches the game's language and reloads the scene.
#include "game/presentation/settings_screen.h"

#include "engine/runtime/engine.h"
#include "support/files.h"
#include "support/scene_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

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
		addTemplate("settings", test::readSource("content/templates/settings.json"));
		// The game's string tables, as the build stores them.
		std::filesystem::create_directories(content().root() / "strings");
		for(const char *table : {"en.json", "fa.json"})
			std::filesystem::copy_file(std::filesystem::path(SUNFIELD_TEST_CONTENT) / "strings" / table,
			                           content().root() / "strings" / table);
		std::vector<engine::LoadError> errors;
		content().index(errors);
		store().setString("Zabane Bazi", "English");
	}
	std::string fa(const char *id) { return *content().text("fa", id); }

	// Loads a menu with the panel (on the host's settings, when given) and opens it.
	void open(engine::SettingsHost *host = nullptr)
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
		engine().settings = host;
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
	open(&host);
	ASSERT_TRUE(object("Canvas/Settings/Panel")->activeInHierarchy());
	EXPECT_EQ(row("Music"), "Music: 80%");
	EXPECT_EQ(row("PauseOnFocusLoss"), "Pause when away: On");

	struct Case {
		const char *button; // the row pressed
		int presses;        // how many times
		const char *shown;  // its label after
	};
	for(const Case &c : {Case{"Music", 2, "Music: 0%"},
	                     {"Effects", 1, "Effects: 0%"},
	                     {"UiScale", 3, "UI size: 75%"},
	                     {"Fullscreen", 1, "Fullscreen: On"},
	                     {"PauseOnFocusLoss", 1, "Pause when away: Off"},
	                     {"RenderScale", 2, "Picture quality: Medium"},
	                     {"FrameRate", 1, "Frame rate: On"}}) {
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
	EXPECT_EQ(row("Fullscreen"), "Fullscreen: Off");

	tap("Canvas/Settings/Panel/Back");
	EXPECT_FALSE(object("Canvas/Settings/Panel")->activeInHierarchy());
	engine().settings = nullptr;
}

TEST_F(SettingsScreenTest, WithoutAHostItWorksOnItsOwnValues)
{
	open();
	tap("Canvas/Settings/Panel/Music");
	EXPECT_EQ(row("Music"), "Music: 100%");
	tap("Canvas/Settings/Panel/Music");
	EXPECT_EQ(row("Music"), "Music: 0%");
}

TEST_F(SettingsScreenTest, TheLanguageButtonSwitchesTheLanguageAndReloadsTheScene)
{
	open();
	EXPECT_EQ(row("Language"), "Language: English");
	const int loads = engine().loadsCompleted();
	tap("Canvas/Settings/Panel/Language");
	step(2);
	EXPECT_EQ(store().getString("Zabane Bazi"), "Farsi");
	EXPECT_EQ(engine().loadsCompleted(), loads + 1);
	EXPECT_EQ(engine().sceneName(), "Menu");
	// Persian rows put the value first: the stored texts are in display order.
	tap("Canvas/Open");
	EXPECT_EQ(row("Language"), fa("persian") + " :" + fa("language"));
	EXPECT_EQ(component<engine::Label>("Canvas/Settings/Panel/Title")->text, fa("settings"));
}

} // namespace
