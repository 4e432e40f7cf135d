// The ranch: buying within the herd caps, feed by five, hives for bees; the barns' contents at a load;
// troughs filled once a day; milk the day after a feeding; wool back after its days; the buttons near a
// trough or an animal; barn roofs.

#include "engine/audio/recording_audio.h"
#include "engine/runtime/engine.h"
#include "engine/ui/ui.h"
#include "game/creatures/random_move.h"
#include "game/ranch/barn.h"
#include "game/ranch/shop.h"
#include "sfx/synth.h"
#include "support/scene_fixture.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Fixture for the ranch tests. The store outlives a scene load and stands for the saved game, so
// the tests write counts, days and coins to it, call loadRanch() to rebuild the scene, and then
// check what the components read back. Values a component looks at while loading must therefore be
// set before loadRanch().
class RanchTest : public test::SceneFixture {
protected:
	RanchTest()
	{
		// The scene's AudioSource names its clip "buy", so a real file has to be under the content
		// root. The index runs again after the file is written, otherwise the clip would not be
		// known.
		const fs::path file = content().root() / "audio" / "buy.wav";
		fs::create_directories(file.parent_path());
		std::ofstream(file, std::ios::binary) << sfx::wavBytes(std::vector<std::int16_t>(800), 8000);
		std::vector<engine::LoadError> errors;
		content().index(errors);
		// The collider starts disabled because the milking test watches it being switched on about
		// a second after the milk appears.
		addTemplate(
		    "milk",
		    R"({"name": "Milk", "components": [{"BoxCollider": {"isTrigger": true, "enabled": false}}]})");
		addTemplate("wool", R"({"name": "Wool Tuft"})");
		addTemplate("no feed", R"({"name": "No Feed"})");
		// Base day for the tests: a stamp of 5 means "today" until a test moves Day on.
		store().setInt("Day", 5);
	}

