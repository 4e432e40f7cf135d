// Scene buttons, the road from the start menu to the map, the position keeper and the quit button.

#include "engine/data/content.h"
#include "engine/runtime/engine.h"
#include "engine/ui/ui.h"
#include "game/core/load_scene.h"
#include "game/core/save_position.h"
#include "support/log_capture.h"
#include "support/scene_fixture.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <limits>

namespace {

using nlohmann::json;

// A scene with one scene button at Canvas/<button> and a loading screen with two labels.
std::string buttonScene(const std::string &name, const std::string &button, const json &settings)
{
	json loadScene = {
	    {"loadingscene", "Canvas/Loading"}, {"txt", "Canvas/Loading/Fa"}, {"txtEn", "Canvas/Loading/En"}};
	if(settings.is_object())
		loadScene.update(settings);
	const json scene = {
	    {"name", name},
	    {"objects",
	     {{{"name", "Canvas"},
	       {"components", {{{"Canvas", json::object()}}}},
	       {"children",
	        {{{"name", button},
	          {"components",
	           {{{"RectTransform", {{"size", {200, 80}}}}},
	            {{"Button", {{"onClick", {{{"call", "LoadScene.Load"}}}}}}},
	            {{"LoadScene", loadScene}}}}},
	         {{"name", "Loading"},
	          {"active", false},
	          {"children",
	           {{{"name", "Fa"}, {"components", {{{"Label", {{"text", "scene fa"}}}}}}},
	            {{"name", "En"}, {"components", {{{"Label", {{"text", "scene en"}}}}}}}}}}}}}}}};
	return scene.dump();
}

// A playable scene: a camera with a position keeper, the player, and the horse, dog and their homes hidden.
std::string keeperScene(const std::string &name, const json &settings)
{
	json keeper = {{"Player", "PLAYER"},       {"Horse", "Horse"},  {"feed", "Trough"},  {"Hapo", "Hapo"},
	               {"KhoneHapo", "Dog House"}, {"posX", "PosXMap"}, {"posY", "PosYMap"}, {"interval", 2}};
	if(settings.is_object())
		keeper.update(settings);
	const json scene = {{"name", name},
	                    {"objects",
	                     {{{"name", "Main Camera"},
	                       {"position", {7, 7, -10}},
	                       {"components", {{{"Camera", json::object()}}, {{"SavePosition", keeper}}}}},
	                      {{"name", "PLAYER"}, {"tag", "Player"}, {"position", {5, 5, 1}}},
	                      {{"name", "Horse"}, {"active", false}, {"position", {9, 9, 2}}},
	                      {{"name", "Trough"}, {"active", false}},
	                      {{"name", "Hapo"}, {"active", false}, {"position", {8, 8, 3}}},
	                      {{"name", "Dog House"}, {"active", false}}}}};
	return scene.dump();
}

class ScenesTest : public test::SceneFixture {
protected:
	engine::Vec3 at(const std::string &path)
	{
		engine::GameObject *o = object(path);
		EXPECT_NE(o, nullptr) << path;
		return o ? o->worldPosition() : engine::Vec3{};
	}
	bool active(const std::string &path)
	{
		engine::GameObject *o = object(path);
		EXPECT_NE(o, nullptr) << path;
		return o && o->activeSelf();
	}
	void moveTo(const std::string &path, float x, float y)
	{
		object(path)->setWorldPosition(engine::Vec2{x, y});
	}
	std::string label(const std::string &path) { return component<engine::Label>(path)->text; }
};

#define EXPECT_AT(actual, ex, ey, ez)                                                                        \
	do {                                                                                                     \
		const engine::Vec3 got_ = (actual);                                                                  \
		EXPECT_FLOAT_EQ(got_.x, ex);                                                                         \
		EXPECT_FLOAT_EQ(got_.y, ey);                                                                         \
		EXPECT_FLOAT_EQ(got_.z, ez);                                                                         \
	} while(0)

// A new game: menu -> Character -> map (asked as "map", found as "Map") at the origin; the next launch
// continues on the map directly.
TEST_F(ScenesTest, NewGameGoesThroughTheCharacterSceneToTheMapAndTheNextLaunchContinuesThere)
{
	addScene(buttonScene("Character", "Start", {{"load", true}, {"charctr", true}}));
	addScene(keeperScene("Map", {{"Asb", true}}));
	load(buttonScene("Menu", "Play", {{"load", true}}));
	step();
	EXPECT_EQ(component<game::LoadScene>("Canvas/Play")->lvlName, "Character");

	tap("Canvas/Play");
	EXPECT_EQ(engine().sceneName(), "Menu") << "the load lands at the end of the next frame";
	step();
	ASSERT_EQ(engine().sceneName(), "Character");
	step();
	EXPECT_EQ(component<game::LoadScene>("Canvas/Start")->lvlName, "map");

	tap("Canvas/Start");
	step();
	ASSERT_EQ(engine().sceneName(), "Map");
	step();
	EXPECT_EQ(store().getString("LevelName"), "Map");
	EXPECT_EQ(component<game::SavePosition>("Main Camera")->SceneName, "Map");
	EXPECT_AT(at("PLAYER"), 0, 0, 1);
	EXPECT_AT(at("Main Camera"), 0, 0, -10);

	ASSERT_TRUE(engine().loadSceneNow("Menu"));
	step();
	EXPECT_EQ(component<game::LoadScene>("Canvas/Play")->lvlName, "Map");
	tap("Canvas/Play");
	step();
	EXPECT_EQ(engine().sceneName(), "Map");
}

// Which scene a button opens, by the saved "LevelName" and its flags.
TEST_F(ScenesTest, ButtonsChooseTheirSceneFromTheSave)
{
	struct Case {
		const char *levelName; // saved "LevelName"
		json settings;         // the button's flags and scene name
		const char *opens;     // lvlName after start
	};
	const Case cases[] = {
	    {"", {{"load", true}}, "Character"},        {"", {{"load", true}, {"charctr", true}}, "map"},
	    {"Barfi", {{"load", true}}, "Barfi"},       {"Barfi", {{"load", true}, {"charctr", true}}, "Barfi"},
	    {"Barfi", {{"lvlName", "House"}}, "House"}, {"", {{"lvlName", "House"}, {"charctr", true}}, "House"},
	};
	int n = 0;
	for(const Case &c : cases) {
		SCOPED_TRACE(c.settings.dump() + " with LevelName \"" + c.levelName + "\"");
		store().setString("LevelName", c.levelName);
		load(buttonScene("Buttons" + std::to_string(n++), "Go", c.settings));
		step();
		EXPECT_EQ(component<game::LoadScene>("Canvas/Go")->lvlName, c.opens);
	}
}

// Load unpauses and shows the loading screen at once; the scene changes a frame later.
TEST_F(ScenesTest, LoadUnpausesAndShowsTheLoadingScreen)
{
	addScene(keeperScene("House", {}));
	load(buttonScene("Menu", "Go", {{"lvlName", "House"}}));
	step();
	engine().setTimeScale(0);
	tap("Canvas/Go");
	EXPECT_EQ(engine().timeScale(), 1.0f);
	EXPECT_TRUE(active("Canvas/Loading"));
	EXPECT_EQ(engine().sceneName(), "Menu");
	step();
	EXPECT_EQ(engine().sceneName(), "House");
}

// LoadMenu writes the text of the chosen language only, leaves the pause and the loading screen alone.
TEST_F(ScenesTest, LoadMenuWritesTheLoadingTextOfTheLanguage)
{
	struct Case {
		const char *language; // saved "Zabane Bazi"
		const char *persian;  // the txt label afterwards
		const char *english;  // the txtEn label afterwards
	};
	const Case cases[] = {
	    {"English", "scene fa", "Loading..."},
	    {"Farsi", game::kLoadingPersian, "scene en"},
	    {"", game::kLoadingPersian, "scene en"},
	};
	addScene(keeperScene("House", {}));
	int n = 0;
	for(const Case &c : cases) {
		SCOPED_TRACE(c.language);
		store().setString("Zabane Bazi", c.language);
		load(buttonScene("Menu" + std::to_string(n++), "Go", {{"lvlName", "House"}}));
		step();
		engine().setTimeScale(0);
		component<game::LoadScene>("Canvas/Go")->LoadMenu();
		EXPECT_EQ(label("Canvas/Loading/Fa"), c.persian);
		EXPECT_EQ(label("Canvas/Loading/En"), c.english);
		EXPECT_FALSE(active("Canvas/Loading"));
		step(2);
		EXPECT_EQ(engine().sceneName(), "House");
		EXPECT_EQ(engine().timeScale(), 0.0f);
		engine().setTimeScale(1);
	}
}

// The Persian loading text comes from the string table when it has one.
TEST_F(ScenesTest, LoadMenuTakesThePersianTextFromTheStringTable)
{
	const std::filesystem::path strings = content().root() / "strings";
	std::filesystem::create_directories(strings);
	std::ofstream(strings / "fa.json") << R"({"loading": "from the table"})";
	std::vector<engine::LoadError> errors;
	ASSERT_TRUE(content().index(errors));
	addScene(keeperScene("House", {}));
	load(buttonScene("Menu", "Go", {{"lvlName", "House"}}));
	step();
	component<game::LoadScene>("Canvas/Go")->LoadMenu();
	EXPECT_EQ(label("Canvas/Loading/Fa"), "from the table");
}

// The built string table and the fallback text are the same stored form.
TEST(LoadingText, BuiltTableMatchesTheFallback)
{
	engine::Content built(SUNFIELD_TEST_CONTENT);
	std::vector<engine::LoadError> errors;
	built.index(errors);
	const std::string *text = built.text("fa", "loading");
	ASSERT_NE(text, nullptr) << "strings/fa.json has no \"loading\"";
	EXPECT_EQ(*text, game::kLoadingPersian);
}

// Saved positions are restored at start: the player keeps its depth, the camera sits at depth -10.
TEST_F(ScenesTest, KeeperRestoresThePlayerAndTheCamera)
{
	store().setFloat("PosXMap", 3.5f);
	store().setFloat("PosYMap", -2);
	load(keeperScene("Meadow", {}));
	step();
	EXPECT_EQ(store().getString("LevelName"), "Meadow");
	EXPECT_AT(at("PLAYER"), 3.5f, -2, 1);
	EXPECT_AT(at("Main Camera"), 3.5f, -2, -10);
}

// A saved position that is not finite or lies outside the world reads as missing and is logged: the
// player, with a body the physics world steps, and the horse start at the origin.
TEST_F(ScenesTest, KeeperReadsAPositionOutsideTheWorldAsMissing)
{
	const float odd[] = {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
	                     1e30f, -100001};
	int n = 0;
	for(const float v : odd) {
		SCOPED_TRACE(v);
		store().setFloat("PosXMap", 2);
		store().setFloat("PosYMap", v);
		store().setInt("Horse", 1);
		store().setFloat("AsbX", v);
		store().setFloat("AsbY", 3);
		json scene = json::parse(keeperScene("Meadow" + std::to_string(n++), {{"Asb", true}}));
		scene["objects"][1]["components"] = {{{"Rigidbody", {{"gravityScale", 0}}}},
		                                     {{"BoxCollider", {{"size", {1, 1}}}}}};
		test::LogCapture log;
		load(scene.dump());
		step(3);
		EXPECT_AT(at("PLAYER"), 0, 0, 1);
		EXPECT_AT(at("Main Camera"), 0, 0, -10);
		EXPECT_AT(at("Horse"), 0, 0, 2);
		EXPECT_TRUE(log.mentions(R"(saved position "PosXMap", "PosYMap")"))
		    << ::testing::PrintToString(log.lines);
		EXPECT_TRUE(log.mentions(R"(saved position "AsbX", "AsbY")")) << ::testing::PrintToString(log.lines);
	}
}

// The first save is on the first frame, the next ones every 2 s of game time after it.
TEST_F(ScenesTest, KeeperSavesOnItsFirstFrameThenEveryTwoSeconds)
{
	load(keeperScene("Map", {}));
	EXPECT_FALSE(store().hasKey("PosXMap"));
	step();
	EXPECT_TRUE(store().hasKey("PosXMap"));
	EXPECT_TRUE(store().hasKey("PosYMap"));

	moveTo("PLAYER", 4, -6);
	step(119); // 2 s after the first frame is frame 121
	EXPECT_EQ(store().getFloat("PosXMap"), 0);
	step();
	EXPECT_EQ(store().getFloat("PosXMap"), 4);
	EXPECT_EQ(store().getFloat("PosYMap"), -6);
	EXPECT_FLOAT_EQ(component<game::SavePosition>("Main Camera")->nextTime, 241.0f / 60);

	moveTo("PLAYER", 1, 1);
	step(119);
	EXPECT_EQ(store().getFloat("PosXMap"), 4);
	step();
	EXPECT_EQ(store().getFloat("PosXMap"), 1);
}

// Game time drives the saves: a paused game saves nothing.
TEST_F(ScenesTest, KeeperWaitsOnGameTime)
{
	load(keeperScene("Map", {}));
	step();
	engine().setTimeScale(0);
	moveTo("PLAYER", 4, 4);
	seconds(5);
	EXPECT_EQ(store().getFloat("PosXMap"), 0);
	engine().setTimeScale(1);
	seconds(2);
	EXPECT_EQ(store().getFloat("PosXMap"), 4);
}

// The horse, the dog and their trough and house come out only when owned and when the scene keeps them.
TEST_F(ScenesTest, HorseAndDogAppearOnlyWhenOwnedAndKept)
{
	struct Case {
		int horse, hapo; // saved "Horse" and "Hapo"
		bool asb;        // the scene keeps them
		bool horseShown; // horse and trough active
		bool dogShown;   // dog and dog house active
	};
	const Case cases[] = {
	    {1, 1, true, true, true},    {1, 0, true, true, false},  {0, 1, true, false, true},
	    {1, 1, false, false, false}, {2, 2, true, false, false},
	};
	int n = 0;
	for(const Case &c : cases) {
		SCOPED_TRACE(testing::Message() << "Horse " << c.horse << " Hapo " << c.hapo << " Asb " << c.asb);
		store().setInt("Horse", c.horse);
		store().setInt("Hapo", c.hapo);
		store().setFloat("AsbX", -3);
		store().setFloat("AsbY", 4);
		store().setFloat("HapoX", 6);
		store().setFloat("HapoY", -1);
		load(keeperScene("Farm" + std::to_string(n++), {{"Asb", c.asb}}));
		step();
		EXPECT_EQ(active("Horse"), c.horseShown);
		EXPECT_EQ(active("Trough"), c.horseShown);
		EXPECT_EQ(active("Hapo"), c.dogShown);
		EXPECT_EQ(active("Dog House"), c.dogShown);
		if(c.horseShown)
			EXPECT_AT(at("Horse"), -3, 4, 2);
		else
			EXPECT_AT(at("Horse"), 9, 9, 2);
		if(c.dogShown)
			EXPECT_AT(at("Hapo"), 6, -1, 3);
		else
			EXPECT_AT(at("Hapo"), 8, 8, 3);
	}
}

// Only the horse and the dog that are out get their positions saved.
TEST_F(ScenesTest, KeeperSavesTheHorseAndTheDogThatAreOut)
{
	store().setInt("Horse", 1);
	load(keeperScene("Map", {{"Asb", true}}));
	step();
	moveTo("Horse", 10, 11);
	moveTo("Hapo", 12, 13);
	seconds(2);
	EXPECT_EQ(store().getFloat("AsbX"), 10);
	EXPECT_EQ(store().getFloat("AsbY"), 11);
	EXPECT_FALSE(store().hasKey("HapoX"));
	EXPECT_FALSE(store().hasKey("SortX")) << "the ride's keys belong to the ice land";
}

// In the ice land the Horse slot is the ride: shown, restored and saved under "Sort" keys when owned.
TEST_F(ScenesTest, IceLandRideIsRestoredAndSaved)
{
	store().setInt("Sortme", 1);
	store().setInt("Horse", 1); // a horse owned on the map does not come into the ice land
	store().setFloat("SortX", 2);
	store().setFloat("SortY", 3);
	store().setFloat("PosXBarfi", -7);
	store().setFloat("PosYBarfi", 8);
	load(keeperScene("Barfi", {{"Barfi", true}, {"posX", "PosXBarfi"}, {"posY", "PosYBarfi"}}));
	step();
	EXPECT_EQ(store().getString("LevelName"), "Barfi");
	EXPECT_AT(at("PLAYER"), -7, 8, 1);
	EXPECT_TRUE(active("Horse"));
	EXPECT_FALSE(active("Trough"));
	EXPECT_AT(at("Horse"), 2, 3, 2);
	moveTo("Horse", 5, 6);
	moveTo("PLAYER", 1, 2);
	seconds(2);
	EXPECT_EQ(store().getFloat("SortX"), 5);
	EXPECT_EQ(store().getFloat("SortY"), 6);
	EXPECT_EQ(store().getFloat("PosXBarfi"), 1);
	EXPECT_FALSE(store().hasKey("AsbX"));
}

TEST_F(ScenesTest, IceLandRideStaysAwayUntilOwned)
{
	load(keeperScene("Barfi", {{"Barfi", true}}));
	step();
	EXPECT_FALSE(active("Horse"));
	seconds(2);
	EXPECT_FALSE(store().hasKey("SortX"));
}

// A scene that neither restores nor saves the player still becomes the scene to continue in.
TEST_F(ScenesTest, LoadNakonLeavesThePlayerWhereTheSceneHasHim)
{
	store().setFloat("PosXMap", 3);
	store().setInt("Horse", 1);
	load(keeperScene("Shop", {{"LoadNakon", true}, {"Asb", true}}));
	step();
	EXPECT_EQ(store().getString("LevelName"), "Shop");
	EXPECT_AT(at("PLAYER"), 5, 5, 1);
	EXPECT_AT(at("Main Camera"), 7, 7, -10);
	EXPECT_TRUE(active("Horse")) << "the horse is restored even where the player is not";
	moveTo("PLAYER", 1, 1);
	moveTo("Horse", 1, 1);
	seconds(3);
	EXPECT_EQ(store().getFloat("PosXMap"), 3);
	EXPECT_FALSE(store().hasKey("PosYMap"));
	EXPECT_FALSE(store().hasKey("AsbX"));
}

// Sleeping disables the keeper and the respawn destroys it, so the positions they wrote stay.
TEST_F(ScenesTest, StoppedKeeperNoLongerSaves)
{
	for(bool destroy : {false, true}) {
		SCOPED_TRACE(destroy ? "destroyed" : "disabled");
		load(keeperScene(destroy ? "Map" : "Mine", {}));
		step();
		auto *keeper = component<game::SavePosition>("Main Camera");
		if(destroy)
			keeper->destroy();
		else
			keeper->setEnabled(false);
		store().setFloat("PosXMap", 0);
		moveTo("PLAYER", 9, 9);
		seconds(3);
		EXPECT_EQ(store().getFloat("PosXMap"), 0);
	}
}

TEST_F(ScenesTest, ExitButtonQuits)
{
	load(R"({"name": "Menu", "objects": [{"name": "Canvas", "components": [{"Canvas": {}}], "children": [
		{"name": "Exit", "components": [{"RectTransform": {}}, {"Button": {"onClick": [{"call": "exit.exiting"}]}},
			{"exit": {}}]}]}]})");
	step();
	EXPECT_FALSE(engine().quitRequested());
	tap("Canvas/Exit");
	EXPECT_TRUE(engine().quitRequested());
}

} // namespace
