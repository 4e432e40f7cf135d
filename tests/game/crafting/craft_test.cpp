// Crafting: a first press crafts and a second equips, a short material plays the error sound and takes
// nothing, level locks, clothes, the sprinkler through the real farm, pausing menus, blueprints and the
// tier picture.

#include "engine/runtime/engine.h"
#include "engine/ui/ui.h"
#include "game/crafting/craft.h"
#include "game/farm/farm_things.h"
#include "sfx/synth.h"
#include "support/scene_fixture.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Presses crafting components from code and checks what they leave behind in the store, the scene
// and the list of started sounds. A test puts material counts and levels into the store, loads a
// scene written as inline JSON, steps frames so that the components can read the store, then calls
// Craft or OpenAndClose directly. The store outlives a scene load, which is how the sprinkler made
// on the bench reaches the field loaded after it. The sound clips are silent files that the
// fixture writes before it indexes the content. The last two tests load small scenes of their own
// instead of the shared bench.
void writeSilence(const std::filesystem::path &file)
{
	// An output stream does not create missing folders; without this the open would fail and no
	// file would appear.
	std::filesystem::create_directories(file.parent_path());
	// The vector's samples start at zero, hence the silence. Binary mode keeps the bytes as they
	// are on Windows, and the temporary stream closes at the end of the statement, so the file is
	// complete before the content is indexed.
	std::ofstream(file, std::ios::binary) << sfx::wavBytes(std::vector<std::int16_t>(800), 8000);
}

class CraftTest : public test::SceneFixture {
protected:
	// The files have to exist before index() runs, because the bench's AudioSources name the clips
	// "craft" and "error".
	CraftTest()
	{
		writeSilence(content().root() / "audio" / "craft.wav");
		writeSilence(content().root() / "audio" / "error.wav");
		std::vector<engine::LoadError> errors;
		content().index(errors);
	}

