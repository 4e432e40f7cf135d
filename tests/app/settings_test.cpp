// The settings file: defaults when missing, a faithful round trip, and malformed files that fall back to
// the defaults with a message naming the file.
#include "app/lib/settings.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class SettingsFileTest : public ::testing::Test {
protected:
	fs::path write(const std::string &text) { return dir_.write("settings.json", text); }
	test::TempDir dir_{"sunfield-settings"}; // scratch folder
};

TEST_F(SettingsFileTest, AMissingFileGivesTheDefaultsQuietly)
{
	std::string message = "left over";
	const engine::PlayerSettings s = app::loadSettings(dir_ / "none.json", message);
	EXPECT_EQ(s, engine::PlayerSettings{});
	EXPECT_TRUE(s.pauseOnFocusLoss);
	EXPECT_EQ(message, "");
}

TEST_F(SettingsFileTest, WhatIsSavedIsReadBack)
{
	engine::PlayerSettings s;
	s.musicVolume = 0.2f;
	s.effectsVolume = 0.6f;
	s.uiScale = 1.25f;
	s.fullscreen = true;
	s.pauseOnFocusLoss = false;
	s.renderScale = "low";
	s.showFrameRate = true;
	const fs::path file = dir_ / "deeper" / "settings.json";
	std::string message;
	ASSERT_TRUE(app::saveSettings(file, s, message)) << message;
	EXPECT_EQ(app::loadSettings(file, message), s);
	EXPECT_EQ(message, "");
	// Nothing but the file itself is left behind.
	EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);

	// The host writes every change through.
	{
		app::FileSettings host(file);
		EXPECT_EQ(host.settings(), s);
		engine::PlayerSettings next = s;
		next.renderScale = "medium";
		host.change(next);
	}
	EXPECT_EQ(app::loadSettings(file, message).renderScale, "medium");
}

TEST_F(SettingsFileTest, MalformedFilesFallBackToDefaultsAndNameTheFile)
{
	struct Case {
		const char *text;     // the file
		const char *mentions; // what the message must say besides the file's name
	};
	for(const Case &c :
	    {Case{"{\"musicVolume\": 0.5,", "not valid JSON"},
	     {"[1, 2]", "JSON object"},
	     {R"({"musicVolume": "loud", "fullscreen": true})", "\"musicVolume\" must be a number"},
	     {R"({"renderScale": "ultra", "uiScale": 1.25})", "\"renderScale\" must be"},
	     {R"({"fullscreen": 1, "showFrameRate": "yes"})", "(and 1 more)"},
	     {R"({"musicVolume": 1e400})", "/musicVolume: the number 1e400 is beyond the range of numbers"}}) {
		const fs::path file = write(c.text);
		std::string message;
		const engine::PlayerSettings s = app::loadSettings(file, message);
		EXPECT_NE(message.find(file.string()), std::string::npos) << c.text << " -> " << message;
		EXPECT_NE(message.find(c.mentions), std::string::npos) << c.text << " -> " << message;
		EXPECT_FLOAT_EQ(s.musicVolume, engine::PlayerSettings{}.musicVolume) << c.text;
		EXPECT_EQ(s.renderScale, "high") << c.text;
		EXPECT_FALSE(s.showFrameRate) << c.text;
	}
	// Good values next to a bad one are kept.
	std::string message;
	const engine::PlayerSettings s =
	    app::loadSettings(write(R"({"musicVolume": "loud", "fullscreen": true})"), message);
	EXPECT_TRUE(s.fullscreen);
	EXPECT_FLOAT_EQ(app::loadSettings(write(R"({"uiScale": 9})"), message).uiScale, 1.5f);
	EXPECT_FLOAT_EQ(app::loadSettings(write(R"({"uiScale": -1e300})"), message).uiScale, 0.75f);
}

} // namespace
