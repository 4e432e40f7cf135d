// Drinking at the water, the spots that show the shore's buttons, casting and the bite cycle, reeling a
// fish in, the rod's pictures and the upgrade offers.

#include "engine/anim/animator.h"
#include "engine/ui/ui.h"
#include "game/fishing/fishing.h"
#include "game/fishing/rod_upgrade.h"
#include "game/inventory/pick_up.h"
#include "game/player/joy_stick2.h"
#include "game/player/player_health_stafs.h"
#include "support/scene_fixture.h"

#include <set>
#include <string>
#include <vector>

namespace {

constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kRed{1, 0, 0, 1};

class FishingTest : public test::SceneFixture {
protected:
	FishingTest() { addTemplate("bite", R"({"name": "Bite", "tag": "Bite"})"); }
	// The player with his meters by a drinking spot and a fishing spot, the controller and its buttons.
	void loadShore(const std::string &fishing = "")
	{
		load(R"({"name": "Map", "objects": [
			{"name": "PLAYER", "tag": "Player", "position": [20, 0], "components": [
				{"Rigidbody": {}}, {"CircleCollider": {"radius": 0.3}},
				{"PlayerHealthStafs": {"WaterTime": 1000, "FoodTime": 1000, "WaterTxt": "Canvas/Hud/Water"}}],
				"children": [{"name": "Bait", "position": [1, -1]},
					{"name": "Pick Up Area", "position": [0, 0.4], "components": [
						{"CircleCollider": {"radius": 0.5, "isTrigger": true}}, {"GetItems": {}}]}]},
			{"name": "Grey Fish", "tag": "Items", "active": false, "scale": [-1.5, 1], "components": [
				{"Rigidbody": {"bodyType": "kinematic"}}, {"CircleCollider": {"radius": 0.2, "isTrigger": true}},
				{"ItemMove": {"SaveName": "SikhFish", "AchivName": "SikhFish achiv", "Fishe": true, "mahi": true}}]},
			{"name": "Drink Spot", "position": [0, 0], "components": [{"BoxCollider": {"size": [2, 2], "isTrigger": true}},
				{"DecectFishSpot": {"btn": "Canvas/Hud/Drink"}}]},
			{"name": "Pond Spot", "position": [0, 10], "components": [{"BoxCollider": {"size": [2, 2], "isTrigger": true}},
				{"DecectFishSpot": {"btn": "Canvas/Hud/Fish", "Dog": true}}]},
			{"name": "Fishing", "components": [{"Fishing": {"Bait": "PLAYER/Bait",
				"FishBtn": "Canvas/Hud/Fish", "CntrlBtn": "Canvas/Hud", "endBtn": "Canvas/Stop")" +
		     fishing + R"(}}]},
			{"name": "Canvas", "components": [{"Canvas": {}}], "children": [
				{"name": "Hud", "children": [
					{"name": "Water", "components": [{"Label": {"color": [1, 0, 0, 1]}}]},
					{"name": "Drink", "active": false}, {"name": "Fish", "active": false},
					{"name": "Joystick", "components": [{"RectTransform": {}}, {"Image": {}},
						{"JoyStick2": {"JoystickImage": "Canvas/Hud/Joystick"}}]}]},
				{"name": "Stop", "active": false}]}]})");
		step(2);
	}
	game::Fishing &fishing() { return *component<game::Fishing>("Fishing"); }
	game::PlayerHealthStafs &meters() { return *component<game::PlayerHealthStafs>("PLAYER"); }
	bool shown(const std::string &path) { return object(path)->activeInHierarchy(); }
	int bites() { return static_cast<int>(scene().findAllByTag("Bite").size()); }
	// Seconds from casting until the first bite, in steps of 0.05 s (at most 20 s).
	double firstBite()
	{
		fishing().StartFishing();
		for(int i = 1; i <= 400; ++i) {
			seconds(0.05);
			if(fishing().FishIsHere)
				return i * 0.05;
		}
		return -1;
	}
	void walkTo(float x, float y)
	{
		object("PLAYER")->setWorldPosition(engine::Vec2{x, y});
		step(3);
	}
};

TEST_F(FishingTest, DrinkingFillsTheMeterAndTheCarriedWaterOnlyWhenThirsty)
{
	loadShore();
	ASSERT_EQ(meters().MaxWater, 80);
	store().setInt("water", 2);
	fishing().Drink(); // full: nothing at all
	EXPECT_EQ(meters().CurWater, 80);
	EXPECT_EQ(store().getInt("water"), 2);
	EXPECT_EQ(component<engine::Label>("Canvas/Hud/Water")->color, kRed);

	for(int carried : {0, 2, 9}) { // set to five, also from above five
		store().setInt("water", carried);
		meters().CurWater = 79.5f;
		fishing().Drink();
		EXPECT_EQ(meters().CurWater, 80);
		EXPECT_EQ(store().getInt("water"), 5) << "carried " << carried;
		EXPECT_EQ(component<engine::Label>("Canvas/Hud/Water")->color, kWhite);
	}
}

TEST_F(FishingTest, ASpotShowsItsButtonWhileThePlayerStandsInItOnFootOrWithTheDogSetting)
{
	loadShore();
	walkTo(0.5f, 0);
	EXPECT_TRUE(shown("Canvas/Hud/Drink"));
	walkTo(20, 0);
	EXPECT_FALSE(shown("Canvas/Hud/Drink"));

	// On horseback only the spot that allows it shows its button; getting off shows the other at once.
	component<game::JoyStick2>("Canvas/Hud/Joystick")->Riding = true;
	walkTo(0, 10);
	EXPECT_TRUE(shown("Canvas/Hud/Fish"));
	walkTo(0, 0);
	EXPECT_FALSE(shown("Canvas/Hud/Drink"));
	component<game::JoyStick2>("Canvas/Hud/Joystick")->Riding = false;
	step(2);
	EXPECT_TRUE(shown("Canvas/Hud/Drink"));
}

TEST_F(FishingTest, BiteWaitsFallFromTheTiersLowerBoundToOneBelowItsUpperBound)
{
	loadShore();
	struct Case {
		std::vector<int> min, max;
		int tier;
		std::set<int> waits;
	};
	const Case cases[] = {
	    {{3}, {6}, 0, {3, 4, 5}},           {{4}, {4}, 0, {4}}, {{5, 3}, {9, 3}, 1, {3}},
	    {{5, 2}, {9, 4}, 7, {2, 3}}, // a saved tier beyond the lists waits as the last one listed
	    {{5, 2}, {9, 4}, -3, {5, 6, 7, 8}},
	};
	for(const Case &c : cases) {
		fishing().Min = c.min;
		fishing().Max = c.max;
		fishing().Add = c.tier;
		std::set<int> seen;
		for(int i = 0; i < 300; ++i)
			seen.insert(fishing().biteWait());
		EXPECT_EQ(seen, c.waits) << "tier " << c.tier;
	}
	fishing().Min = {};
	EXPECT_EQ(fishing().biteWait(), -1);
}

TEST_F(FishingTest, CastingStopsThePlayerAndTheFirstBiteComesAfterTheWait)
{
	loadShore(R"(, "Partcle": "bite", "Min": [2], "Max": [2])");
	EXPECT_NEAR(firstBite(), 2, 0.06);
	EXPECT_FALSE(shown("Canvas/Hud"));
	EXPECT_TRUE(shown("Canvas/Stop"));
	EXPECT_EQ(bites(), 1);
	seconds(3.7);
	EXPECT_FALSE(fishing().FishIsHere);
	EXPECT_EQ(bites(), 0);
	// The line is still out: the next bite comes after another wait.
	seconds(2.1);
	EXPECT_TRUE(fishing().FishIsHere);
	EXPECT_EQ(bites(), 1);
}

TEST_F(FishingTest, ScenesWithoutBoundsNeverBite)
{
	loadShore(R"(, "Partcle": "bite")");
	EXPECT_EQ(firstBite(), -1);
	EXPECT_EQ(bites(), 0);
}

TEST_F(FishingTest, ReelingInDuringTheBiteCatchesOneFishOutsideItNothing)
{
	loadShore(R"(, "Partcle": "bite", "Fish": ["Grey Fish"], "Min": [2], "Max": [2])");
	ASSERT_NEAR(firstBite(), 2, 0.06);
	seconds(3.55); // 3.6 s after the bite effect appeared
	fishing().EndFishing();
	EXPECT_EQ(store().getInt("xp"), 10);
	EXPECT_EQ(bites(), 0);
	engine::GameObject *fish = object("PLAYER/Bait/Grey Fish");
	ASSERT_NE(fish, nullptr);
	EXPECT_TRUE(fish->activeInHierarchy());
	EXPECT_EQ(fish->localScale.x, 1.5f);
	EXPECT_EQ(fish->localScale.y, 1.5f);
	seconds(1.5); // it hangs on the bait for a second, then flies to the pick-up area
	EXPECT_EQ(store().getInt("SikhFish"), 1);
	EXPECT_EQ(store().getInt("SikhFish achiv"), 1);
	EXPECT_FALSE(fish->activeSelf());
	// The buttons come back 3.55 s after reeling in.
	seconds(1.95);
	EXPECT_FALSE(shown("Canvas/Hud"));
	seconds(0.15);
	EXPECT_TRUE(shown("Canvas/Hud"));

	// Reeling in 3.8 s after the bite: it is over, nothing is caught.
	ASSERT_NEAR(firstBite(), 2, 0.06);
	seconds(3.75);
	EXPECT_FALSE(fishing().FishIsHere);
	fishing().EndFishing();
	seconds(3);
	EXPECT_EQ(store().getInt("xp"), 10);
	EXPECT_EQ(store().getInt("SikhFish"), 1);
	EXPECT_FALSE(fish->activeSelf());
}

TEST_F(FishingTest, CastingAgainEndsTheEarlierCycleAndItsEffect)
{
	loadShore(R"(, "Partcle": "bite", "Min": [2], "Max": [2])");
	ASSERT_NEAR(firstBite(), 2, 0.06);
	ASSERT_EQ(bites(), 1);
	fishing().StartFishing();
	step(1);
	EXPECT_EQ(bites(), 0);
	EXPECT_FALSE(fishing().FishIsHere);
	seconds(2.05); // one cycle only: one bite, one effect
	EXPECT_TRUE(fishing().FishIsHere);
	EXPECT_EQ(bites(), 1);
	// An effect gone before its cycle ends (reeled in and cast again at once) is no trouble to it.
	fishing().EndFishing();
	fishing().StartFishing();
	EXPECT_EQ(bites(), 0);
	seconds(3);
	EXPECT_EQ(bites(), 1);
	EXPECT_TRUE(fishing().FishIsHere);
}

TEST_F(FishingTest, TheRodShowsTheSavedTiersPicturesAndKeepsThemBeyondTheList)
{
	for(int tier : {1, 5}) {
		store().setInt("Fishing Rod", tier);
		load(R"({"name": "Map", "objects": [{"name": "Rod", "components": [{"Sprite": {"sprite": "rod"}},
			{"CheckFishingRod": {"FishingRod": "Rod", "Gerish": "Rod/Reel", "FishingRodUp": ["rod_0", "rod_1"],
				"GerdishUp": ["reel_0", "reel_1"]}}], "children": [{"name": "Reel", "components": [{"Sprite": {"sprite": "reel"}}]}]}]})");
		step(1);
		EXPECT_EQ(component<engine::Sprite>("Rod")->sprite, tier == 1 ? "rod_1" : "rod");
		EXPECT_EQ(component<engine::Sprite>("Rod/Reel")->sprite, tier == 1 ? "reel_1" : "reel");
	}
}

