// The kitchen: recipes, the mill and its bag mode, presses, the experience converter, device purchases,
// the stoves and their pans, the grill, and the fridge's meters.

#include "engine/physics/physics.h"
#include "engine/ui/ui.h"
#include "game/crafting/kitchen.h"
#include "game/inventory/pick_up.h"
#include "support/scene_fixture.h"

#include <string>

namespace {

// Runs the kitchen's devices by calling their press methods on small JSON scenes, then compares
// the stored counts, experience, labels, sprites and cooked objects. Recipes, mills, presses and
// the converter finish within the press itself. Stoves take longer: OpenAndGet opens the choice
// screen, a Select takes the raw food and starts the cooking, the cooked objects appear when the
// time is up, and the next OpenAndGet releases them. The fridge only displays, so its test writes
// meters to the store and reads back colours. These colours are compared exactly, so they must
// match the components' values to the digit.
const engine::Color kWhite{1, 1, 1, 1};
const engine::Color kRed{1, 0, 0, 1};
const engine::Color kGreen{0, 1, 0, 1};

// Supplies one cooked-food template, "baked", which the stoves and the grill in these scenes all
// produce.
class KitchenTest : public test::SceneFixture {
protected:
	KitchenTest()
	{
		// Collider and ItemMove both start disabled, so a finished item waits on its pan until the
		// device enables them. The "Items" tag is what cooked() counts by.
		addTemplate("baked", R"({"name": "Baked", "tag": "Items", "components": [
			{"Rigidbody": {"bodyType": "kinematic"}}, {"BoxCollider": {"isTrigger": true, "enabled": false}},
			{"ItemMove": {"SaveName": "Baked", "enabled": false}}]})");
	}
	int count(const char *key) { return store().getInt(key); }
	engine::Label &label(const std::string &path) { return *component<engine::Label>(path); }
	// Counts held and released items alike, so food that was left lying from an earlier device is
	// included.
	int cooked() { return static_cast<int>(scene().findAllByTag("Items").size()); }
};

// material and tedad run in parallel: 3 Tomatto and 2 Kahoo. Only the second is short at first, by
// one.
TEST_F(KitchenTest, ARecipeRefusesWhenShortElseGivesTheFoodItsAchievementAndExperience)
{
	store().setInt("Tomatto", 3);
	store().setInt("Kahoo", 1);
	load(R"({"name": "Kitchen", "objects": [{"name": "Canvas", "components": [{"Canvas": {}}], "children": [
		{"name": "Salad", "components": [{"RectTransform": {}}, {"Ashpazii": {"EsmeQaza": "Salad",
			"material": ["Tomatto", "Kahoo"], "tedad": [3, 2], "txtAdad": ["Canvas/Salad/A", "Canvas/Salad/B"],
			"TedadInTxt": "Canvas/Salad/Count"}}], "children": [
			{"name": "A", "components": [{"RectTransform": {}}, {"Label": {}}]},
			{"name": "B", "components": [{"RectTransform": {}}, {"Label": {}}]},
			{"name": "Count", "components": [{"RectTransform": {}}, {"Label": {}}]}]}]}]})");
	step(1);
	auto &salad = *component<game::Ashpazii>("Canvas/Salad");
	// These labels show the amount needed, not the amount held; shortage shows in the colour
	// alone.
	EXPECT_EQ(label("Canvas/Salad/A").text, "3");
	EXPECT_EQ(label("Canvas/Salad/B").text, "2");
	EXPECT_EQ(label("Canvas/Salad/B").color, kRed);
	EXPECT_EQ(label("Canvas/Salad/Count").text, "x0");
	salad.Pokhtan();
	// Napaz is the flag for a refused press. It is cleared again by the press that succeeds below.
	EXPECT_TRUE(salad.Napaz);
	EXPECT_EQ(count("Tomatto"), 3);
	EXPECT_EQ(count("Kahoo"), 1);
	EXPECT_EQ(count("Salad"), 0);

	store().setInt("Kahoo", 2);
	store().setInt("Salad", 4); // made elsewhere since the panel loaded: counted on, not overwritten
	salad.Pokhtan();
	EXPECT_FALSE(salad.Napaz);
	EXPECT_EQ(count("Tomatto"), 0);
	EXPECT_EQ(count("Kahoo"), 0);
	// 4 stored plus 1 made. The count label is right without a frame in between, so the press
	// refreshes it itself.
	EXPECT_EQ(count("Salad"), 5);
	EXPECT_EQ(count("Salad Achiv"), 1);
	EXPECT_EQ(count("xp"), 5);
	EXPECT_EQ(label("Canvas/Salad/Count").text, "x5");
}