	// Builds the JSON of one recipe object. The costs text is pasted in as raw JSON members, so it
	// must hold pairs such as "choobNeed": 5 with no comma at either end; the template adds both
	// commas itself. The name goes in unescaped and also forms the paths, so it must not contain a
	// quote or a slash.
	static std::string recipe(const std::string &name, int tier, const std::string &costs, int level = 0)
	{
		// References are full scene paths, so the object works only as a child of Canvas/Menu. For
		// "Axe 2" the wood label becomes Canvas/Menu/Axe 2/Button/Costs/Wood.
		const std::string p = "Canvas/Menu/" + name;
		return R"({"name": ")" + name +
		       R"(", "components": [{"RectTransform": {}}, {"Crafting": {"Tabar": true,
			"indexTabr": )" +
		       std::to_string(tier) + "," + costs + R"(, "lvlNeed": )" + std::to_string(level) +
		       R"(, "choobtxt": ")" + p + R"(/Button/Costs/Wood", "ahntxt": ")" + p + R"(/Button/Costs/Iron",
			"btn": ")" +
		       p + R"(/Button", "Gerdi": "made", "things": ")" + p + R"(/Button/Costs",
			"Tik": "Canvas/Menu/Tik", "axRo": ")" +
		       p + R"(/Lock"}}], "children": [
			{"name": "Button", "components": [{"RectTransform": {}}, {"Image": {"sprite": "recipe"}}, {"Button": {}}],
				"children": [{"name": "Costs", "children": [
					{"name": "Wood", "components": [{"RectTransform": {}}, {"Label": {}}]},
					{"name": "Iron", "components": [{"RectTransform": {}}, {"Label": {}}]}]}]},
			{"name": "Lock", "components": [{"RectTransform": {}}, {"Image": {}}]}]})";
	}

	// The player with his equipment display, the two sounds and a menu of two axe recipes, a shirt and
	// the sprinkler.
	void loadBench()
	{
		// Both axe recipes name the same Tik object, so a single check mark serves the two of
		// them, while the shirt has its own. TabrUp and lebasUp are indexed by the saved tier: a
		// tabar of 2 puts "axe_2" on the player. Tier 1 costs 5 wood; tier 2 costs 8 wood and 1
		// iron and needs level 2.
		load(R"({"name": "Bench", "objects": [
			{"name": "PLAYER", "tag": "Player", "components": [{"ManageTabrMabar": {"Tabar": "PLAYER/Axe",
				"TabrUp": ["none", "axe_1", "axe_2"], "lebasUp": ["none", "vest_1"], "Lebas": "PLAYER/Vest"}}],
				"children": [{"name": "Axe", "components": [{"Sprite": {}}]}, {"name": "Vest", "components": [{"Sprite": {}}]}]},
			{"name": "error seda", "components": [{"AudioSource": {"clip": "error"}}]},
			{"name": "craft seda", "components": [{"AudioSource": {"clip": "craft"}}]},
			{"name": "Canvas", "components": [{"Canvas": {}}], "children": [
				{"name": "Menu", "components": [{"RectTransform": {}}], "children": [
					{"name": "Tik", "active": false, "components": [{"RectTransform": {}}, {"Image": {}}]},
					)" +
		     recipe("Axe 1", 1, R"("choobNeed": 5)") + "," +
		     recipe("Axe 2", 2, R"("choobNeed": 8, "AhnNeed": 1)", 2) + R"(,
					{"name": "Shirt 1", "components": [{"RectTransform": {}}, {"ClothCraft": {"Lebas": true, "index": 1,
						"PashmNeed": 3, "btnSprite": "Canvas/Menu/Shirt 1", "Gerdi": "made", "Tik": "Canvas/Menu/Shirt Tik"}},
						{"Image": {"sprite": "shirt"}}]},
					{"name": "Shirt Tik", "active": false, "components": [{"RectTransform": {}}, {"Image": {}}]},
					{"name": "Sprinkler", "components": [{"RectTransform": {}}, {"CraftSpinkler": {"Esm": "Spinkler Farm",
						"AhnNeed": 2, "rohNeed": 3, "coinNeed": 50, "Thing": "Canvas/Menu/Sprinkler/Costs",
						"tik": "Canvas/Menu/Sprinkler/Made", "rohTxt": "Canvas/Menu/Sprinkler/Costs/Souls",
						"coinTxt": "Canvas/Menu/Sprinkler/Costs/Coins"}}],
						"children": [{"name": "Costs", "children": [
							{"name": "Souls", "components": [{"RectTransform": {}}, {"Label": {}}]},
							{"name": "Coins", "components": [{"RectTransform": {}}, {"Label": {}}]}]},
							{"name": "Made", "active": false}]}
				]}
			]}
		]})");
		// One frame runs the components on the loaded scene. Whatever sounds started up to here
		// are then dropped, so sounds() reports the test's own presses.
		step(1);
		engine().soundsStarted.clear();
	}
	// The check marks move between buttons, so they are found by their components, not their paths.
	engine::GameObject *tik() { return component<game::Crafting>("Canvas/Menu/Axe 1")->Tik.get(); }
	engine::GameObject *shirtTik() { return component<game::ClothCraft>("Canvas/Menu/Shirt 1")->Tik.get(); }
	// The bench holds tiers 1 and 2, and the result of the lookup is dereferenced at once, so ask
	// for no other tier.
	game::Crafting &axe(int tier)
	{
		return *component<game::Crafting>("Canvas/Menu/Axe " + std::to_string(tier));
	}
	std::string picture(const std::string &path) { return component<engine::Image>(path)->sprite; }
	// Returns the clips started since the last call and empties the list, so each check covers the
	// presses after the previous check. A second call in a row returns nothing.
	std::vector<std::string> sounds()
	{
		std::vector<std::string> out = engine().soundsStarted;
		engine().soundsStarted.clear();
		return out;
	}
};