class RodUpgradeTest : public test::SceneFixture {
protected:
	// A tier-2 offer for the rod: 3 wood and 2 iron ingots from level 4.
	game::QolabSell &load()
	{
		SceneFixture::load(
		    R"({"name": "Map", "objects": [{"name": "Canvas", "components": [{"Canvas": {}}], "children": [
			{"name": "Offer", "components": [{"QolabSell": {"EsmDasga": "Fishing Rod", "Add": 2, "material": ["choob", "shmsh-ahn"],
				"tedadNiaz": [3, 2], "txtAdad": ["Canvas/Offer/Wood", "Canvas/Offer/Iron"], "LVlNeed": 4,
				"BtnoTxt": "Canvas/Offer/Buy", "tik": "Canvas/Offer/Tick", "Lock": "Canvas/Offer/Lock"}}], "children": [
				{"name": "Wood", "components": [{"Label": {}}]}, {"name": "Iron", "components": [{"Label": {}}]},
				{"name": "Buy", "active": false}, {"name": "Tick", "active": false}, {"name": "Lock"}]}]}]})");
		step(1);
		return *component<game::QolabSell>("Canvas/Offer");
	}
	bool shown(const std::string &name) { return object("Canvas/Offer/" + name)->activeSelf(); }
	engine::Label &label(const std::string &name)
	{
		return *component<engine::Label>("Canvas/Offer/" + name);
	}
};