// One store runs through every device here, so each expected number includes what the earlier
// presses did.
TEST_F(KitchenTest, MillsPressesAndTheConverter)
{
	store().setInt("Gandom", 7);
	store().setInt("golabi", 2);
	store().setInt("ananas", 1);
	store().setInt("Asal", 0);
	store().setInt("barg", 10);
	store().setInt("level", 2);
	load(R"({"name": "Kitchen", "objects": [{"name": "Canvas", "components": [{"Canvas": {}}], "children": [
		{"name": "Mill", "components": [{"RectTransform": {}}, {"AsiabKon": {"EsmMat": "Gandom", "tedadNeed": 3,
			"EsmArd": "Ard", "txt": "Canvas/Mill/In", "ardtedd": "Canvas/Mill/Out"}}], "children": [
			{"name": "In", "components": [{"RectTransform": {}}, {"Label": {}}]},
			{"name": "Out", "components": [{"RectTransform": {}}, {"Label": {}}]}]},
		{"name": "Bag Mill", "components": [{"RectTransform": {}}, {"AsiabKon": {"EsmMat": "Gandom", "tedadNeed": 3,
			"EsmArd": "Ard", "chnta": true, "chntaBde": 4}}]},
		{"name": "Press", "components": [{"RectTransform": {}}, {"PastilSaz": {"EsmMat": ["golabi", "ananas", "Asal"],
			"tedadNeed": [2, 1, 1], "EsmMahsol": "Pastil"}}]},
		{"name": "Juicer", "components": [{"RectTransform": {}}, {"PastilSaz": {"EsmMat": ["golabi"],
			"tedadNeed": [2], "EsmMahsol": "Juice"}}]},
		{"name": "Converter", "components": [{"RectTransform": {}}, {"XpSaz": {"EsmMat": "barg", "tedadNeed": 4,
			"xp": 30, "ardtedd": "Canvas/Converter/Xp"}}], "children": [
			{"name": "Xp", "components": [{"RectTransform": {}}, {"Label": {}}]}]}]}]})");
	step(1);
	EXPECT_EQ(label("Canvas/Mill/In").text, "7 (3)");
	// Takes 3 of the 7 Gandom and gives 1 Ard.
	component<game::AsiabKon>("Canvas/Mill")->Asiab();
	EXPECT_EQ(count("Ard"), 1);
	EXPECT_EQ(count("Ard Achiv"), 1);
	component<game::AsiabKon>("Canvas/Bag Mill")->Asiab();
	// The bag mill takes 3 as well but gives its chntaBde of 4, so 1 + 4 = 5 while the achievement
	// key stays at 1. Gandom is down to 7 - 3 - 3 = 1, and the two presses brought 5 experience
	// each.
	EXPECT_EQ(count("Ard"), 5);
	EXPECT_EQ(count("Ard Achiv"), 1);
	EXPECT_EQ(count("Gandom"), 1);
	EXPECT_EQ(count("xp"), 10);
	// One Gandom is less than the 3 needed, so this press changes nothing.
	component<game::AsiabKon>("Canvas/Mill")->Asiab();
	EXPECT_EQ(count("Gandom"), 1);
	step(1);
	EXPECT_EQ(label("Canvas/Mill/In").text, "1 (3)");
	EXPECT_EQ(label("Canvas/Mill/In").color, kRed);
	EXPECT_EQ(label("Canvas/Mill/Out").text, "x5");

	// The third input is short: nothing of the first two is taken.
	component<game::PastilSaz>("Canvas/Press")->Asiab();
	EXPECT_EQ(count("golabi"), 2);
	EXPECT_EQ(count("ananas"), 1);
	EXPECT_EQ(count("Pastil"), 0);
	// The third input now meets its need of 1 exactly, and the same press goes through and uses up
	// all three.
	store().setInt("Asal", 1);
	component<game::PastilSaz>("Canvas/Press")->Asiab();
	EXPECT_EQ(count("Pastil"), 1);
	EXPECT_EQ(count("Pastil Achiv"), 1);
	EXPECT_EQ(count("golabi") + count("ananas") + count("Asal"), 0);
	// A list with a single input works the same way. Two products at 5 experience each bring the
	// total from 10 to 20.
	store().setInt("golabi", 2);
	component<game::PastilSaz>("Canvas/Juicer")->Asiab();
	EXPECT_EQ(count("Juice"), 1);
	EXPECT_EQ(count("xp"), 20);

	// 10 barg less 4 leaves 6, and 20 experience plus 30 makes 50.
	component<game::XpSaz>("Canvas/Converter")->Asiab();
	EXPECT_EQ(count("barg"), 6);
	EXPECT_EQ(count("xp"), 50);
	EXPECT_EQ(label("Canvas/Converter/Xp").text, "50 / 480");
}