	// The player far from everything, the shop with one item per kind, a cow and a sheep with their troughs,
	// and the buttons.
	void loadRanch(float playerX = 40)
	{
		// Each entry is appended behind the "Frame" child in the shop's children array, which is
		// why it begins with a comma.
		std::string items;
		// Prices and caps must agree with the case table of the herd test. The cap of Morq does
		// not come from this table: its maxBuy is 0, yet the test expects it to stop at 16.
		const struct {
			const char *key;
			int price, maxBuy;
			bool gav, morq;
		} kinds[] = {{"Gav", 100, 8, true, false},        {"Boz", 60, 14, true, false},
		             {"Sheep", 80, 10, true, false},      {"Ostrich", 90, 12, true, false},
		             {"Kando Asal", 50, 12, true, false}, {"Morq", 20, 0, false, true},
		             {"yonje", 10, 0, false, false},      {"Don", 15, 0, false, false}};
		// The item's name is used in its object path, its ItemName and its store key, so select()
		// and the label paths work only while the three stay equal.
		for(const auto &k : kinds)
			items += std::string(R"(, {"name": ")") + k.key + R"(", "components": [{"RectTransform": {}},
				{"Button": {}}, {"CowSlectShop": {"ItemName": ")" +
			         k.key + R"(", "Price": )" + std::to_string(k.price) + R"(, "MaxBuy": )" +
			         std::to_string(k.maxBuy) + R"(, "gav": )" + (k.gav ? "true" : "false") +
			         R"(, "Morq": )" + (k.morq ? "true" : "false") +
			         R"(, "Doresh": "Canvas/Shop/Frame", "tedad": "Canvas/Shop/)" + k.key +
			         R"(/Count", "PriceTxt": "Canvas/Shop/)" + k.key + R"(/Price", "Dsble": "Canvas/Shop/)" +
			         k.key +
			         R"(/Sold"}}], "children": [
				{"name": "Count", "components": [{"RectTransform": {}}, {"Label": {}}]},
				{"name": "Price", "components": [{"RectTransform": {}}, {"Label": {}}]},
				{"name": "Sold", "active": false}]})";
		// The cow stands at x 0 and the sheep at x 10, with their troughs one unit below. The
		// default player at x 40 is 30 units from the sheep, so his reach of 1 touches neither
		// animal. The cow's trough is fed from yonje and has an empty notice; the sheep's takes
		// Don and has none.
		load(R"({"name": "Ranch", "objects": [
			{"name": "PLAYER", "tag": "Player", "layer": "Player", "position": [)" +
		     std::to_string(playerX) + R"(, 0], "components": [
				{"Rigidbody": {"bodyType": "kinematic"}}, {"CircleCollider": {"radius": 0.2}}], "children": [
				{"name": "Reach", "layer": "Player", "components": [{"CircleCollider": {"radius": 1, "isTrigger": true}},
					{"FeederBtn": {"btn": "Canvas/Feed"}}, {"MilkBtn": {"btn": "Canvas/Milk Button"}}]}]},
			{"name": "Canvas", "components": [{"Canvas": {}}], "children": [
				{"name": "Feed", "active": false, "components": [{"RectTransform": {}}]},
				{"name": "Milk Button", "active": false, "components": [{"RectTransform": {}}]},
				{"name": "Shop", "components": [{"RectTransform": {}}, {"BuyCow": {}}, {"AudioSource": {"clip": "buy"}}],
					"children": [{"name": "Frame", "active": false, "components": [{"RectTransform": {}}]})" +
		     items + R"(]}]},
			{"name": "Cow 1 Trough", "tag": "Feeder", "position": [0, -1], "components": [
				{"BoxCollider": {"size": [1, 0.5], "isTrigger": true}},
				{"PutFeeder": {"yonje": true, "YonjeObjct": "Cow 1 Trough/Hay", "Empty": "no feed"}}],
				"children": [{"name": "Hay", "active": false}]},
			{"name": "Cow 1", "tag": "Cow", "layer": "animal", "components": [{"Rigidbody": {"frozen": true}},
				{"CircleCollider": {"radius": 0.4}}, {"RandomMove": {}},
				{"GetMilk": {"yonje": "Cow 1 Trough", "Mame": "Cow 1/Udder", "shir": "milk", "pos": "Cow 1/Pail"}}],
				"children": [{"name": "Udder"}, {"name": "Pail", "position": [0.5, 0]}]},
			{"name": "Sheep 1 Trough", "tag": "Feeder", "position": [10, -1], "components": [
				{"BoxCollider": {"size": [1, 0.5], "isTrigger": true}},
				{"PutFeeder": {"YonjeObjct": "Sheep 1 Trough/Grain"}}], "children": [{"name": "Grain", "active": false}]},
			{"name": "Sheep 1", "tag": "Sheep", "layer": "animal", "position": [10, 0], "components": [
				{"Rigidbody": {"frozen": true}}, {"CircleCollider": {"radius": 0.4}}, {"RandomMove": {}},
				{"SheepHarvst": {"yonje": "Sheep 1 Trough", "Pashm": "Sheep 1/Wool", "PashmPrfb": "wool"}}],
				"children": [{"name": "Wool"}]}]})");
		step();
	}

	// Looks the component up on each call, so it stays usable after another loadRanch(). The
	// pointer is not checked: the ranch must be loaded first.
	game::BuyCow &shop() { return *component<game::BuyCow>("Canvas/Shop"); }
	void select(const std::string &item)
	{
		component<game::CowSlectShop>("Canvas/Shop/" + item)->SelectItem();
	}
	game::GetMilk &cow() { return *component<game::GetMilk>("Cow 1"); }
	game::SheepHarvst &sheep() { return *component<game::SheepHarvst>("Sheep 1"); }
	// Counts over the whole recording, including sounds from earlier loads, so a test that buys
	// repeatedly must compare with a count taken before.
	int sounds()
	{
		int n = 0;
		for(const engine::RecordedSound &s : engine().recordedAudio().sounds())
			n += s.clip == "buy";
		return n;
	}
	// The two steps after the move let the trigger contacts reach the button components before a
	// test looks at them.
	void placePlayer(float x, float y)
	{
		object("PLAYER")->setWorldPosition(engine::Vec2{x, y});
		step(2);
	}
};

