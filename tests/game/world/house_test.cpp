// The house: stage panels and their gates, the ordered stage put up at the house's next start with the
// plot's trees cleared, decorations bought, upgraded and shown, the furnace swap, and the doors.

#include "engine/ui/ui.h"
#include "game/core/clock.h"
#include "game/core/player_state.h"
#include "game/world/doors.h"
#include "game/world/house.h"
#include "support/scene_fixture.h"

#include <string>

namespace {

// Drives the house's components through small scenes written as inline JSON. A test writes saved
// values into the store, loads a scene, steps frames so its components can start and refresh, then
// calls the method a button would call and reads back the store, the labels and which objects are
// left or active. The store outlives a load, so loading the same scene again plays a return to it
// with progress kept. Order matters: values written after a load reach the panels' looks only on a
// later step, and some tests use that gap on purpose.
const engine::Color kWhite{1, 1, 1, 1};
const engine::Color kRed{1, 0, 0, 1};

// Stands in for the joystick: the player rides while it says so.
class FakeStick final : public engine::Component, public game::RidingState {
public:
	bool ride = false; // state
	bool riding() const override { return ride; }
	// Names the flag for the engine's registry, so the JSON entry "FakeStick" can stay empty and
	// tests flip the member directly.
	static void describe(engine::Fields<FakeStick> &fields) { fields.state("ride", &FakeStick::ride); }
};

// Builds the JSON of one stage panel. The component finds its labels, button, tick and cover by
// full path, so the result has to sit directly under a root object named "Canvas". "Tik" starts
// inactive while "Build" and "Cover" start active, so a test can see each of them change.
std::string stagePanel(int index, int level, int wood, int coins)
{
	const std::string n = "Stage " + std::to_string(index);
	// The quote just before a raw string's closing bracket belongs to the JSON. Numbers are
	// spliced in bare: index 1, level 2, wood 10 and coins 50 give "lvlNeed": 2, "choobNeed": 10,
	// "coinNeed": 50.
	return R"({"name": ")" + n + R"(", "components": [{"RectTransform": {}}, {"BuildHouse": {"HomeIndex": )" +
	       std::to_string(index) + R"(, "lvlNeed": )" + std::to_string(level) + R"(, "choobNeed": )" +
	       std::to_string(wood) + R"(, "coinNeed": )" + std::to_string(coins) + R"(, "ChobTxt": "Canvas/)" +
	       n + R"(/Wood", "CoinTxt": "Canvas/)" + n + R"(/Coins", "Btns": "Canvas/)" + n +
	       R"(/Build", "tik": "Canvas/)" + n + R"(/Tik", "axRo": "Canvas/)" + n + R"(/Cover"}}], "children": [
		{"name": "Wood", "components": [{"RectTransform": {}}, {"Label": {}}]},
		{"name": "Coins", "components": [{"RectTransform": {}}, {"Label": {}}]},
		{"name": "Build", "components": [{"RectTransform": {}}]},
		{"name": "Tik", "active": false, "components": [{"RectTransform": {}}]},
		{"name": "Cover", "components": [{"RectTransform": {}}]}]})";
}

class HouseTest : public test::SceneFixture {
protected:
	// Has to run before a scene that names FakeStick is loaded; googletest builds a new fixture
	// for each test, so it does.
	HouseTest() { registry().add<FakeStick>("FakeStick"); }
	int count(const char *key) { return store().getInt(key); }
	// Inactive objects are still found by path, so false means the object is gone, not merely
	// hidden.
	bool exists(const std::string &path) { return object(path) != nullptr; }
	// Needs loadStages first, and an index it put up: 1, 3 or 4.
	game::BuildHouse &stage(int i)
	{
		return *component<game::BuildHouse>("Canvas/Stage " + std::to_string(i));
	}
	// There is no panel for stage 2, so a test that needs it ordered writes NextHome itself.
	// Stages 3 and 4 cost nothing, which leaves the level and the order of stages as their only
	// gates.
	void loadStages()
	{
		load(
		    R"({"name": "Map", "objects": [{"name": "Canvas", "components": [{"Canvas": {}}], "children": [)" +
		    stagePanel(1, 2, 10, 50) + ", " + stagePanel(3, 2, 0, 0) + ", " + stagePanel(4, 2, 0, 0) +
		    "]}]}");
		step(1);
	}
};

