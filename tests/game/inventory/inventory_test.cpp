// The inventory screen: slot counts, the selection and its effect labels, eating clamped to the maxima,
// eating only what is edible, discarding, the bottle by its level, opening the screen freezing the
// player, storage boxes and the coin label.

#include "engine/physics/physics.h"
#include "engine/ui/ui.h"
#include "game/inventory/inventory.h"
#include "game/player/joy_stick2.h"
#include "game/player/player.h"
#include "game/player/player_health_stafs.h"
#include "support/scene_fixture.h"

#include <string>

namespace {

using game::DeleteAnEat;
using game::PlayerHealthStafs;
using game::selectItems;

// Holds the shared inventory scene and short accessors for it. The slots, the eater and the labels
// meet in that scene: selecting a slot writes the stored key "itemSelected", the frame and the
// effect labels, and the eater then acts on that selection. Accessors dereference the lookup
// result directly, so a scene with the named path must be loaded first.
class InventoryTest : public test::SceneFixture {
protected:
	// A slot object under Canvas/Slots named `name`, with a count label as its second child.
	static std::string slot(const std::string &name, const std::string &settings)
	{
		// The x position is ten times the length of the name, so a frame moved onto a slot can be
		// told by its position: "Apple" has five letters and lies at 50. Names of equal length
		// share a position, as "Wood" and "Cure" do at 40. The settings are spliced in after a
		// comma, so they must hold at least one entry and no trailing comma.
		return R"({"name": ")" + name + R"(", "components": [{"RectTransform": {"pos": [)" +
		       std::to_string(name.size() * 10) + R"(, 5]}}, {"Image": {}}, {"Button": {}},
			{"selectItems": {"Doresh": "Canvas/Frame", "foodTxt": "Canvas/Food", "WaterTxt": "Canvas/Water",
			 "HealTxt": "Canvas/Heal", "EnergyTXt": "Canvas/Energy", "EatCod": "Canvas/Eat", )" +
		       settings +
		       R"(}}], "children": [{"name": "Icon"}, {"name": "Count", "components": [{"Label": {}}]}]})";
	}

	// Loads the player, the eater and four slots, then steps once so that tests act on a scene
	// that has already run. Counts may be put in the store after this call, because the store is
	// separate from the scene.
	void loadInventory()
	{
		// The frame starts inactive, which stands for "nothing selected". The eater names the same
		// frame and labels as the slots do, so what a slot shows is what the eater finds.
		load(
		    R"({"name": "Map", "objects": [
			{"name": "PLAYER", "tag": "Player", "components": [{"Rigidbody": {"freezeRotation": true}}, {"PlayerHealthStafs": {}}],
			 "children": [{"name": "Pa", "components": [{"CapsuleCollider": {}}]}]},
			{"name": "Canvas", "components": [{"Canvas": {}}], "children": [
				{"name": "Frame", "active": false, "components": [{"RectTransform": {}}, {"Image": {}}, {"AudioSource": {}}, {"SoundEat": {}}]},
				{"name": "Food", "components": [{"Label": {"text": "0"}}]}, {"name": "Water", "components": [{"Label": {"text": "0"}}]},
				{"name": "Heal", "components": [{"Label": {"text": "0"}}]}, {"name": "Energy", "components": [{"Label": {"text": "0"}}]},
				{"name": "Eat", "components": [{"DeleteAnEat": {"Doresh": "Canvas/Frame", "foodTxt": "Canvas/Food", "WaterTxt": "Canvas/Water",
					"HealTxt": "Canvas/Heal", "EnergyTXt": "Canvas/Energy", "slct": "Canvas/Slots/Apple"}}, {"AudioSource": {}}, {"SoundEat": {}}]},
				{"name": "Slots", "children": [)" +
		    slot(
		        "Apple",
		        R"("saveTedad": "golabi", "foodMood": true, "foodFloat": 20, "waterFloat": 2.5, "Healfloat": -5, "energyFloat": 0)") +
		    "," + slot("Wood", R"("saveTedad": "choob")") + "," +
		    slot("Bottle", R"("saveTedad": "water", "foodMood": true, "Drink": true, "waterFloat": 10)") +
		    "," + slot("Cure", R"("saveTedad": "Xp Majon", "foodMood": true)") + R"(]}]}]})");
		step();
	}
	selectItems &slotNamed(const std::string &n) { return *component<selectItems>("Canvas/Slots/" + n); }
	DeleteAnEat &eater() { return *component<DeleteAnEat>("Canvas/Eat"); }
	PlayerHealthStafs &vitals() { return *component<PlayerHealthStafs>("PLAYER"); }
	engine::Label &label(const std::string &n) { return *component<engine::Label>("Canvas/" + n); }
	// Gives the four meters the same value and maximum, so each later change can be read as a
	// difference from one base. It writes into the loaded component, so a new load discards it.
	void setMeters(float cur, float max)
	{
		PlayerHealthStafs &v = vitals();
		v.CurFood = v.CurWater = v.Curenrgy = v.CurHealth = cur;
		v.MaxFood = v.MaxWater = v.MaxEnrgy = v.MaxHealth = max;
	}
};

// Selecting the apple must put its four numbers, 20, 2.5, -5 and 0, on the labels. The frame and
// the stored key must change at once, since no step runs between the selection and the checks.
TEST_F(InventoryTest, SelectingShowsEffectsColouredBySignAndMovesTheFrame)
{
	loadInventory();
	slotNamed("Apple").select();
	EXPECT_EQ(store().getString("itemSelected"), "golabi");
	EXPECT_TRUE(object("Canvas/Frame")->activeSelf());
	// 50 is the apple's own position, five letters times ten.
	EXPECT_EQ(component<engine::RectTransform>("Canvas/Frame")->pos.x, 50);
	EXPECT_EQ(label("Food").text, "20");
	EXPECT_EQ(label("Water").text, "2.5");
	EXPECT_EQ(label("Heal").text, "-5");
	EXPECT_EQ(label("Energy").text, "0");
	// Checks just the channels that tell the signs apart: full green for the gain of 20, full red
	// without green for the loss of 5, and full blue for the zero.
	EXPECT_EQ(label("Food").color.g, 1);
	EXPECT_EQ(label("Heal").color.r, 1);
	EXPECT_EQ(label("Heal").color.g, 0);
	EXPECT_EQ(label("Energy").color.b, 1);

	// A material keeps the food's numbers on the labels; after a reset they read "0".
	slotNamed("Wood").select();
	// The wood slot has no foodMood, so selecting it leaves the apple's 20 standing. Eating must
	// therefore not go by the labels alone, which a later test covers.
	EXPECT_EQ(label("Food").text, "20");
	slotNamed("Wood").Reset();
	slotNamed("Wood").select();
	EXPECT_EQ(label("Food").text, "0");
	// This label had no green while it read "-5", so full green here shows that the colour was
	// renewed and not just the text.
	EXPECT_EQ(label("Heal").color.g, 1);
}

// Two apples are eaten, one as an ordinary meal and one as the last unit, and a third press must
// find nothing to eat.
TEST_F(InventoryTest, EatingAppliesTheShownEffectsClampedToTheMaximaAndTheLastUnitEmptiesTheSelection)
{
	loadInventory();
	store().setInt("golabi", 2);
	slotNamed("Apple").select();
	// 90 of 100 leaves room for 10, so the apple's 20 food must be cut to 100, while 2.5 water
	// still fits and gives 92.5. Health falls by 5 to 85, and energy, with an effect of 0, stays
	// at 90.
	setMeters(90, 100);
	eater().eat();
	EXPECT_EQ(store().getInt("golabi"), 1);
	EXPECT_FLOAT_EQ(vitals().CurFood, 100) << "raised at most to its maximum";
	EXPECT_FLOAT_EQ(vitals().CurWater, 92.5f);
	EXPECT_FLOAT_EQ(vitals().CurHealth, 85) << "other meters still change";
	EXPECT_FLOAT_EQ(vitals().Curenrgy, 90);
	eater().eat();
	EXPECT_EQ(store().getInt("golabi"), 0);
	EXPECT_FALSE(object("Canvas/Frame")->activeSelf()) << "the last unit empties the selection";
	EXPECT_EQ(label("Food").text, "0");
	// Food stands at its maximum after two apples, where a wrongly applied third would be hidden
	// by the clamp. Lowering the meters to 50 makes such a change visible.
	setMeters(50, 100);
	eater().eat();
	EXPECT_FLOAT_EQ(vitals().CurFood, 50) << "a second press does nothing";
	EXPECT_EQ(store().getInt("golabi"), 0);
}

// The order of the two selections matters: the apple leaves its effects on the labels and the wood
// does not replace them. Eating at that moment must change neither the meters nor either count.
TEST_F(InventoryTest, AMaterialSelectedAfterAFoodIsNeverEatenWithThatFoodsEffects)
{
	loadInventory();
	store().setInt("golabi", 3);
	store().setInt("choob", 3);
	slotNamed("Apple").select();
	slotNamed("Wood").select();
	setMeters(50, 100);
	eater().eat();
	EXPECT_EQ(store().getInt("choob"), 3);
	EXPECT_FLOAT_EQ(vitals().CurFood, 50);
	// Discarding takes one unit of the item selected now, so wood goes from 3 to 2 and the apples
	// shown on the labels keep their 3.
	eater().Delete();
	EXPECT_EQ(store().getInt("choob"), 2) << "it can still be thrown away";
	EXPECT_EQ(store().getInt("golabi"), 3);
	EXPECT_FLOAT_EQ(vitals().CurFood, 50);
}

// Health goes from 4 to 4 - 5 = -1 and food from 4 to 4 + 20 = 24, so a deadly meal still applies
// its other effects. The death flag is read straight after eating, with no step in between.
TEST_F(InventoryTest, AHarmfulFoodAtLowHealthKillsAfterTheMetersChange)
{
	loadInventory();
	store().setInt("golabi", 1);
	slotNamed("Apple").select();
	setMeters(4, 100);
	eater().eat();
	EXPECT_FLOAT_EQ(vitals().CurHealth, -1) << "no lower bound while eating";
	EXPECT_FLOAT_EQ(vitals().CurFood, 24);
	EXPECT_TRUE(vitals().dead);
}

// Covers two ways to have nothing to use: a stored key without a visible frame, and a visible
// frame over an item whose count has dropped to 0.
TEST_F(InventoryTest, NothingHappensWithoutASelectionOrWithNoneLeft)
{
	loadInventory();
	store().setInt("golabi", 2);
	store().setString("itemSelected", "golabi"); // saved from an earlier game, frame off
	// The stored key names an item that is carried twice, so the inactive frame is the one thing
	// that can stop the eater here.
	setMeters(50, 100);
	eater().eat();
	eater().Delete();
	EXPECT_EQ(store().getInt("golabi"), 2);
	slotNamed("Apple").select();
	// The count drops after the selection was made, so eating and discarding must look at the
	// store when pressed; otherwise the count would fall to -1.
	store().setInt("golabi", 0);
	eater().eat();
	eater().Delete();
	EXPECT_EQ(store().getInt("golabi"), 0);
	EXPECT_FLOAT_EQ(vitals().CurFood, 50);
}

// Two potions have effects beyond the meters. The experience potion must add 500, from 40 to 540,
// and use up its one unit. The cure needs a player component, so it gets a scene of its own.
TEST_F(InventoryTest, PotionsOfExperienceAndCure)
{
	loadInventory();
	store().setInt("Xp Majon", 1);
	store().setInt("xp", 40);
	slotNamed("Cure").select();
	eater().eat();
	EXPECT_EQ(store().getInt("xp"), 540);
	EXPECT_EQ(store().getInt("Xp Majon"), 0);

	// The cure: a sick player with his icon and effect showing is well again.
	store().setInt("Crona Majon", 1);
	// Stored before the load, as the store keeps its values when the scene is replaced.
	store().setInt("CronaDay", 4);
	// Neither the slot nor the eater names any effect label here, so selecting and eating must
	// also work with those references unset. The eater has no icon of its own either, which the
	// last check relies on.
	load(R"({"name": "Map", "objects": [
		{"name": "PLAYER", "tag": "Player", "components": [{"PlayerHealthStafs": {}},
			{"Player": {"attckPoint": "PLAYER/Hit", "CronaPArtcle": "PLAYER/Sick", "CronaIcon": "Icon"}}],
		 "children": [{"name": "Hit"}, {"name": "Sick"}]},
		{"name": "Icon"}, {"name": "Frame", "components": [{"Image": {}}]},
		{"name": "Potion", "components": [{"selectItems": {"saveTedad": "Crona Majon", "foodMood": true, "Doresh": "Frame", "EatCod": "Eat"}}]},
		{"name": "Eat", "components": [{"DeleteAnEat": {"Doresh": "Frame", "slct": "Potion"}}]}]})");
	step();
	// Looked up after the second load, because components of the replaced scene must not be used
	// any more.
	auto *player = component<game::Player>("PLAYER");
	// Set by hand after the step, so the flag is certain to be on before the cure and the check
	// below cannot pass by itself.
	player->crona = true;
	component<selectItems>("Potion")->select();
	component<DeleteAnEat>("Eat")->eat();
	EXPECT_EQ(store().getInt("CronaDay"), 0);
	EXPECT_FALSE(player->crona);
	EXPECT_FALSE(object("PLAYER/Sick")->activeSelf());
	EXPECT_FALSE(object("Icon")->activeSelf()) << "without its own icon the screen hides the player's";
}

// The same zero count is shown differently by kind: an empty bottle has a blank label and a button
// that cannot be pressed. Filling it must bring both back.
TEST_F(InventoryTest, SlotCountsAndTheEmptyBottle)
{
	loadInventory();
	store().setInt("choob", 12);
	// The count labels are read after a step, since writing to the store does not itself touch the
	// scene.
	step();
	EXPECT_EQ(component<engine::Label>("Canvas/Slots/Wood/Count")->text, "12");
	EXPECT_EQ(component<engine::Label>("Canvas/Slots/Bottle/Count")->text, "");
	EXPECT_FALSE(component<engine::Button>("Canvas/Slots/Bottle")->interactable);
	store().setInt("water", 5); // filled at open water
	step();
	EXPECT_EQ(component<engine::Label>("Canvas/Slots/Bottle/Count")->text, "5");
	EXPECT_TRUE(component<engine::Button>("Canvas/Slots/Bottle")->interactable);
	slotNamed("Bottle").select();
	// Selecting passes the slot's Drink setting on to the eater.
	EXPECT_TRUE(eater().drink);
	setMeters(10, 100);
	eater().eat();
	// One sip adds the bottle slot's 10 water to the 10 set above and takes one unit, leaving 4 of
	// 5.
	EXPECT_FLOAT_EQ(vitals().CurWater, 20);
	EXPECT_EQ(store().getInt("water"), 4);
}

// Sending to the box must move as much as the limit allows and lose nothing: carried plus boxed is
// the same before and after in each case.
TEST_F(InventoryTest, StorageBoxTakesWhatFitsAndLeavesTheRestCarried)
{
	struct Case {
		int carried, boxed, limit, wantCarried, wantBoxed;
	};
	// With 40 boxed and a limit of 50 there is room for 10, so 20 of the 30 carried stay behind.
	// The last case starts above the limit: 60 boxed become 50, and the surplus of 10 goes back to
	// the player, 7 + 10 = 17.
	const Case cases[] = {{30, 40, 50, 20, 50}, {5, 10, 50, 0, 15}, {0, 50, 50, 0, 50}, {7, 60, 50, 17, 50}};
	for(const Case &c : cases) {
		SCOPED_TRACE(testing::Message() << c.carried << " + " << c.boxed << " into " << c.limit);
		store().setInt("sang", c.carried);
		// The boxed amount is kept under the item's key with "box" in front, so "sang" and
		// "boxsang" belong together.
		store().setInt("boxsang", c.boxed);
		load(
		    R"({"name": "Map", "objects": [{"name": "Box", "components": [{"StorageBox": {"esm": "sang", "limit": )" +
		    std::to_string(c.limit) + R"(, "KoleTxt": "Box/Kole", "BoxTxt": "Box/In"}}], "children": [
			{"name": "Kole", "components": [{"Label": {}}]}, {"name": "In", "components": [{"Label": {}}]}]}]})");
		// Called before the first step, so the transfer must work from the store and not from
		// anything a step prepares. The step below is for the labels.
		component<game::StorageBox>("Box")->sendToBox();
		EXPECT_EQ(store().getInt("sang"), c.wantCarried);
		EXPECT_EQ(store().getInt("boxsang"), c.wantBoxed);
		step();
		EXPECT_EQ(component<engine::Label>("Box/In")->text,
		          std::to_string(c.wantBoxed) + " (" + std::to_string(c.limit) + ")");
		EXPECT_EQ(component<engine::Label>("Box/Kole")->text, std::to_string(c.wantCarried));
	}
}