TEST_F(RodUpgradeTest, AnOfferOpensOnlyAtItsLevelWithTheTierBelowOwned)
{
	struct Case {
		int level, tier;
		bool open, owned;
	};
	for(const Case c : {Case{9, 0, false, false}, Case{3, 1, false, false}, Case{4, 1, true, false},
	                    Case{9, 2, false, true}}) {
		store().setInt("level", c.level);
		store().setInt("Fishing Rod", c.tier);
		load();
		EXPECT_EQ(shown("Buy"), c.open) << "level " << c.level << " tier " << c.tier;
		EXPECT_EQ(!shown("Lock"), c.open || c.owned);
		EXPECT_EQ(shown("Tick"), c.owned);
		EXPECT_EQ(label("Wood").text, "3");
		EXPECT_EQ(label("Iron").text, "2");
	}
}

TEST_F(RodUpgradeTest, BuyingTakesTheMaterialsOnceAndSetsTheTier)
{
	store().setInt("level", 4);
	store().setInt("Fishing Rod", 1);
	store().setInt("choob", 5);
	store().setInt("shmsh-ahn", 1);
	game::QolabSell &offer = load();
	EXPECT_EQ(label("Wood").color, kWhite);
	EXPECT_EQ(label("Iron").color, kRed);
	offer.Kharid();
	EXPECT_TRUE(offer.Nakhar);
	EXPECT_EQ(store().getInt("choob"), 5);
	EXPECT_EQ(store().getInt("Fishing Rod"), 1);

	store().setInt("shmsh-ahn", 4);
	step(1);
	EXPECT_EQ(label("Iron").color, kWhite);
	offer.Kharid();
	offer.Kharid(); // a second press of the same frame
	EXPECT_FALSE(offer.Nakhar);
	EXPECT_EQ(store().getInt("choob"), 2);
	EXPECT_EQ(store().getInt("shmsh-ahn"), 2);
	EXPECT_EQ(store().getInt("Fishing Rod"), 2);
	EXPECT_FALSE(shown("Buy"));
	EXPECT_TRUE(shown("Tick"));
}

} // namespace