TEST_F(RanchTest, HerdsAreCappedAndEachPurchaseCountsOnce)
{
	struct Case {
		const char *item;
		int owned, bees;
		int after, beesAfter, spent;
	};
	// Herds are tried one below the cap and at it: Gav 7 becomes 8 for 100 coins, and 8 stays 8
	// for nothing. A hive also uses up one Zanbor, so 3 hives and 2 bees become 4 and 1, while no
	// bee or a full 12 refuses and keeps the coins. Feed comes in fives: yonje 2 becomes 7 for 10
	// coins.
	const Case cases[] = {
	    {"Gav", 7, 0, 8, 0, 100},       {"Gav", 8, 0, 8, 0, 0},          {"Boz", 13, 0, 14, 0, 60},
	    {"Boz", 14, 0, 14, 0, 0},       {"Sheep", 9, 0, 10, 0, 80},      {"Sheep", 10, 0, 10, 0, 0},
	    {"Ostrich", 11, 0, 12, 0, 90},  {"Ostrich", 12, 0, 12, 0, 0},    {"Kando Asal", 0, 0, 0, 0, 0},
	    {"Kando Asal", 3, 2, 4, 1, 50}, {"Kando Asal", 12, 1, 12, 1, 0}, {"Morq", 15, 0, 16, 0, 20},
	    {"Morq", 16, 0, 16, 0, 0},      {"yonje", 2, 0, 7, 0, 10},       {"Don", 0, 0, 5, 0, 15},
	};
	for(const Case &c : cases) {
		store().setInt("Coin", 500);
		store().setInt(c.item, c.owned);
		store().setInt("Zanbor", c.bees);
		loadRanch();
		select(c.item);
		// Taken after the selection, so the difference holds nothing but the sounds of BuyIt().
		const int before = sounds();
		shop().BuyIt();
		const std::string at = std::string(c.item) + " with " + std::to_string(c.owned) + " owned";
		EXPECT_EQ(store().getInt(c.item), c.after) << at;
		EXPECT_EQ(store().getInt("Zanbor"), c.beesAfter) << at;
		EXPECT_EQ(store().getInt("Coin"), 500 - c.spent) << at;
		EXPECT_EQ(sounds() - before, c.spent > 0 ? 1 : 0) << at;
	}
}

TEST_F(RanchTest, TheShopPaysWithTheCoinsOfTheMomentAndNothingSelectedBuysNothing)
{
	store().setInt("Coin", 50);
	loadRanch();
	step();
	shop().BuyIt();
	EXPECT_EQ(store().getInt(""), 0) << "no count under an empty key";
	EXPECT_EQ(sounds(), 0);
	EXPECT_EQ(store().getInt("Coin"), 50);

	select("Gav");
	shop().BuyIt();
	EXPECT_EQ(store().getInt("Gav"), 0) << "50 coins do not pay 100";
	// No step runs between this and the purchase, so it succeeds only if BuyIt() reads the coins
	// from the store itself and not an amount remembered from selection or the last frame. 150
	// less 100 leaves 50.
	store().setInt("Coin", 150); // a reward arrives within the frame
	shop().BuyIt();
	EXPECT_EQ(store().getInt("Gav"), 1);
	EXPECT_EQ(store().getInt("Coin"), 50);

	// The shop's items show their counts, prices in red when too dear, and the sold-out mark.
	store().setInt("Boz", 14);
	// The items refresh during a step. With 50 coins left, Gav at 100 is too dear and loses its
	// green channel, while yonje at 10 keeps it. Boz at 14 has reached its maxBuy.
	step();
	EXPECT_EQ(component<engine::Label>("Canvas/Shop/Gav/Count")->text, "x1");
	EXPECT_FLOAT_EQ(component<engine::Label>("Canvas/Shop/Gav/Price")->color.g, 0);
	EXPECT_FLOAT_EQ(component<engine::Label>("Canvas/Shop/yonje/Price")->color.g, 1);
	EXPECT_TRUE(object("Canvas/Shop/Boz/Sold")->activeSelf());
	EXPECT_FALSE(component<engine::Button>("Canvas/Shop/Boz")->interactable);
}

