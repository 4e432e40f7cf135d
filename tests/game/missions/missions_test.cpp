// Delivery missions: taking them in order, delivering through the area and the button, the reward and its
// ad, the menu, the second chain and the lost dog.

#include "game/ads/ads.h"
#include "game/ads/placements.h"
#include "game/ads/stand_in_network.h"
#include "game/core/player_state.h"
#include "game/missions/missions.h"
#include "support/scene_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The joystick's riding state without the rest of the player.
class Saddle final : public engine::Component, public game::RidingState {
public:
	// Written by the tests through walkIn; the delivery area sees it through the RidingState
	// interface.
	bool on = false;
	bool riding() const override { return on; }
	// Saddle takes no settings from scene text, but it still needs this to be registered and
	// loaded like other components.
	static void describe(engine::Fields<Saddle> &) {}
};

constexpr const char *kPlayerTemplate = R"({"name": "Ad Player", "components": [{"Canvas": {"order": 100}}],
	"children": [{"name": "Panel", "active": false, "components": [{"Screen": {"close": [{"call": "AdPlayer.Back"}]}},
		{"AdPlayer": {"Panel": "Panel"}}]}]})";

// A giver "Reza" with a chain of two: 10 wood for 50 coins and 20 xp, then 5 kills for 80 and 30.
constexpr const char *kGiver = R"({"name": "Map", "objects": [
	{"name": "Stick", "components": [{"Saddle": {}}]},
	{"name": "Reza", "components": [{"TakeMissions": {"Axesh": ["offer_wood", "offer_kills"], "Ax": "Reza/Picture",
		"Btn": "Waiting", "takeButton": "Canvas/Take"}}], "children": [{"name": "Picture", "components": [{"Sprite": {}}]}]},
	{"name": "Waiting", "active": false},
	{"name": "Area", "components": [{"BoxCollider": {"isTrigger": true}}, {"CheckMission": {"manage": "Canvas/Reza"}}]},
	{"name": "Canvas", "components": [{"Canvas": {}}], "children": [
		{"name": "Take", "components": [{"RectTransform": {}}, {"Image": {}}, {"Button": {"onClick": [{"target": "Reza", "call": "TakeMissions.Take"}]}}]},
		{"name": "Reza", "components": [{"RectTransform": {}}, {"Image": {}},
			{"Button": {"onClick": [{"target": "Canvas/Reza", "call": "MissionManager.Yess"}]}},
			{"MissionManager": {"itemName": ["", "choob", "crona kill"], "tedadLazem": [0, 10, 5], "pol": [0, 50, 80],
				"xp": [0, 20, 30], "EnglishEsm": ["", "Wood", "Crona"], "FarsiEsm": ["", "W", "C"], "EsmShakhsEn": "Reza",
				"EsmShakhs": "R", "Axa": ["", "menu_wood", "menu_kills"], "Ax": "Canvas/Menu/Reza/Entry/Picture",
				"txt": "Canvas/Menu/Reza/Entry/Text", "Complete": "Canvas/Complete", "polTxt": "Canvas/Complete/Coins",
				"xpTxt": "Canvas/Complete/Xp", "AdBtn": "Canvas/Complete/Ad", "chck": "Area"}}]},
		{"name": "Complete", "active": false, "components": [
			{"AdMission": {"appKey": "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijklmnopqr",
				"ZONE_ID": "0123456789abcdef01234567", "btn": "Canvas/Complete/Ad", "managr": "Canvas/Reza"}}], "children": [
			{"name": "Coins", "components": [{"RectTransform": {}}, {"Label": {}}]},
			{"name": "Xp", "components": [{"RectTransform": {}}, {"Label": {}}]},
			{"name": "Ad", "components": [{"RectTransform": {}}, {"Image": {}}, {"Button": {"interactable": false}}]}]},
		{"name": "Menu", "components": [{"OpenMamoriat": {"Mamoriata": ["Canvas/Menu/Reza"], "Khali": "Canvas/Menu/Empty"}}], "children": [
			{"name": "Empty", "active": false},
			{"name": "Reza", "components": [{"MissionMenu": {"Missions": ["Canvas/Menu/Reza/Entry"], "New": true, "manage": "Canvas/Reza"}}],
				"children": [{"name": "Entry", "active": false, "children": [
					{"name": "Text", "components": [{"RectTransform": {}}, {"Label": {}}]},
					{"name": "Picture", "components": [{"RectTransform": {}}, {"Image": {}}]}]}]}]}]}]})";