// A level in range picks both the picture and the water per sip. For a level out of range the two
// differ: the picture is left as it was, while the sip is taken from the nearest end of the list.
TEST_F(InventoryTest, BottleLevelPicksPictureAndStrengthAndADamagedLevelStaysInRange)
{
	struct Case {
		int level;
		const char *sprite;
		float sip;
	};
	// Level 7 is beyond the three entries, so the sip is the last one, 25; level -3 gives the
	// first, 10. "ui/start" is the sprite the scene begins with, so finding it again means that no
	// picture was set.
	const Case cases[] = {
	    {0, "ui/bottle_0", 10}, {1, "ui/bottle_1", 15}, {7, "ui/start", 25}, {-3, "ui/start", 10}};
	for(const Case &c : cases) {
		SCOPED_TRACE(c.level);
		store().setInt("QomQome", c.level);
		// The WaterCan names its own object for both the picture and the item, so one object shows
		// both results.
		load(
		    R"({"name": "Map", "objects": [{"name": "Bottle", "components": [{"Image": {"sprite": "ui/start"}},
			{"selectItems": {"saveTedad": "water", "foodMood": true, "Drink": true}},
			{"WaterCan": {"Ax": "Bottle", "ItemCode": "Bottle", "Bottles": ["ui/bottle_0", "ui/bottle_1", "ui/bottle_2"],
			 "water": [10, 15, 25]}}]}]})");
		step();
		EXPECT_EQ(component<engine::Image>("Bottle")->sprite, c.sprite);
		EXPECT_FLOAT_EQ(component<selectItems>("Bottle")->waterFloat, c.sip);
	}
}