// A device is sold once; an offer that opens is seen open only at the next load.
TEST_F(KitchenTest, ADeviceIsBoughtOnceAndItsOfferOpensAtALoad)
{
	// Kept in a variable because the test loads it twice. Buying needs 3 iron, a Kolbe of at least
	// 2 and level 4.
	const std::string scene = R"({"name": "Kitchen", "objects": [
		{"name": "Tech Stove", "components": [{"TechSell": {"material": ["shmsh-ahn"], "tedadNiaz": [3],
			"esmkhone": "Kolbe", "Addkhone": 2, "LevelNeed": 4, "Axkhone": "Tech Stove/Lock",
			"BtnoTxt": "Tech Stove/Buy", "tik": "Tech Stove/Owned"}}], "children": [
			{"name": "Lock"}, {"name": "Buy"}, {"name": "Owned", "active": false}]}]})";
	// 7 iron would pay for two purchases, so a balance of 4 at the end shows that the second press
	// was refused for being owned, not for being short.
	store().setInt("shmsh-ahn", 7);
	store().setInt("Kolbe", 1);
	store().setInt("level", 5);
	load(scene);
	step(1);
	// Looks the component up at each press, because a reference taken before the second load would
	// point into the scene that was replaced.
	auto sell = [&] { component<game::TechSell>("Tech Stove")->Kharid(); };
	// Iron and level are sufficient here; a Kolbe of 1 is what stops the sale.
	sell();
	EXPECT_EQ(count("Tech Stove"), 0);
	// The condition is now met in the store, yet the lock stays until the scene is loaded again.
	store().setInt("Kolbe", 2);
	step(1);
	EXPECT_TRUE(object("Tech Stove/Lock")->activeSelf());
	load(scene);
	step(1);
	EXPECT_FALSE(object("Tech Stove/Lock")->activeSelf());
	sell();
	sell();
	// The purchase is stored under the object's own name. It costs 3 of the 7 iron once and gives
	// 5 experience once.
	EXPECT_EQ(count("Tech Stove"), 1);
	EXPECT_EQ(count("shmsh-ahn"), 4);
	EXPECT_EQ(count("xp"), 5);
	EXPECT_FALSE(object("Tech Stove/Buy")->activeSelf());
	EXPECT_TRUE(object("Tech Stove/Owned")->activeSelf());
}