// One giver, "Reza", whose state lives in two store keys: RezaActiveMission is the number of the
// mission last taken, and RezaBardashte is 1 while it is in progress. Missions count from 1, so
// the manager's lists carry a blank entry at 0, while the giver's offer pictures start at 0: after
// mission 1 the next offer is Axesh[1].
class MissionsTest : public test::SceneFixture {
protected:
	MissionsTest()
	{
		// Has to come before a scene that names the component is loaded, because kGiver puts a
		// Saddle on "Stick".
		registry().add<Saddle>("Saddle");
		addTemplate("ad_player", kPlayerTemplate);
	}
	// Loading again leaves the store as it is, so a second call stands for the player's next visit
	// to the map.
	void loadGiver()
	{
		load(kGiver);
		step();
	}
	game::MissionManager &manager() { return *component<game::MissionManager>("Canvas/Reza"); }
	game::CheckMission &area() { return *component<game::CheckMission>("Area"); }
	bool shown(const std::string &path) { return object(path)->activeInHierarchy(); }
	// The riding flag is set first, since the area decides at the moment of entry. The contact is
	// handed over directly; no player object exists in this scene.
	void walkIn(bool riding = false)
	{
		component<Saddle>("Stick")->on = riding;
		area().onAreaEnter(engine::Contact{{}, "Player", "Default", {}, {}});
	}
	void walkOut() { area().onAreaExit(engine::Contact{{}, "Player", "Default", {}, {}}); }
	std::string text(const std::string &path) { return component<engine::Label>(path)->text; }
};

// Walks the whole chain: offer, take, menu entry, delivery, next offer, end. Between two missions
// the number stays at 1 and the in-progress flag falls to 0, and that pair is what makes the next
// load offer the second one.
TEST_F(MissionsTest, MissionsAreTakenInOrderAndTheMenuListsTheOneInProgress)
{
	// Chooses the language of the menu entry; the sentence checked below is built from EnglishEsm
	// and EsmShakhsEn.
	store().setString("Zabane Bazi", "English");
	loadGiver();
	EXPECT_EQ(component<engine::Sprite>("Reza/Picture")->sprite, "offer_wood");
	component<game::OpenMamoriat>("Canvas/Menu")->DokmeOpen();
	EXPECT_FALSE(shown("Canvas/Menu/Reza/Entry")); // nothing in progress
	EXPECT_TRUE(shown("Canvas/Menu/Empty"));

	// Goes through the button's onClick, so the wiring from the Take button to the giver is tested
	// too.
	tap("Canvas/Take");
	EXPECT_EQ(store().getInt("RezaActiveMission"), 1);
	EXPECT_EQ(store().getInt("RezaBardashte"), 1);
	EXPECT_FALSE(shown("Reza"));
	EXPECT_FALSE(shown("Canvas/Take"));
	EXPECT_TRUE(shown("Waiting"));
	component<game::TakeMissions>("Reza")->Take(); // a second take skips nothing
	EXPECT_EQ(store().getInt("RezaActiveMission"), 1);

	component<game::OpenMamoriat>("Canvas/Menu")->DokmeOpen();
	EXPECT_TRUE(shown("Canvas/Menu/Reza/Entry"));
	EXPECT_FALSE(shown("Canvas/Menu/Empty"));
	EXPECT_EQ(text("Canvas/Menu/Reza/Entry/Text"), "Deliver 10 Wood To Reza -  Reward: 50coin  20xp   ");
	EXPECT_EQ(component<engine::Image>("Canvas/Menu/Reza/Entry/Picture")->sprite, "menu_wood");

	// Delivered: the next load offers the second mission, and the menu drops the entry.
	store().setInt("choob", 10);
	walkIn();
	manager().Yess();
	component<game::OpenMamoriat>("Canvas/Menu")->DokmeOpen();
	EXPECT_FALSE(shown("Canvas/Menu/Reza/Entry"));
	loadGiver();
	EXPECT_TRUE(shown("Reza"));
	EXPECT_FALSE(shown("Waiting"));
	EXPECT_EQ(component<engine::Sprite>("Reza/Picture")->sprite, "offer_kills");
	// The last one taken and delivered: the chain is over and nothing is offered.
	store().setInt("RezaActiveMission", 2);
	// The number equals the length of the chain and the delivery above cleared the in-progress
	// flag, so there is no further offer and the giver stays away.
	loadGiver();
	EXPECT_FALSE(shown("Reza"));
}