TEST_F(HouseTest, AStagePanelOpensWithTheLevelAndALaterStageOnlyAfterTheOneBefore)
{
	store().setInt("level", 1);
	store().setInt("choob", 4);
	store().setInt("Coin", 50);
	loadStages();
	// Held, then needed: 4 of 10 is short, hence red. The coin label shows the price alone, and 50
	// held against 50 is enough for white.
	EXPECT_EQ(component<engine::Label>("Canvas/Stage 1/Wood")->text, "4(10)");
	EXPECT_EQ(component<engine::Label>("Canvas/Stage 1/Wood")->color, kRed);
	EXPECT_EQ(component<engine::Label>("Canvas/Stage 1/Coins")->text, "50");
	EXPECT_EQ(component<engine::Label>("Canvas/Stage 1/Coins")->color, kWhite);
	EXPECT_TRUE(exists("Canvas/Stage 1/Cover"));
	store().setInt("choob", 10);
	stage(1).BuildHome(); // covered: the level is short
	EXPECT_EQ(count("choob"), 10);

	store().setInt("level", 2);
	step(2);
	EXPECT_FALSE(exists("Canvas/Stage 1/Cover"));
	EXPECT_TRUE(exists("Canvas/Stage 3/Cover")); // NextHome 0: stage 3 needs stage 2 ordered
	EXPECT_TRUE(exists("Canvas/Stage 4/Cover"));
	// One coin short with wood enough: the order is refused whole, so the wood stays at 10 too.
	store().setInt("Coin", 49);
	stage(1).BuildHome();
	EXPECT_EQ(count("choob"), 10);
	EXPECT_EQ(store().getString("Build"), "");

	store().setInt("Coin", 60);
	store().setInt("Day", 3);
	stage(1).BuildHome();
	// Both prices are taken at once: wood 10 - 10 = 0, coins 60 - 50 = 10. The current day is kept
	// in HomeDay.
	EXPECT_EQ(count("choob"), 0);
	EXPECT_EQ(count("Coin"), 10);
	EXPECT_EQ(count("NextHome"), 1);
	EXPECT_EQ(count("HomeDay"), 3);
	EXPECT_EQ(store().getString("Build"), "isBuilding");
	EXPECT_FALSE(exists("Canvas/Stage 1/Build"));
	EXPECT_TRUE(object("Canvas/Stage 1/Tik")->activeSelf());

	store().setInt("NextHome", 2); // stage 2 ordered elsewhere: stage 3 opens, stage 4 waits for it
	step(2);
	EXPECT_FALSE(exists("Canvas/Stage 3/Cover"));
	EXPECT_TRUE(exists("Canvas/Stage 4/Cover"));
	// The order for stage 1 has not been put up in this scene, yet a further one is accepted: the
	// gate looks at NextHome, not at the stage standing.
	stage(3).BuildHome();
	step(2);
	EXPECT_EQ(count("NextHome"), 3);
	EXPECT_FALSE(exists("Canvas/Stage 4/Cover"));
	stage(4).BuildHome();
	EXPECT_EQ(count("NextHome"), 4);
	// Every panel up to the highest order shows done, whichever panel took the order.
	step(1);
	EXPECT_FALSE(exists("Canvas/Stage 3/Build"));
	EXPECT_TRUE(object("Canvas/Stage 3/Tik")->activeSelf());
}

TEST_F(HouseTest, ALowerOrderNeverTakesTheHouseBackDown)
{
	// Level, wood and coins all meet stage 1's needs, so a shortage cannot be what keeps NextHome
	// at 4.
	store().setInt("level", 5);
	store().setInt("choob", 10);
	store().setInt("Coin", 50);
	store().setInt("NextHome", 1);
	loadStages();
	// No step follows, so the panel still has the look it took when NextHome was 1.
	store().setInt("NextHome", 4);
	stage(1).BuildHome(); // an order taken from a panel drawn before the refresh
	EXPECT_EQ(count("NextHome"), 4);
}