TEST_F(RanchTest, BarnsShowTheirFittingsAndOneElementPerAnimalOwned)
{
	store().setInt("Sheep", 2);
	store().setInt("Gav", 2);
	// In BarnManager, "Gav" is a reference to the cow object to show, while the number owned comes
	// from the store key of the same name. Both locks point to one button, so lifting the first
	// must enable it even though the second still stands.
	load(R"({"name": "Barn", "objects": [
		{"name": "Pen", "components": [{"ManageBarn2": {"Heyvon": "Sheep",
			"HeyvonOYonjash": ["E0", "E1", "E2", "E3", "E4"]}}]},
		{"name": "E0", "active": false}, {"name": "E1", "active": false}, {"name": "E2", "active": false},
		{"name": "E3", "active": false}, {"name": "E4", "active": false},
		{"name": "Slot 2", "components": [{"BarnManager": {"Gav": "Cow 2", "adad": 2}}]},
		{"name": "Slot 3", "components": [{"BarnManager": {"Gav": "Cow 3", "adad": 3}}]},
		{"name": "Cow 2", "active": false}, {"name": "Cow 3", "active": false},
		{"name": "Button", "components": [{"RectTransform": {}}, {"Button": {"interactable": false}}]},
		{"name": "Lock", "components": [{"BarnNeed": {"esm": "Sheep", "btn": "Button"}}]},
		{"name": "Lock 2", "components": [{"BarnNeed": {"esm": "Zanbor", "btn": "Button"}}]}]})");
	step(2);
	// Element 0 is the fitting and the animals follow it, so 2 sheep show elements 0 to 2.
	for(const char *e : {"E0", "E1", "E2"})
		EXPECT_TRUE(object(e)->activeSelf()) << e;
	for(const char *e : {"E3", "E4"})
		EXPECT_FALSE(object(e)->activeSelf()) << e;
	// A slot shows its cow when the number owned reaches its adad: 2 owned fill slot 2 but not
	// slot 3.
	EXPECT_TRUE(object("Cow 2")->activeSelf());
	EXPECT_FALSE(object("Cow 3")->activeSelf());
	EXPECT_TRUE(component<engine::Button>("Button")->interactable);
	EXPECT_EQ(object("Lock"), nullptr) << "lifted";
	EXPECT_NE(object("Lock 2"), nullptr) << "no bee yet";
}