// Walks tier 2 through refusal, crafting and equipping, then goes back to tier 1, with the counts
// carried from one stage to the next.
TEST_F(CraftTest, AFirstPressCraftsASecondEquipsAShortOnePlaysTheError)
{
	store().setInt("tabar", 1);
	store().setInt("choob", 7);
	store().setInt("shmsh-ahn", 1);
	store().setInt("level", 2);
	loadBench();
	step(2); // the lock goes the frame after the level is read
	EXPECT_FALSE(object("Canvas/Menu/Axe 2/Lock")->activeSelf());
	// The label gives the amount held, then the cost in brackets. It is red because 7 is less than
	// 8.
	EXPECT_EQ(component<engine::Label>("Canvas/Menu/Axe 2/Button/Costs/Wood")->text, "7 (8)");
	EXPECT_EQ(component<engine::Label>("Canvas/Menu/Axe 2/Button/Costs/Wood")->color,
	          (engine::Color{1, 0, 0, 1}));

	// Wood is one short while the single iron would do. Both counts must stay, which shows that
	// the costs are checked together before any is taken.
	axe(2).Craft();
	EXPECT_EQ(sounds(), std::vector<std::string>{"error"});
	EXPECT_EQ(store().getInt("choob"), 7);
	EXPECT_EQ(store().getInt("shmsh-ahn"), 1);
	EXPECT_EQ(store().getInt("tabarAxe 2"), 0);

	// 9 wood less 8 leaves 1, and 1 iron less 1 leaves 0. That tier 2 is made is kept under
	// "tabar" followed by the object's name.
	store().setInt("choob", 9);
	axe(2).Craft();
	EXPECT_EQ(sounds(), std::vector<std::string>{"craft"});
	EXPECT_EQ(store().getInt("choob"), 1);
	EXPECT_EQ(store().getInt("shmsh-ahn"), 0);
	EXPECT_EQ(store().getInt("tabarAxe 2"), 1);
	EXPECT_EQ(picture("Canvas/Menu/Axe 2/Button"), "made");
	EXPECT_FALSE(object("Canvas/Menu/Axe 2/Button/Costs")->activeSelf());
	// Made is not equipped: the tier in hand and the check mark stay.
	EXPECT_EQ(store().getInt("tabar"), 1);
	// The mark hangs under a recipe's Button, so its grandparent tells which recipe is marked.
	EXPECT_EQ(tik()->parent()->name, "Button");
	EXPECT_EQ(tik()->parent()->parent()->name, "Axe 1");

	// The same call now equips, because the made key is set. It is silent and the last piece of
	// wood stays.
	axe(2).Craft();
	EXPECT_TRUE(sounds().empty());
	EXPECT_EQ(store().getInt("tabar"), 2);
	EXPECT_EQ(store().getInt("choob"), 1);
	EXPECT_EQ(tik()->parent()->parent()->name, "Axe 2");
	EXPECT_EQ(object("PLAYER/Axe")->get<engine::Sprite>()->sprite, "axe_2");

	// Back to the made tier 1: equipped again, nothing taken.
	axe(1).Craft();
	// The one piece of wood left would not pay tier 1's cost of 5, so this press works only
	// because the tier in hand at load already counts as made.
	EXPECT_EQ(store().getInt("tabar"), 1);
	EXPECT_EQ(store().getInt("choob"), 1);
	EXPECT_EQ(tik()->parent()->parent()->name, "Axe 1");
}

// A new farmer's axe shows as made and equipped; pressing it costs nothing.
TEST_F(CraftTest, ATierInHandShowsMadeAndCostsNothing)
{
	// Only the equipped tier is stored, not "tabarAxe 1", so the made picture has to follow from
	// tabar itself.
	store().setInt("tabar", 1);
	store().setInt("choob", 20);
	loadBench();
	EXPECT_EQ(picture("Canvas/Menu/Axe 1/Button"), "made");
	EXPECT_TRUE(tik()->activeSelf());
	// 20 wood could pay the cost of 5 four times over; the unchanged count shows that the press
	// did not buy.
	axe(1).Craft();
	EXPECT_EQ(store().getInt("choob"), 20);
	EXPECT_EQ(store().getInt("tabar"), 1);
}

// The materials cover tier 2's 8 wood and 1 iron from the start, so the level alone decides
// whether the press works.
TEST_F(CraftTest, ALockedRecipeTakesNoPress)
{
	store().setInt("choob", 20);
	store().setInt("shmsh-ahn", 5);
	store().setInt("level", 1);
	loadBench();
	step(2);
	EXPECT_TRUE(object("Canvas/Menu/Axe 2/Lock")->activeSelf());
	axe(2).Craft();
	EXPECT_EQ(store().getInt("tabarAxe 2"), 0);
	EXPECT_EQ(store().getInt("choob"), 20);
	// The level rises while the scene is running, with no reload. Reaching exactly the needed
	// level 2 is enough, and two frames are given for the lock to go.
	store().setInt("level", 2);
	step(2);
	EXPECT_FALSE(object("Canvas/Menu/Axe 2/Lock")->activeSelf());
	axe(2).Craft();
	EXPECT_EQ(store().getInt("tabarAxe 2"), 1);
}