TEST_F(HouseTest, TheOrderedStageStandsAtTheNextStartAndThePlotTreesGo)
{
	// The position in "Homes" is the stage number, and all stages start inactive, so an active one
	// was switched on by HomeCheck. The text is kept because it is loaded three times.
	const char *map = R"({"name": "Map", "objects": [
		{"name": "House Plot Tree 1", "components": [{"DeleteTree": {"esm": "Home"}}]},
		{"name": "House", "components": [{"HomeCheck": {"Homes": ["House/Stage 0", "House/Stage 1", "House/Stage 2",
			"House/Stage 3"]}}], "children": [
			{"name": "Stage 0", "active": false}, {"name": "Stage 1", "active": false},
			{"name": "Stage 2", "active": false}, {"name": "Stage 3", "active": false}]}]})";
	load(map);
	step(1);
	// Home was not written yet and counts as 0, which picks the first entry; at that stage the
	// tree stays.
	EXPECT_TRUE(object("House/Stage 0")->activeSelf());
	EXPECT_TRUE(exists("House Plot Tree 1"));

	// Stage 3 ordered over stage 1 on day 5; the map loads again the same day.
	store().setInt("Home", 1);
	store().setInt("NextHome", 3);
	// HomeDay equals Day, so the checks below show that no day has to pass, only a new start.
	store().setInt("HomeDay", 5);
	store().setInt("Day", 5);
	store().setString("Build", "isBuilding");
	load(map);
	step(1);
	// Home takes the ordered number directly, from 1 to 3 without standing at 2.
	EXPECT_EQ(count("Home"), 3);
	EXPECT_EQ(store().getString("Build"), "Builded");
	EXPECT_TRUE(object("House/Stage 3")->activeSelf());
	EXPECT_FALSE(object("House/Stage 0")->activeSelf());
	EXPECT_FALSE(exists("House Plot Tree 1"));

	// A stage past the list shows none and breaks nothing.
	store().setInt("Home", 9);
	// Build already reads "Builded", so no order is pending; 9 is simply outside the four entries.
	load(map);
	step(1);
	for(int i = 0; i < 4; ++i)
		EXPECT_FALSE(object("House/Stage " + std::to_string(i))->activeSelf());
}