TEST_F(RanchTest, ATroughTakesOnePortionADayAndRefusesARefillAfterAReload)
{
	store().setInt("yonje", 1);
	loadRanch(0);
	placePlayer(0, -1);
	EXPECT_TRUE(object("Canvas/Feed")->activeSelf()) << "at the trough";
	component<game::FeederBtn>("PLAYER/Reach")->QazaBzar();
	EXPECT_TRUE(object("Cow 1 Trough/Hay")->activeSelf());
	// The stamp's key is the trough's object name joined directly to "feed day", without a space.
	// Renaming a trough would lose its saved feeding.
	EXPECT_EQ(store().getInt("Cow 1 Troughfeed day"), 5);
	EXPECT_EQ(store().getInt("yonje"), 0);
	EXPECT_EQ(store().getInt("xp"), 2);
	step(2);
	EXPECT_FALSE(object("Canvas/Feed")->activeSelf()) << "a filled trough is no longer fillable";

	// Stock is put back before the reload, so the refusal below comes from today's stamp and not
	// from an empty store.
	store().setInt("yonje", 3);
	loadRanch(0);
	EXPECT_TRUE(object("Cow 1 Trough/Hay")->activeSelf()) << "filled today";
	EXPECT_FALSE(component<engine::BoxCollider>("Cow 1 Trough")->enabled());
	component<game::PutFeeder>("Cow 1 Trough")->put();
	EXPECT_EQ(store().getInt("yonje"), 3);
	EXPECT_EQ(store().getInt("xp"), 2);

	// No grain in stock: the empty notice, and nothing else.
	component<game::PutFeeder>("Sheep 1 Trough")->put();
	EXPECT_EQ(named("No Feed"), 0) << "this trough has no notice";
	// The stamp of day 5 is made old by moving to day 6, and the stock is emptied, so this put()
	// ends in the notice instead of the refusal for a trough already filled.
	component<game::PutFeeder>("Cow 1 Trough")->YonjeObjct = {};
	store().setInt("Day", 6);
	store().setInt("yonje", 0);
	component<game::PutFeeder>("Cow 1 Trough")->put();
	EXPECT_EQ(named("No Feed"), 1);

	// The automatic feeder fills the troughs of what stands.
	store().setInt("Don", 2);
	loadRanch();
	// The feeder is not part of the scene, so it is added by hand and given its trough list. One
	// trough costs one Don, 2 to 1, and is stamped with the current day, 6.
	auto *feeder = object("PLAYER")->add<game::AoutoFeeder>();
	feeder->putCode = {engine::refTo<game::PutFeeder>(component<game::PutFeeder>("Sheep 1 Trough"))};
	feeder->Aoutmat();
	EXPECT_EQ(store().getInt("Sheep 1 Troughfeed day"), 6);
	EXPECT_EQ(store().getInt("Don"), 1);
}

TEST_F(RanchTest, ACowGivesMilkTheDayAfterAFeedingOnly)
{
	struct Load {
		int day;
		bool milk;
	};
	store().setInt("Cow 1 Troughfeed day", 5);
	// The loads share one store and must run in this order. A feeding stamped 5 still gives milk
	// on days 5 and 6; on day 7 it is two days old, so the cow loads as Milked with a shrunken
	// udder and the dry day is saved.
	for(const Load l : {Load{5, true}, Load{6, true}, Load{7, false}}) {
		store().setInt("Day", l.day);
		loadRanch();
		EXPECT_EQ(cow().Milked, !l.milk) << "day " << l.day;
		EXPECT_FLOAT_EQ(object("Cow 1/Udder")->localScale.y, l.milk ? 1 : 0.35f) << "day " << l.day;
	}
	EXPECT_EQ(store().getInt("Cow 1shir ndare day"), 7);

	// Dry at its first load today, it stays dry after a feeding and a reload.
	component<game::PutFeeder>("Cow 1 Trough")->put();
	// The put() before this had no stock to use. With one portion the next one stamps day 7.
	store().setInt("yonje", 1);
	component<game::PutFeeder>("Cow 1 Trough")->put();
	EXPECT_EQ(store().getInt("Cow 1 Troughfeed day"), 7);
	loadRanch();
	// A feeding stamped today gave milk in the day 5 load above. Here the saved dry day, also 7,
	// outweighs it, so feeding late cannot bring milk on the same day.
	EXPECT_TRUE(cow().Milked);
}