// Three pans need three potatoes, and the stove starts with two to show that it refuses rather
// than filling part of them.
TEST_F(KitchenTest, TheTechStoveCooksOnAsManyPansAsChosen)
{
	store().setInt("SibZamini", 2);
	// num indexes both GoshtHa and Qazaha: 1 shows "potato" on the pan and yields "baked". Entry
	// 0, "empty", is the picture of a free pan.
	load(R"({"name": "Kitchen", "objects": [
		{"name": "Stove", "components": [{"CookingTech": {"GoshtSprite": "Stove/Pan 1", "GoshtSprite2": "Stove/Pan 2",
			"GoshtSprite3": "Stove/Pan 3", "GoshtHa": ["empty", "potato"], "Qazaha": ["baked", "baked"],
			"Screen": "Screen", "Btn": "Stove/Button", "coocTime": 4, "Tik": "Screen/Tik", "Gaz": "Stove/Flame",
			"Narnji": [1, 0.5, 0, 1], "Tosi": [0.5, 0.5, 0.5, 1]}}], "children": [
			{"name": "Pan 1", "position": [-1, 0], "components": [{"Sprite": {"sprite": "empty"}}]},
			{"name": "Pan 2", "position": [0, 0], "components": [{"Sprite": {"sprite": "empty"}}]},
			{"name": "Pan 3", "position": [1, 0], "components": [{"Sprite": {"sprite": "empty"}}]},
			{"name": "Flame", "components": [{"Sprite": {}}]}, {"name": "Button"}]},
		{"name": "Screen", "active": false, "children": [{"name": "Tik"}, {"name": "Three", "position": [3, 0]},
			{"name": "Potato", "components": [{"SelectCookTech": {"ItemName": "SibZamini", "num": 1, "CookCode": "Stove"}}]}]}]})");
	step(1);
	auto &stove = *component<game::CookingTech>("Stove");
	auto &potato = *component<game::SelectCookTech>("Screen/Potato");
	// Chooses three pans and moves the mark to the object named, here the one at x = 3.
	stove.Se("Screen/Three");
	EXPECT_EQ(stove.pans(), 3);
	EXPECT_FLOAT_EQ(object("Screen/Tik")->localPosition.x, 3);
	stove.OpenAndGet();
	EXPECT_TRUE(object("Screen")->activeSelf());
	// 2 potatoes for 3 pans: nothing is taken and no cooking starts.
	potato.Select();
	EXPECT_EQ(count("SibZamini"), 2);
	EXPECT_FALSE(stove.Cookingg);

	store().setInt("SibZamini", 3);
	potato.Select();
	// One potato per pan, 3 less 3. Starting also closes the screen and hides the stove's button.
	EXPECT_EQ(count("SibZamini"), 0);
	EXPECT_TRUE(stove.Cookingg);
	EXPECT_FALSE(object("Screen")->activeSelf());
	EXPECT_FALSE(object("Stove/Button")->activeSelf());
	EXPECT_EQ(component<engine::Sprite>("Stove/Pan 3")->sprite, "potato");
	EXPECT_EQ(component<engine::Sprite>("Stove/Flame")->color, (engine::Color{1, 0.5f, 0, 1}));
	// Checked on either side of the 4 seconds: nothing at 3.9, all three items at 4.1.
	seconds(3.9);
	EXPECT_EQ(cooked(), 0);
	seconds(0.2);
	EXPECT_EQ(cooked(), 3);
	EXPECT_TRUE(stove.Pokht);
	EXPECT_EQ(component<engine::Sprite>("Stove/Pan 1")->sprite, "empty");
	// The flame turns from the Narnji colour to the Tosi one when the cooking ends.
	EXPECT_EQ(component<engine::Sprite>("Stove/Flame")->color, (engine::Color{0.5f, 0.5f, 0.5f, 1}));
	// The cooked items wait until collected, then all three are let go.
	const auto items = scene().findAllByTag("Items");
	EXPECT_FALSE(items[0]->get<game::ItemMove>()->enabled());
	stove.Yk("Screen/Tik"); // one pan chosen meanwhile: still all three are released
	stove.OpenAndGet();
	for(engine::GameObject *item : items) {
		EXPECT_TRUE(item->get<game::ItemMove>()->enabled());
		EXPECT_TRUE(item->get<engine::BoxCollider>()->enabled());
	}
	// Collecting clears both the done and the cooking flag.
	EXPECT_FALSE(stove.Pokht);
	EXPECT_FALSE(stove.Cookingg);
}