TEST_F(HouseTest, DecorationsAreBoughtUpgradedAndShownAndTheirLevelOnlyRises)
{
	store().setInt("level", 3);
	store().setInt("golabi", 5);
	store().setInt("Coin", 100);
	// Two panels share the key "Rug": the plain one takes it from 0 to 1, the one with "nextlvl"
	// from 1 to 2. The furnace panel leaves out button, tick, labels and decor, which a panel has
	// to cope with.
	const std::string house = R"({"name": "House", "objects": [
		{"name": "Rug", "active": false}, {"name": "Old Furnace"}, {"name": "Tech Furnace", "active": false},
		{"name": "Shown", "components": [{"DecorCheck": {"decorsName": ["Rug"], "decors": ["Rug"]}}]},
		{"name": "Forge", "components": [{"DecorCheck": {"decorsName": ["Koore", "Koore Tech 2"],
			"decors": ["Old Furnace", "Tech Furnace"], "koore": true}}]},
		{"name": "Canvas", "components": [{"Canvas": {}}], "children": [
		{"name": "Rug Panel", "components": [{"RectTransform": {}}, {"BuildDecors": {"itemName": "Rug", "golabiNeed": 4,
			"coinNeed": 30, "golabiTxt": "Canvas/Rug Panel/Pears", "coinTxt": "Canvas/Rug Panel/Coins", "decor": "Rug",
			"lvlNeed": 2, "Dakhel": true, "lvlHouseNeed": 1, "Btns": "Canvas/Rug Panel/Buy",
			"tik": "Canvas/Rug Panel/Tik", "axRo": "Canvas/Rug Panel/Cover"}}], "children": [
			{"name": "Pears", "components": [{"RectTransform": {}}, {"Label": {}}]},
			{"name": "Coins", "components": [{"RectTransform": {}}, {"Label": {}}]},
			{"name": "Buy", "components": [{"RectTransform": {}}]},
			{"name": "Tik", "active": false, "components": [{"RectTransform": {}}]},
			{"name": "Cover", "components": [{"RectTransform": {}}]}]},
		{"name": "Rug Upgrade", "components": [{"RectTransform": {}}, {"BuildDecors": {"itemName": "Rug", "nextlvl": true,
			"coinNeed": 40, "Btns": "Canvas/Rug Upgrade/Buy", "tik": "Canvas/Rug Upgrade/Tik"}}], "children": [
			{"name": "Buy", "components": [{"RectTransform": {}}]},
			{"name": "Tik", "active": false, "components": [{"RectTransform": {}}]}]},
		{"name": "Furnace Panel", "components": [{"RectTransform": {}}, {"BuildDecors": {"itemName": "Koore Tech 2",
			"coinNeed": 10}}]}]}]})";
	load(house);
	step(1);
	auto &base = *component<game::BuildDecors>("Canvas/Rug Panel");
	auto &upgrade = *component<game::BuildDecors>("Canvas/Rug Upgrade");
	EXPECT_EQ(component<engine::Label>("Canvas/Rug Panel/Pears")->text, "5(4)");
	EXPECT_EQ(component<engine::Label>("Canvas/Rug Panel/Coins")->text, "30");
	EXPECT_TRUE(exists("Canvas/Rug Panel/Cover")); // indoors, and the house stage is 0
	// Level 3, golabi 5 and 100 coins cover the needs of 2, 4 and 30, so the house stage alone
	// refuses this.
	base.buildDecor();
	EXPECT_EQ(count("Rug"), 0);
	store().setInt("Home", 1);
	step(1);
	EXPECT_FALSE(exists("Canvas/Rug Panel/Cover"));
	base.buildDecor();
	EXPECT_EQ(count("Rug"), 1);
	// golabi 5 - 4 = 1, coins 100 - 30 = 70. The rug shows and the button goes within the call,
	// before another frame.
	EXPECT_EQ(count("golabi"), 1);
	EXPECT_EQ(count("Coin"), 70);
	EXPECT_TRUE(object("Rug")->activeSelf());
	EXPECT_FALSE(exists("Canvas/Rug Panel/Buy"));
	step(1);
	// The 1 left is below the 4 needed, and the label turns red even though the rug is already
	// bought.
	EXPECT_EQ(component<engine::Label>("Canvas/Rug Panel/Pears")->color, kRed);

	upgrade.buildDecor();
	EXPECT_EQ(count("Rug"), 2);
	// 70 - 40 = 30, which still covers the furnace's 10 below.
	EXPECT_EQ(count("Coin"), 30);
	base.CheckDecor(); // shown at the base level only
	EXPECT_FALSE(object("Rug")->activeSelf());

	component<game::BuildDecors>("Canvas/Furnace Panel")->buildDecor();
	EXPECT_EQ(count("Koore Tech 2"), 1);

	// On the next load: the upgraded rug is not shown, both panels count as done, and the tech furnace
	// stands in the old one's place even with the old one's own key set.
	store().setInt("Koore", 1);
	load(house);
	step(1);
	EXPECT_FALSE(object("Rug")->activeSelf());
	EXPECT_FALSE(exists("Canvas/Rug Panel/Buy"));
	EXPECT_FALSE(exists("Canvas/Rug Upgrade/Buy"));
	EXPECT_FALSE(object("Old Furnace")->activeSelf());
	EXPECT_TRUE(object("Tech Furnace")->activeSelf());

	// Buying the base after the upgrade (a panel drawn before the upgrade) keeps the upgrade.
	store().setInt("Rug", 2);
	// Refills both prices, so the purchase cannot fail for want of means and only the level rule
	// is tested.
	store().setInt("Coin", 100);
	store().setInt("golabi", 4);
	component<game::BuildDecors>("Canvas/Rug Panel")->buildDecor();
	EXPECT_EQ(count("Rug"), 2);
}