// Follows one screen from opening to closing: the slots are refreshed, the player's body and
// collider are stopped, and the stick is set to rest and later given its speed back.
TEST_F(InventoryTest, OpeningAScreenFreezesThePlayerAndClosingLetsHimWalkAgain)
{
	load(R"({"name": "Map", "objects": [
		{"name": "PLAYER", "tag": "Player", "components": [{"Rigidbody": {"freezeRotation": true}}],
		 "children": [{"name": "Pa", "components": [{"CapsuleCollider": {}}]}]},
		{"name": "Canvas", "components": [{"Canvas": {}}], "children": [
			{"name": "Stick", "components": [{"RectTransform": {}}, {"Image": {}}, {"JoyStick2": {"JoystickImage": "Canvas/Stick/Knob"}}],
			 "children": [{"name": "Knob", "components": [{"RectTransform": {}}, {"Image": {}}]}]},
			{"name": "Slots", "children": [{"name": "A", "active": false}, {"name": "B"}]},
			{"name": "Screen", "components": [{"InventorySlots": {"FoodNames": ["golabi", "moz"], "Foods": ["Canvas/Slots/A", "Canvas/Slots/B"]}},
				{"OpenAnClose": {"AnimName": "Open", "inven": true, "invent": "Canvas/Screen"}}]}]}]})");
	step();
	EXPECT_FALSE(object("Canvas/Slots/B")->activeSelf()) << "no moz carried";
	store().setInt("golabi", 1);
	auto *screen = component<game::OpenAnClose>("Canvas/Screen");
	// The slot starts inactive and the item was stored after the last step, so this call itself
	// must refresh the slots.
	screen->startcoron();
	EXPECT_TRUE(object("Canvas/Slots/A")->activeSelf());
	auto *stick = component<game::JoyStick2>("Canvas/Stick");
	// A pushed stick makes the reset visible; with a stick at rest the check for 0 below would
	// prove nothing.
	stick->InputDir = {1, 0, 0};
	screen->Button(true);
	EXPECT_TRUE(component<engine::Rigidbody>("PLAYER")->frozen);
	EXPECT_FALSE(component<engine::CapsuleCollider>("PLAYER/Pa")->enabled());
	EXPECT_EQ(stick->speed, 0);
	EXPECT_EQ(stick->InputDir.x, 0);
	screen->Button(false);
	EXPECT_FALSE(component<engine::Rigidbody>("PLAYER")->frozen);
	// Unfreezing must release the movement but keep the rotation lock the body was loaded with.
	EXPECT_TRUE(component<engine::Rigidbody>("PLAYER")->freezeRotation);
	EXPECT_TRUE(component<engine::CapsuleCollider>("PLAYER/Pa")->enabled());
	EXPECT_EQ(stick->speed, stick->speedAsli);
}