// The basic stove cooks raw item 6 on its second pan; the grill cooks one piece of meat at a time.
TEST_F(KitchenTest, TheBasicStoveAndTheGrill)
{
	// One of each raw food, while both devices get pressed twice, so a press that failed to check
	// would drive a count below zero or start a second piece.
	store().setInt("Mahi", 1);
	store().setInt("gosht", 1);
	load(R"({"name": "Kitchen", "objects": [
		{"name": "Stove", "components": [{"Cooking": {"GoshtSprite": "Stove/Pan 1", "GoshtSprite2": "Stove/Pan 2",
			"GoshtHa": ["empty", "a", "b", "c", "d", "e", "fish"], "Qazaha": ["baked", "baked", "baked", "baked", "baked",
			"baked", "baked"], "Screen": "Screen", "Btn": "Stove/Button", "coocTime": 2}}], "children": [
			{"name": "Pan 1", "position": [-1, 0], "components": [{"Sprite": {"sprite": "empty"}}]},
			{"name": "Pan 2", "position": [1, 0], "rotation": 30, "components": [{"Sprite": {"sprite": "empty"}}]},
			{"name": "Button"}]},
		{"name": "Screen", "active": false, "children": [
			{"name": "Fish", "components": [{"SelectCook": {"ItemName": "Mahi", "num": 6, "CookCode": "Stove"}}]}]},
		{"name": "Grill", "components": [{"goshtPazi": {"coocTime": 3, "kham": "Grill/Raw", "GoshtPokhte": "baked",
			"Btn": "Grill/Button"}}], "children": [{"name": "Raw", "active": false, "position": [5, 1]}, {"name": "Button"}]}]})");
	step(1);
	auto &stove = *component<game::Cooking>("Stove");
	stove.OpenAndGet();
	component<game::SelectCook>("Screen/Fish")->Select();
	// The fish is gone and the stove is busy, so this second choice must do nothing.
	component<game::SelectCook>("Screen/Fish")->Select();
	EXPECT_EQ(count("Mahi"), 0);
	EXPECT_EQ(component<engine::Sprite>("Stove/Pan 2")->sprite, "fish");
	EXPECT_EQ(component<engine::Sprite>("Stove/Pan 1")->sprite, "empty");
	seconds(2.05);
	// Stops the test if no item appeared, since the next line indexes the list.
	ASSERT_EQ(cooked(), 1);
	engine::GameObject *fish = scene().findAllByTag("Items")[0];
	// The item takes both the place and the rotation of the pan it cooked on: x = 1 and 30 degrees
	// belong to Pan 2.
	EXPECT_FLOAT_EQ(fish->worldPosition().x, 1);
	EXPECT_FLOAT_EQ(fish->worldRotation(), 30);
	EXPECT_EQ(component<engine::Sprite>("Stove/Pan 2")->sprite, "empty");

	auto &grill = *component<game::goshtPazi>("Grill");
	grill.CookBtn();
	grill.CookBtn();
	EXPECT_EQ(count("gosht"), 0);
	EXPECT_TRUE(object("Grill/Raw")->activeSelf());
	seconds(3.05);
	EXPECT_FALSE(object("Grill/Raw")->activeSelf());
	// The fish was not collected from the stove and still counts, so 2 is the fish plus the new
	// meat.
	EXPECT_EQ(cooked(), 2);
	// With the meat done, the same button collects it: the done flag clears and the grill lets go
	// of the item.
	grill.CookBtn();
	EXPECT_FALSE(grill.pokht);
	EXPECT_TRUE(grill.pokhteItem.get() == nullptr);
}