TEST_F(HouseTest, AWorkplaceDoorOpensFromItsFirstHourUpToItsClosingHour)
{
	// Gives the door a real target, unlike the "Nowhere" door, whose scene is not added.
	addScene(R"({"name": "Workshop Inside", "objects": []})");
	const std::string map = R"({"name": "Map", "objects": [
		{"name": "Clock", "components": [{"Clock": {}}]},
		{"name": "Loading", "active": false},
		{"name": "Closed", "active": false},
		{"name": "Door", "tag": "Door", "components": [{"DoorHome": {"lvlName": "Workshop Inside",
			"loadingscene": "Loading", "Job": true, "MinH": 8, "MaxH": 20, "SaatKari": "Closed"}}]},
		{"name": "Nowhere", "tag": "Door", "components": [{"DoorHome": {"lvlName": "Kolbe lvl -1",
			"loadingscene": "Loading"}}]}]})";
	struct Case {
		int hour, min;
		bool opens;
	};
	// The minutes on both sides of each limit: 8:00 is inside, 20:00 is already outside.
	for(const Case c : {Case{7, 59, false}, Case{8, 0, true}, Case{19, 59, true}, Case{20, 0, false}}) {
		store().setInt("avalinSaat", 1);
		store().setInt("Hours", c.hour);
		store().setInt("Mins", c.min);
		// Loads afresh each round, because a round that opened the door left the map, and both
		// signs must start inactive again.
		load(map);
		step(1);
		component<game::DoorHome>("Door")->OpenDoor();
		// Checked before any step: the sign or the loading screen appears in the call itself,
		// while the scene changes within the next frames.
		EXPECT_EQ(object("Closed")->activeSelf(), !c.opens) << c.hour << ":" << c.min;
		EXPECT_EQ(object("Loading")->activeSelf(), c.opens) << c.hour << ":" << c.min;
		step(3);
		EXPECT_EQ(scene().name() == "Workshop Inside", c.opens) << c.hour << ":" << c.min;
	}

	// A door to a scene that does not exist stays shut, with no loading screen in the way.
	load(map);
	step(1);
	// The store still holds 20:00 from the last case, but this door has no "Job" or hours.
	component<game::DoorHome>("Nowhere")->OpenDoor();
	step(3);
	EXPECT_EQ(scene().name(), "Map");
	EXPECT_FALSE(object("Loading")->activeSelf());
}

TEST_F(HouseTest, TheDoorButtonShowsNearADoorButNotFromTheSaddle)
{
	addScene(R"({"name": "House", "objects": []})");
	load(R"({"name": "Map", "objects": [
		{"name": "Stick", "components": [{"FakeStick": {}}]},
		{"name": "Door", "tag": "Door", "position": [0, 0], "components": [{"BoxCollider": {"size": [1, 1],
			"isTrigger": true}}, {"DoorHome": {"lvlName": "House"}}]},
		{"name": "PLAYER", "position": [5, 0], "components": [{"Rigidbody": {"bodyType": "kinematic"}},
			{"CircleCollider": {"radius": 0.5, "isTrigger": true}}, {"OneBtnDoor": {"btn": "Canvas/Door"}}]},
		{"name": "Canvas", "components": [{"Canvas": {}}], "children": [
			{"name": "Door", "components": [{"RectTransform": {}}]}]}]})");
	// The player's circle reaches from x 4.5 to 5.5 and the door's box ends at 0.5, so they do not
	// touch.
	step(2);
	EXPECT_FALSE(object("Canvas/Door")->activeSelf());
	// At x 0.3 the circle's centre lies inside the door's box, a clear overlap.
	object("PLAYER")->setWorldPosition({0.3f, 0, 0});
	step(3);
	EXPECT_TRUE(object("Canvas/Door")->activeSelf());
	// The player stays in the door's trigger from here on, so only the riding flag can hide the
	// button.
	component<FakeStick>("Stick")->ride = true;
	step(3);
	EXPECT_FALSE(object("Canvas/Door")->activeSelf());
	// Calls past the hidden button, so the method itself has to refuse a rider.
	component<game::OneBtnDoor>("PLAYER")->OpenUp(); // nothing in reach from the saddle
	step(3);
	EXPECT_EQ(scene().name(), "Map");
	component<FakeStick>("Stick")->ride = false;
	step(3);
	// The player never left the trigger, so getting off is enough to bring the door back in reach.
	// This door names no loading screen and still opens.
	component<game::OneBtnDoor>("PLAYER")->OpenUp();
	step(3);
	EXPECT_EQ(scene().name(), "House");
}

} // namespace