TEST_F(RanchTest, MilkingMakesTheMilkOnceAndTheCowStandsStillAMoment)
{
	store().setInt("Cow 1 Troughfeed day", 4);
	loadRanch(0);
	// At 0.8 the bodies do not touch, since their radii add up to 0.6, but the reach of 1 covers
	// the cow.
	placePlayer(0.8f, 0);
	auto &button = *component<game::MilkBtn>("PLAYER/Reach");
	EXPECT_TRUE(button.Gav);
	EXPECT_TRUE(object("Canvas/Milk Button")->activeSelf());
	// Pressed twice without a step between: the second press must add neither milk nor experience.
	button.Bedosh();
	button.Bedosh();
	EXPECT_EQ(named("Milk"), 1);
	EXPECT_EQ(store().getInt("xp"), 8);
	EXPECT_EQ(store().getInt("Cow 1milked day"), 5);
	EXPECT_FALSE(object("Canvas/Milk Button")->activeSelf());
	EXPECT_FLOAT_EQ(component<game::RandomMove>("Cow 1")->speed, 0);
	EXPECT_FALSE(scene().findByName("Milk")->get<engine::BoxCollider>()->enabled())
	    << "not yet to be picked up";
	// Two delays are told apart: the milk can be picked up after about 1 second, and the cow walks
	// again after about 2. The speed returns to 3, which the scene does not set, so it is
	// RandomMove's own default.
	seconds(1.1);
	EXPECT_TRUE(scene().findByName("Milk")->get<engine::BoxCollider>()->enabled());
	seconds(1);
	EXPECT_FLOAT_EQ(component<game::RandomMove>("Cow 1")->speed, 3);

	// After a reload the udder is empty and no button shows.
	loadRanch(0);
	placePlayer(0.8f, 0);
	// Fed on day 4, the cow would have milk on day 5; the saved milked day is what keeps it empty
	// after the reload.
	EXPECT_TRUE(cow().Milked);
	EXPECT_FALSE(object("Canvas/Milk Button")->activeSelf());
}

TEST_F(RanchTest, WoolGrowsBackAfterMoreThanThreeCountedDays)
{
	loadRanch(10);
	placePlayer(10.8f, 0);
	// The same button component serves sheep as well as cows.
	component<game::MilkBtn>("PLAYER/Reach")->Bedosh();
	EXPECT_EQ(store().getInt("Sheep 1pashmesh"), 1);
	EXPECT_EQ(named("Wool Tuft"), 1);
	EXPECT_EQ(store().getInt("xp"), 8);
	EXPECT_FALSE(object("Sheep 1/Wool")->activeSelf());
	seconds(2.1);
	EXPECT_FLOAT_EQ(component<game::RandomMove>("Sheep 1")->speed, 3);

	// Shorn on day 5, not loaded again that day; one load a day, no feeding.
	for(int day = 6; day <= 9; ++day) {
		store().setInt("Day", day);
		loadRanch();
		EXPECT_EQ(sheep().Pashmed, day < 9) << "day " << day;
		EXPECT_EQ(store().getInt("Sheep 1Pashm Day"), day < 9 ? day - 5 : 0) << "day " << day;
	}
	EXPECT_EQ(store().getInt("Sheep 1pashmesh"), 0);
	loadRanch();
	EXPECT_TRUE(object("Sheep 1/Wool")->activeSelf());
	EXPECT_EQ(store().getInt("Sheep 1Pashm Day"), 0) << "a second load that day counts nothing";
}

TEST_F(RanchTest, ARoofHidesWhileThePlayerIsUnderIt)
{
	// The roof covers 2 units to each side of the origin, so x 20 is well outside it.
	load(R"({"name": "Barn", "objects": [
		{"name": "PLAYER", "tag": "Player", "position": [20, 0], "components": [{"Rigidbody": {"bodyType": "kinematic"}},
			{"CircleCollider": {"radius": 0.2}}]},
		{"name": "Roof", "components": [{"Sprite": {"sprite": "roof"}},
			{"BoxCollider": {"size": [4, 4], "isTrigger": true}}, {"SaqfBarn": {}}]}]})");
	step(2);
	EXPECT_TRUE(component<engine::Sprite>("Roof")->enabled());
	object("PLAYER")->setWorldPosition(engine::Vec2{});
	step(2);
	// The sprite is switched off, not the object, whose trigger is still needed to notice the
	// player leaving.
	EXPECT_FALSE(component<engine::Sprite>("Roof")->enabled());
	object("PLAYER")->setWorldPosition(engine::Vec2{20, 0});
	step(2);
	EXPECT_TRUE(component<engine::Sprite>("Roof")->enabled());
}

} // namespace