// The coins are stored before the load, and one step must be enough to bring them to the label.
TEST_F(InventoryTest, CoinLabelShowsTheCoins)
{
	store().setInt("Coin", 1234);
	load(
	    R"({"name": "Map", "objects": [{"name": "Coins", "components": [{"Label": {}}, {"ShowMoney": {}}]}]})");
	step();
	EXPECT_EQ(component<engine::Label>("Coins")->text, "1234");
}

// A tab of six listed slots and the always-shown bottle laid out two by two: what is carried packs into the
// grid in order, gaps closed, and the arrows and the page label follow the pages there are.
TEST_F(InventoryTest, CarriedSlotsPackIntoPagesAndTheArrowsFollowThem)
{
	// Each slot entry ends with a comma because the arrows follow it in the child list, while
	// names and references are complete lists and take commas just between entries. The position
	// 999, 999 lies outside the grid, so a slot that was not laid out cannot pass a position check
	// by chance.
	std::string slots, names, refs;
	for(const char *key : {"a", "b", "c", "d", "e", "f"}) {
		slots += R"({"name": ")" + std::string(key) +
		         R"(", "components": [{"RectTransform": {"pos": [999, 999]}}, {"Image": {}}, {"Button": {}},
			{"selectItems": {"saveTedad": ")" +
		         key + R"(", "Doresh": "Canvas/Frame"}}]},)";
		names += std::string(names.empty() ? "" : ", ") + '"' + key + '"';
		refs += std::string(refs.empty() ? "" : ", ") + "\"Canvas/Tab/" + key + '"';
	}
	// The grid has four cells: x is -50 or 50 and y is 50 or -50, filled row by row. The bottle is
	// missing from FoodNames, so it takes a cell without being carried.
	load(R"({"name": "Map", "objects": [{"name": "Canvas", "components": [{"Canvas": {}},
		{"InventorySlots": {"FoodNames": [)" +
	     names + R"(], "Foods": [)" + refs + R"(], "FoodPages": "Canvas/Tab"}}], "children": [
		{"name": "Frame", "active": false, "components": [{"RectTransform": {}}, {"Image": {}}]},
		{"name": "Tab", "components": [{"RectTransform": {}}, {"SlotPages": {"columns": 2, "rows": 2,
			"origin": [-50, 50], "step": [100, -100], "Prev": "Canvas/Tab/Prev", "Next": "Canvas/Tab/Next",
			"PageTxt": "Canvas/Page", "sel": "Canvas/Tab/a"}}], "children": [
			{"name": "Bottle", "components": [{"RectTransform": {}}, {"Image": {}}, {"Button": {}},
				{"selectItems": {"saveTedad": "water", "Doresh": "Canvas/Frame"}}]},)" +
	     slots + R"(
			{"name": "Prev", "components": [{"RectTransform": {}}, {"Image": {}}, {"Button": {}}]},
			{"name": "Next", "components": [{"RectTransform": {}}, {"Image": {}}, {"Button": {}}]}]},
		{"name": "Page", "components": [{"RectTransform": {}}, {"Label": {}}]}]}]})");
	// Four carried items and the bottle make five entries for four cells, hence two pages.
	for(const char *key : {"a", "c", "d", "f"})
		store().setInt(key, 1);
	auto *slotsComp = component<game::InventorySlots>("Canvas");
	auto *pager = component<game::SlotPages>("Canvas/Tab");
	// Called without a step, so this one call must hide what is not carried, count the pages and
	// place the slots.
	slotsComp->CheckItems();
	auto at = [&](const char *n) {
		return component<engine::RectTransform>(std::string("Canvas/Tab/") + n)->pos;
	};
	auto shows = [&](const char *n) { return object(std::string("Canvas/Tab/") + n)->activeSelf(); };
	auto page = [&] { return component<engine::Label>("Canvas/Page")->text; };

	// Page 1: the bottle, a, c, d; f waits on page 2; b and e are not carried.
	EXPECT_EQ(pager->pages, 2);
	EXPECT_EQ(at("Bottle").x, -50);
	EXPECT_EQ(at("a").x, 50);
	// c is the third entry, so it opens the second row: y = 50 - 100 = -50.
	EXPECT_EQ(at("c").y, -50);
	EXPECT_EQ(at("d").x, 50);
	EXPECT_EQ(at("d").y, -50);
	EXPECT_TRUE(shows("d"));
	EXPECT_FALSE(shows("f"));
	EXPECT_FALSE(shows("b"));
	EXPECT_FALSE(shows("Prev"));
	EXPECT_TRUE(shows("Next"));
	EXPECT_EQ(page(), "1/2");

	// Turning on shows f alone at the first cell and empties a selection now out of sight.
	component<game::selectItems>("Canvas/Tab/a")->select();
	pager->Turn(1);
	EXPECT_TRUE(shows("f"));
	// f is the fifth entry and the first on page 2, so it gets the first cell again and not a
	// place further down.
	EXPECT_EQ(at("f").x, -50);
	EXPECT_EQ(at("f").y, 50);
	EXPECT_FALSE(shows("a"));
	EXPECT_FALSE(shows("Bottle"));
	EXPECT_FALSE(object("Canvas/Frame")->activeSelf());
	EXPECT_TRUE(shows("Prev"));
	EXPECT_FALSE(shows("Next"));
	EXPECT_EQ(page(), "2/2");
	pager->Turn(1); // past the last page: stays
	// The page index counts from 0 while the label counts from 1, so index 1 is the page shown as
	// "2/2".
	EXPECT_EQ(pager->page, 1);

	// Refreshed on page 2 after a was eaten up: everything fits one page again, which is the one shown.
	store().setInt("a", 0);
	// The bottle, c, d and f fill exactly four cells, so the page index 1 no longer exists and
	// must fall back to 0. An exactly full page must not open an empty second one.
	slotsComp->CheckItems();
	EXPECT_EQ(pager->pages, 1);
	EXPECT_EQ(pager->page, 0);
	for(const char *n : {"Bottle", "c", "d", "f"})
		EXPECT_TRUE(shows(n)) << n;
	EXPECT_FALSE(shows("a"));
	// f is now the fourth entry and moves to the last cell.
	EXPECT_EQ(at("f").x, 50);
	EXPECT_EQ(at("f").y, -50);
	EXPECT_FALSE(shows("Prev"));
	EXPECT_FALSE(shows("Next"));
	// With a single page there is nothing to turn, so the label is blank instead of "1/1".
	EXPECT_EQ(page(), "");
}

} // namespace