TEST_F(MissionsTest, DeliveryHandsOverItemsButOnlyReadsKillCountersAndPays)
{
	struct Case {
		int mission;     // k
		const char *key; // its item
		int held;        // before
		int left;        // after
		int coins, xp;   // paid
	};
	// Wood is handed over, 14 - 10 = 4. The kill counter merely has to have reached 5 and keeps
	// its 7.
	const Case cases[] = {{1, "choob", 14, 4, 50, 20}, {2, "crona kill", 7, 7, 80, 30}};
	for(const Case &c : cases) {
		SCOPED_TRACE(c.key);
		store().setInt("RezaActiveMission", c.mission);
		store().setInt("RezaBardashte", 1);
		store().setInt(c.key, c.held);
		// Coins and xp are put back for each row, so the second payment is measured from 100 and 0
		// again and not on top of the first.
		store().setInt("Coin", 100);
		store().setInt("xp", 0);
		loadGiver();
		EXPECT_FALSE(shown("Canvas/Reza")); // off until the player walks up
		walkIn();
		ASSERT_TRUE(shown("Canvas/Reza"));
		EXPECT_EQ(component<engine::Image>("Canvas/Reza")->color.g, 1.0f); // white: enough
		tap("Canvas/Reza");
		EXPECT_EQ(store().getInt(c.key), c.left);
		EXPECT_EQ(store().getInt("Coin"), 100 + c.coins);
		EXPECT_EQ(store().getInt("xp"), c.xp);
		EXPECT_EQ(store().getInt("RezaBardashte"), 0);
		EXPECT_TRUE(shown("Canvas/Complete"));
		EXPECT_TRUE(shown("Canvas/Complete/Ad"));
		EXPECT_EQ(text("Canvas/Complete/Coins"), std::to_string(c.coins));
		EXPECT_EQ(text("Canvas/Complete/Xp"), std::to_string(c.xp));
		EXPECT_FALSE(shown("Canvas/Reza"));
		// Delivered once: pressing again does nothing.
		manager().Yess();
		EXPECT_EQ(store().getInt("Coin"), 100 + c.coins);
	}
}

// Yess() does not rely on what was true when the player walked in. It looks at the in-progress
// flag and the carried count at the moment of the press, so a refused delivery costs nothing and
// can be tried again later.
TEST_F(MissionsTest, TheCountIsReadAgainWhenDeliveredAndOnlyAMissionInProgressIsDelivered)
{
	store().setInt("RezaActiveMission", 1);
	store().setInt("choob", 14);
	loadGiver();
	manager().Yess(); // not taken: nothing, whatever is carried
	EXPECT_EQ(store().getInt("choob"), 14);
	EXPECT_EQ(store().getInt("Coin"), 0);

	store().setInt("RezaBardashte", 1);
	walkIn();
	// Two short of the ten needed, although the 14 carried on arrival would have been enough.
	store().setInt("choob", 8); // spent while standing there
	manager().Yess();
	EXPECT_EQ(store().getInt("choob"), 8);
	EXPECT_EQ(store().getInt("RezaBardashte"), 1);
	EXPECT_EQ(component<engine::Image>("Canvas/Reza")->color, (engine::Color{1, 0, 0, 1})); // red: too few
	store().setInt("choob", 25); // more picked up since
	// The same mission is still in progress after the refusal, so this press succeeds: 25 - 10 =
	// 15.
	manager().Yess();
	EXPECT_EQ(store().getInt("choob"), 15);
}

TEST_F(MissionsTest, TheDeliveryAreaIgnoresARiderAndAGiverWithNothingInProgress)
{
	store().setInt("RezaActiveMission", 1);
	store().setInt("RezaBardashte", 1);
	loadGiver();
	walkIn(true);
	EXPECT_FALSE(shown("Canvas/Reza"));
	walkIn(false);
	EXPECT_TRUE(shown("Canvas/Reza"));
	walkOut();
	EXPECT_FALSE(shown("Canvas/Reza"));
	// Without a mission in progress the delivery button stays hidden even for a player on foot, so
	// both conditions are needed.
	store().setInt("RezaBardashte", 0);
	walkIn();
	EXPECT_FALSE(shown("Canvas/Reza"));
}

TEST_F(MissionsTest, TheRewardAdPaysTheDeliveryOnceMore)
{
	store().setInt("RezaActiveMission", 1);
	store().setInt("RezaBardashte", 1);
	store().setInt("choob", 10);
	loadGiver();
	walkIn();
	manager().Yess();
	// The ad button is visible but cannot be pressed until an ad has loaded, which takes some time
	// after the delivery.
	EXPECT_FALSE(component<engine::Button>("Canvas/Complete/Ad")->interactable);
	seconds(1); // the delivery asked its panel's ad to load
	ASSERT_TRUE(component<engine::Button>("Canvas/Complete/Ad")->interactable);
	component<game::AdMission>("Canvas/Complete")->Show();
	ASSERT_TRUE(game::adsOf(engine()).standIn()->finishPlaying(true));
	EXPECT_EQ(store().getInt("Coin"), 100);
	EXPECT_EQ(store().getInt("xp"), 40);
	EXPECT_EQ(text("Canvas/Complete/Coins"), "100");
	EXPECT_EQ(text("Canvas/Complete/Xp"), "40");
	EXPECT_FALSE(shown("Canvas/Complete/Ad"));
	manager().AdReward(); // once per delivery
	EXPECT_EQ(store().getInt("Coin"), 100);
}