// Three quarters and more green, above a quarter white; at a quarter or less red only below the danger
// line (health under 25 %, food and water under 20 %, energy 10 or less), else the colour stays.
TEST_F(KitchenTest, TheFridgeColoursItsMetersAtTheBoundaries)
{
	store().setInt("lebas", 7); // no such clothes tier: no bonus
	// The player's health component is disabled but still present, because the fridge takes the
	// clothes bonus from its LebasHealth table.
	load(R"({"name": "Kitchen", "objects": [
		{"name": "PLAYER", "tag": "Player", "components": [{"PlayerHealthStafs": {"LebasHealth": [0, 10, 20], "enabled": false}}]},
		{"name": "Canvas", "components": [{"Canvas": {}}], "children": [{"name": "Fridge", "components": [
			{"RectTransform": {}}, {"StatsYakhchal": {"FoodTxt": "Canvas/Fridge/Food/Text", "WaterTxt": "Canvas/Fridge/Water/Text",
			"HealTxt": "Canvas/Fridge/Health/Text", "EnergyTxt": "Canvas/Fridge/Energy/Text"}}], "children": [
			{"name": "Food", "components": [{"RectTransform": {}}, {"Image": {}}], "children": [{"name": "Text", "components": [{"RectTransform": {}}, {"Label": {}}]}]},
			{"name": "Water", "components": [{"RectTransform": {}}, {"Image": {}}], "children": [{"name": "Text", "components": [{"RectTransform": {}}, {"Label": {}}]}]},
			{"name": "Health", "components": [{"RectTransform": {}}, {"Image": {}}], "children": [{"name": "Text", "components": [{"RectTransform": {}}, {"Label": {}}]}]},
			{"name": "Energy", "components": [{"RectTransform": {}}, {"Image": {}}], "children": [{"name": "Text", "components": [{"RectTransform": {}}, {"Label": {}}]}]}]}]}]})");
	step(1);
	auto &fridge = *component<game::StatsYakhchal>("Canvas/Fridge");
	// Index 7 lies outside the three-entry table, so health keeps its base of 100. The limits
	// below follow from these maxima: for food at 80, a quarter is 20 and the danger line is 16.
	EXPECT_FLOAT_EQ(fridge.MaxHealth, 100);
	EXPECT_FLOAT_EQ(fridge.MaxFood, 80);
	EXPECT_FLOAT_EQ(fridge.MaxEnrgy, 90);
	// Writes one meter and lets the panel catch up. The colour it had before is kept on purpose,
	// as some of the cases depend on it.
	auto show = [&](const char *key, float value) {
		store().setFloat(key, value);
		step(2); // read at the end of one frame, shown the next
	};
	auto colour = [&](const char *meter) {
		return label(std::string("Canvas/Fridge/") + meter + "/Text").color;
	};
	struct Case {
		const char *key;   // the saved meter
		const char *meter; // its row on the panel
		float value;
		engine::Color expected;
	};
	// The order matters, since a value between the limits keeps the previous colour. Health 25 is
	// white after 75 but red after 24.9, and energy 11 is white after 50 but red after 10. Food at
	// 16 is exactly 20 percent of 80, not under it, so it stays white, while 15.5 turns red.
	const Case cases[] = {
	    {"CurHealth", "Health", 76, kGreen}, {"CurHealth", "Health", 75, kWhite},
	    {"CurHealth", "Health", 25, kWhite}, {"CurHealth", "Health", 24.9f, kRed},
	    {"CurHealth", "Health", 25, kRed},   {"Curfood", "Food", 60.5f, kGreen},
	    {"Curfood", "Food", 20.5f, kWhite},  {"Curfood", "Food", 16, kWhite},
	    {"Curfood", "Food", 15.5f, kRed},    {"CurWater", "Water", 30, kWhite},
	    {"CurWater", "Water", 15, kRed},     {"CurEnergy", "Energy", 50, kWhite},
	    {"CurEnergy", "Energy", 11, kWhite}, {"CurEnergy", "Energy", 10, kRed},
	    {"CurEnergy", "Energy", 11, kRed},
	};
	for(const Case &c : cases) {
		SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.value));
		show(c.key, c.value);
		EXPECT_EQ(colour(c.meter), c.expected);
		// The scene gives the fridge just the Text objects, so the row's Image, which is the
		// parent, has to be coloured through them.
		EXPECT_EQ(component<engine::Image>(std::string("Canvas/Fridge/") + c.meter)->color, c.expected);
	}
	show("CurHealth", 85.5f);
	EXPECT_EQ(label("Canvas/Fridge/Health/Text").text, "85.5/100");

	// A clothes tier the player's table has gives its bonus.
	store().setInt("lebas", 2);
	// This fridge has no label references at all, so it also shows that the maximum is worked out
	// without them. Index 2 of the table adds 20 to the base of 100.
	load(R"({"name": "Kitchen", "objects": [
		{"name": "PLAYER", "tag": "Player", "components": [{"PlayerHealthStafs": {"LebasHealth": [0, 10, 20], "enabled": false}}]},
		{"name": "Fridge", "components": [{"StatsYakhchal": {}}]}]})");
	step(1);
	EXPECT_FLOAT_EQ(component<game::StatsYakhchal>("Fridge")->MaxHealth, 120);
}

// Zeros are trimmed after the decimal point only, so 100 keeps its own. The last value guards
// against exponent notation, which default stream formatting would use for ten million.
TEST(FridgeNumber, PlainDecimalsWithoutTrailingZeros)
{
	EXPECT_EQ(game::fridgeNumber(85.5f), "85.5");
	EXPECT_EQ(game::fridgeNumber(100), "100");
	EXPECT_EQ(game::fridgeNumber(0), "0");
	EXPECT_EQ(game::fridgeNumber(12.25f), "12.25");
	EXPECT_EQ(game::fridgeNumber(1e7f), "10000000");
}

} // namespace
