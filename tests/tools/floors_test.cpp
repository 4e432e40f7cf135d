// The floors check: which folder may include which, and a fixture tree whose sideways include fails it.
#include "floors/floors.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(Floors, FoldersOfFilesAndIncludes)
{
	const floors::Rules &rules = floors::projectRules();
	EXPECT_EQ(floors::folderOf("game/player/tir.cpp", rules), "game/player");
	EXPECT_EQ(floors::folderOf("game/register_components.cpp", rules), "game");
	EXPECT_EQ(floors::folderOf("engine/scene/scene.h", rules), "engine/scene");
	EXPECT_EQ(floors::folderOf("platform/sdl/draw.cpp", rules), "platform");
	EXPECT_EQ(floors::folderOf("box2d/box2d.h", rules), "");
}

TEST(Floors, WhoMayIncludeWhom)
{
	struct Case {
		const char *from, *to;
		bool allowed;
	};
	const Case cases[] = {
	    {"game/player", "game/player", true},
	    {"game/player", "game/core", true},          // downward
	    {"game/player", "game/presentation", true},  // downward
	    {"game/farm", "game/inventory", true},       // a subsystem onto inventory
	    {"game/forge", "game/player", true},         // a folder not named sits with the subsystems
	    {"game/ads", "game/farm", true},             // ads rewards into every subsystem
	    {"game/farm", "engine/ui", true},            // the engine is beneath the whole game
	    {"game", "game/ads", true},                  // the root list gathers every floor
	    {"game/farm", "game/creatures", false},      // siblings
	    {"game/forge", "game/farm", false},          // siblings, one of them not named
	    {"game/core", "game/player", false},         // upward
	    {"game/presentation", "game/player", false}, // upward
	    {"game/inventory", "game/ads", false},       // upward
	    {"game/player", "game", false},              // the root list
	    {"engine/scene", "engine/ui", false},        // the engine's bottom floor
	    {"engine/scene", "engine/core", true},       // beneath it
	    {"engine/ui", "engine/anim", true},          // the engine's services meet
	    {"engine/core", "engine/scene", false},      // upward
	    {"engine/ui", "game/player", false},         // the engine knows no game
	    {"game/player", "platform", false},          // nor the game the platform
	    {"app", "platform", true},
	};
	for(const Case &c : cases) {
		const std::string why = floors::refusal(c.from, c.to, floors::projectRules());
		EXPECT_EQ(why.empty(), c.allowed) << c.from << " -> " << c.to << ": " << why;
	}
}

class FloorsTree : public ::testing::Test {
protected:
	FloorsTree()
	{
		root = fs::temp_directory_path() / ("sunfield-floors-" + std::to_string(getpid()));
		fs::remove_all(root);
	}
	~FloorsTree() override { fs::remove_all(root); }

	void write(const std::string &file, const std::string &text)
	{
		fs::create_directories((root / file).parent_path());
		std::ofstream(root / file) << text;
	}

	fs::path root;
};

TEST_F(FloorsTree, ASidewaysIncludeFailsWithItsFileAndLine)
{
	write("game/farm/plot.cpp", "#include \"game/farm/plot.h\"\n"
	                            "\n"
	                            "#include \"game/core/clock.h\"\n"
	                            "  #  include \"game/creatures/bite.h\" // a comment\n"
	                            "#include <vector>\n"
	                            "// #include \"game/creatures/commented.h\"\n");
	write("game/farm/plot.h", "#pragma once\n#include \"engine/scene/component.h\"\n");
	write("game/ads/reward.cpp", "#include \"game/farm/plot.h\"\n");
	write("engine/ui/ui.cpp", "#include \"engine/anim/animator.h\"\n#include \"game/player/player.h\"\n");

	const std::vector<floors::Violation> found = floors::check(root, floors::projectRules());
	ASSERT_EQ(found.size(), 2u);
	EXPECT_EQ(found[0].file, "engine/ui/ui.cpp");
	EXPECT_EQ(found[0].line, 2);
	EXPECT_EQ(found[1].file, "game/farm/plot.cpp");
	EXPECT_EQ(found[1].line, 4);
	EXPECT_NE(found[1].what.find("sibling game/creatures"), std::string::npos) << found[1].what;
}

TEST_F(FloorsTree, AnExceptionAllowsOneFileOnlyAndAStaleOneIsReported)
{
	floors::Rules rules = floors::projectRules();
	rules.exceptions = {{"game/core/sleep.cpp", "game/player", "a contract"},
	                    {"game/core/gone.cpp", "game/player", "already removed"}};
	write("game/core/sleep.cpp", "#include \"game/player/looks.h\"\n");
	write("game/core/clock.cpp", "#include \"game/player/looks.h\"\n");

	std::vector<floors::Exception> unused;
	const std::vector<floors::Violation> found = floors::check(root, rules, &unused);
	ASSERT_EQ(found.size(), 1u);
	EXPECT_EQ(found[0].file, "game/core/clock.cpp");
	ASSERT_EQ(unused.size(), 1u);
	EXPECT_EQ(unused[0].file, "game/core/gone.cpp");
}

} // namespace