// Three wool against a cost of 3: an exact amount is enough and leaves zero. The first press sets
// the made key but leaves lebas at 0, so the shirt is not worn yet.
TEST_F(CraftTest, ClothesAreMadeThenWorn)
{
	store().setInt("pashm", 3);
	loadBench();
	auto &shirt = *component<game::ClothCraft>("Canvas/Menu/Shirt 1");
	shirt.Craft();
	EXPECT_EQ(store().getInt("pashm"), 0);
	EXPECT_EQ(store().getInt("lebasShirt 1"), 1);
	EXPECT_EQ(store().getInt("lebas"), 0);
	// The picture is looked at after a further frame, whereas the counts above are checked
	// straight after the press.
	step(1);
	EXPECT_EQ(picture("Canvas/Menu/Shirt 1"), "made");
	// Wearing stores the recipe's index, 1, which selects "vest_1" from lebasUp. The mark's parent
	// is the shirt itself, since btnSprite names the shirt's own object rather than a child
	// button.
	shirt.Craft();
	EXPECT_EQ(store().getInt("lebas"), 1);
	EXPECT_EQ(shirtTik()->parent()->name, "Shirt 1");
	EXPECT_EQ(object("PLAYER/Vest")->get<engine::Sprite>()->sprite, "vest_1");
	// The list has not been read since the load, so it covers both presses: one "craft" means that
	// putting the shirt on made no sound.
	EXPECT_EQ(sounds(), std::vector<std::string>{"craft"});
}

// The made sprinkler waters the sown plots of the real farm as it loads, and is made once only.
TEST_F(CraftTest, TheSprinklerWatersTheFarmAndIsMadeOnce)
{
	// Exactly twice the price of 2 iron, 3 souls and 50 coins. The second press could therefore be
	// paid for, and the halves left over prove that it took nothing.
	store().setInt("shmsh-ahn", 4);
	store().setInt("roh", 6);
	store().setInt("Coin", 100);
	loadBench();
	step(1);
	// Souls are shown as held and needed with no space between, while the coin label shows the
	// price alone.
	EXPECT_EQ(component<engine::Label>("Canvas/Menu/Sprinkler/Costs/Souls")->text, "6(3)");
	EXPECT_EQ(component<engine::Label>("Canvas/Menu/Sprinkler/Costs/Coins")->text, "50");
	auto &sprinkler = *component<game::CraftSpinkler>("Canvas/Menu/Sprinkler");
	sprinkler.Craft();
	sprinkler.Craft();
	// The key is the recipe's Esm value. The field below repeats it as SpinklerName, and that
	// shared key is the link between the two scenes.
	EXPECT_EQ(store().getInt("Spinkler Farm"), 1);
	EXPECT_EQ(store().getInt("shmsh-ahn"), 2);
	EXPECT_EQ(store().getInt("roh"), 3);
	EXPECT_EQ(store().getInt("Coin"), 50);
	EXPECT_TRUE(object("Canvas/Menu/Sprinkler/Made")->activeSelf());
	EXPECT_FALSE(object("Canvas/Menu/Sprinkler/Costs")->activeSelf());

	// A sown, unwatered plot of the farm, the next day.
	addTemplate("drop", R"({"name": "Drop"})");
	// A plot's saved values are keyed by a prefix and the object's name, so they must match "Plot
	// 1" in the scene. AbidePlot 1 is deliberately not set here: finding 1 there after a frame
	// means the farm wrote it.
	store().setInt("Day", 2);
	store().setString("Plot 1", "Choghondar");
	store().setInt("BazridePlot 1", 1);
	store().setInt("DayPlot 1", 2);
	load(
	    R"({"name": "Field", "objects": [{"name": "Plot 1", "components": [{"FarmThings": {"PlantSprite": "Plot 1",
		"SpinklerName": "Spinkler Farm", "Choqondar": ["b0", "b1"], "Havij": ["h"], "Goje": ["t0","t1","t2","t3","t4","t5"],
		"Kahooa": ["k"], "SibZamini": ["s"], "Siir": ["g"], "Khiiar": ["c0","c1","c2","c3","c4","c5","c6"], "Gandom": ["w"],
		"Felfel": ["f0","f1","f2","f3","f4","f5"], "beet": "drop", "carrot": "drop", "tomato": "drop", "Kahoo": "drop",
		"potato": "drop", "Sir": "drop", "khiar": "drop", "Wheat": "drop", "HotPaper": "drop"}}, {"Sprite": {}}]}]})");
	step(1);
	EXPECT_EQ(store().getInt("AbidePlot 1"), 1);
	EXPECT_EQ(component<game::FarmThings>("Plot 1")->Vaziat, "AbDade");
}