TEST_F(MissionsTest, SavedIndicesOutsideTheChainOfferAndDeliverNothing)
{
	// The chain has missions 1 and 2, so 3 is the first number past it, and -1 and 99 lie further
	// out on either side.
	for(int saved : {-1, 3, 99}) {
		SCOPED_TRACE(saved);
		store().setInt("RezaActiveMission", saved);
		// Loaded with nothing in progress to test the offer, then switched to in progress below to
		// test delivery and the menu with the same bad number. 50 wood is plenty, so a refusal
		// cannot be for lack of items.
		store().setInt("RezaBardashte", 0);
		store().setInt("choob", 50);
		loadGiver();
		EXPECT_FALSE(shown("Reza"));
		component<game::TakeMissions>("Reza")->Take();
		store().setInt("RezaBardashte", 1);
		walkIn();
		manager().Yess();
		component<game::OpenMamoriat>("Canvas/Menu")->DokmeOpen();
		EXPECT_EQ(store().getInt("RezaActiveMission"), saved);
		EXPECT_EQ(store().getInt("choob"), 50);
		EXPECT_EQ(store().getInt("Coin"), 0);
		EXPECT_FALSE(shown("Canvas/Complete"));
	}
}

TEST_F(MissionsTest, TheSecondChainShowsWhereTheFirstOfferIsGone)
{
	load(R"({"name": "Map", "objects": [
		{"name": "First A", "active": false}, {"name": "First B"},
		{"name": "Second A", "active": false}, {"name": "Second B", "active": false},
		{"name": "Chains", "components": [{"CheckMiss2": {"Miss1": ["First A", "First B"], "Miss2": ["Second A", "Second B"]}}]}]})");
	// The check happens with a short delay: nothing has changed after 0.25 s, and by 0.35 s it
	// has. The lists pair up by position, so inactive "First A" brings "Second A", while "First B"
	// is still there and holds "Second B" back.
	seconds(0.25);
	EXPECT_FALSE(shown("Second A"));
	seconds(0.1);
	EXPECT_TRUE(shown("Second A"));
	EXPECT_FALSE(shown("Second B"));
}

TEST_F(MissionsTest, TheLostDogIsPickedUpOnceAndShowsAtHomeWhenDelivered)
{
	// Loaded twice, to see the same yard before and after the dog was found. "Hapo Mona" records
	// the find and "Hapo Mona kolbe" that the dog is home.
	const std::string scene = R"({"name": "Map", "objects": [
		{"name": "Lost Dog", "components": [{"HapoGir": {"getBtn": "Pick Up"}}]}, {"name": "Pick Up"},
		{"name": "Hut", "components": [{"CheckHapoMona": {"hapo": "Hut Dog"}}]}, {"name": "Hut Dog", "active": false}]})";
	load(scene);
	step();
	ASSERT_TRUE(object("Lost Dog"));
	component<game::HapoGir>("Lost Dog")->GetDog();
	step();
	EXPECT_EQ(store().getInt("Hapo Mona"), 3);
	EXPECT_EQ(object("Lost Dog"), nullptr);
	EXPECT_FALSE(shown("Pick Up"));
	load(scene);
	step(2);
	EXPECT_EQ(object("Lost Dog"), nullptr); // found already: not lying there again
	EXPECT_FALSE(shown("Hut Dog"));
	store().setInt("Hapo Mona kolbe", 1);
	step();
	EXPECT_TRUE(shown("Hut Dog"));
}

// Uses the ordinary delivery chain with the dog as the item, to show that delivering it also sets
// the key that the hut looks at.
TEST_F(MissionsTest, DeliveringTheLostDogBringsItHome)
{
	std::string errand = kGiver;
	// Replaces seven characters, the five letters and both quotes. The quoted word occurs once in
	// the scene text, as the first mission's item.
	errand.replace(errand.find("\"choob\""), 7, "\"Hapo Mona\"");
	load(errand);
	step();
	store().setInt("RezaActiveMission", 1);
	store().setInt("RezaBardashte", 1);
	store().setInt("Hapo Mona", 3);
	// Lowers the need from ten to one after loading. The store holds 3 once the dog is found, so
	// one delivery leaves 2.
	manager().tedadLazem[1] = 1;
	manager().Yess();
	EXPECT_EQ(store().getInt("Hapo Mona kolbe"), 1);
	EXPECT_EQ(store().getInt("Hapo Mona"), 2); // still above 0: the lost dog stays gone
}

} // namespace