// Two menus that stop the game: it goes on only once the last one closes.
TEST_F(CraftTest, APausedGameResumesOnlyWhenTheLastPausingMenuCloses)
{
	// Bench and Forge stop the game; Fridge has no "stop", so opening and closing it must not
	// touch the time scale.
	load(R"({"name": "Menus", "objects": [
		{"name": "Bench", "components": [{"OpenCraft": {"CraftMenu": "Bench Menu", "stop": true}}]},
		{"name": "Forge", "components": [{"OpenCraft": {"CraftMenu": "Forge Menu", "stop": true}}]},
		{"name": "Fridge", "components": [{"OpenCraft": {"CraftMenu": "Fridge Menu"}}]},
		{"name": "Bench Menu", "active": false}, {"name": "Forge Menu", "active": false}, {"name": "Fridge Menu", "active": false}]})");
	step(1);
	auto &bench = *component<game::OpenCraft>("Bench");
	auto &forge = *component<game::OpenCraft>("Forge");
	auto &fridge = *component<game::OpenCraft>("Fridge");
	bench.OpenAndClose(true);
	EXPECT_TRUE(object("Bench Menu")->activeSelf());
	EXPECT_EQ(engine().timeScale(), 0);
	forge.OpenAndClose(true);
	fridge.OpenAndClose(true);
	fridge.OpenAndClose(false);
	EXPECT_EQ(engine().timeScale(), 0);
	// Forge is still open, so closing Bench leaves the scale at 0. The scale returns to 1 when
	// Forge closes as well.
	bench.OpenAndClose(false);
	EXPECT_EQ(engine().timeScale(), 0);
	forge.OpenAndClose(false);
	EXPECT_EQ(engine().timeScale(), 1);
	// Closing twice gives back no pause it does not hold.
	bench.OpenAndClose(true);
	// Forge is already closed while Bench holds the pause. A plain counter lowered at each close
	// would reach zero here and restart the game under an open menu.
	forge.OpenAndClose(false);
	EXPECT_EQ(engine().timeScale(), 0);
}

// The recipe starts visible and its placeholder hidden, the reverse of what an unowned blueprint
// should show, so both checks need the component to act.
TEST_F(CraftTest, BlueprintsShowTheirRecipeOnceOwnedAndTierPicturesAreBounded)
{
	store().setInt("tabar", 9);
	load(R"({"name": "Prints", "objects": [
		{"name": "Prints", "components": [{"CheckBluePrint": {"Esms": ["Blueprint Axe 3"], "Items": ["Axe 3"],
			"BpItms": ["Axe 3 Placeholder"]}}]},
		{"name": "Axe 3"}, {"name": "Axe 3 Placeholder", "active": false},
		{"name": "Tier", "components": [{"Sprite": {"sprite": "as drawn"}}, {"displayWeapon": {"esm": "tabar",
			"sprites": ["none", "axe_1", "axe_2"]}}]},
		{"name": "Kolang Tier", "components": [{"Sprite": {"sprite": "as drawn"}}, {"displayWeapon": {"esm": "kolang",
			"sprites": ["none", "pick_1"]}}]}]})");
	step(1);
	EXPECT_FALSE(object("Axe 3")->activeSelf());
	EXPECT_TRUE(object("Axe 3 Placeholder")->activeSelf());
	// Ownership is gained while the scene runs, and one frame is enough for the two objects to
	// swap.
	store().setInt("Blueprint Axe 3", 1);
	step(1);
	EXPECT_TRUE(object("Axe 3")->activeSelf());
	EXPECT_FALSE(object("Axe 3 Placeholder")->activeSelf());
	// A tier of 9 lies past the end of a three-entry table, so the drawn sprite stays. The kolang
	// key was not set and reads as 0, a valid index, so that picture does change to "none".
	EXPECT_EQ(component<engine::Sprite>("Tier")->sprite, "as drawn");
	EXPECT_EQ(component<engine::Sprite>("Kolang Tier")->sprite, "none");
}

} // namespace
