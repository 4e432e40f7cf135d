// The shop: totals and their colour, purchases and sales against the store at the moment of trading, the
// quantity's limits, tabs that empty the selection, the egg lock and the sell page's list.

#include "engine/ui/ui.h"
#include "game/inventory/shop.h"
#include "support/scene_fixture.h"

#include <string>

namespace {

// Expected for a total that can be traded, and for the button of a tab that was not pressed.
const engine::Color kWhite{1, 1, 1, 1};
// Expected for a purchase total above the coins held.
const engine::Color kRed{1, 0, 0, 1};
// Expected for the button of the plain tab that was pressed last.
const engine::Color kYellow{1, 0.92156863f, 0.015686275f, 1};

// A buy/sell shop: two buy buttons (seeds, fish eggs), a sell button (tomatoes), a quantity selector, the
// trade button's logic with its labels, the two tabs and the selection frame.
const char *kShop =
    R"({"name": "Shop", "objects": [{"name": "Canvas", "components": [{"Canvas": {}}], "children": [
	{"name": "Shop", "components": [{"RectTransform": {}}, {"Screen": {}}], "children": [
		{"name": "Buy Page", "components": [{"RectTransform": {}}], "children": [
			{"name": "Seeds", "components": [{"RectTransform": {"pos": [-100, 50], "size": [80, 80]}}, {"Image": {}},
				{"Button": {}}, {"SelectItemShop": {"ItemName": "BazreBeet", "Buy": true, "Price": 7,
				"PriceTxt": "Canvas/Shop/Buy Page/Seeds/Price", "TedadTxt": "Canvas/Shop/Buy Page/Seeds/Count"}}],
				"children": [
				{"name": "Price", "components": [{"RectTransform": {}}, {"Label": {}}]},
				{"name": "Count", "components": [{"RectTransform": {}}, {"Label": {}}]}]},
			{"name": "Eggs", "components": [{"RectTransform": {"pos": [100, 50], "size": [80, 80]}}, {"Image": {}},
				{"Button": {}}, {"SelectItemShop": {"ItemName": "NewFishEggs", "Buy": true, "Price": 20, "egg": true,
				"qofl": "Canvas/Shop/Buy Page/Eggs/Lock"}}], "children": [
				{"name": "Lock", "active": false, "components": [{"RectTransform": {}}, {"Image": {}}]}]}]},
		{"name": "Sell Page", "active": false, "components": [{"RectTransform": {}}], "children": [
			{"name": "Tomatoes", "components": [{"RectTransform": {"pos": [0, -50], "size": [80, 80]}}, {"Image": {}},
				{"Button": {}}, {"SelectItemShop": {"ItemName": "Tomatto", "Sell": true, "Price": 12}}]}]},
		{"name": "InvenUi-Doresh-Shop", "components": [{"RectTransform": {"size": [90, 90]}},
			{"Image": {"enabled": false}}]},
		{"name": "Quantity", "components": [{"RectTransform": {}}, {"TedadShop": {"TxtShow": "Canvas/Shop/Quantity"}},
			{"Label": {}}]},
		{"name": "Trade", "components": [{"RectTransform": {}}, {"AudioSource": {}},
			{"BuyOrSell": {"PriceTxt": "Canvas/Shop/Trade/Total", "CoinTxt": "Canvas/Shop/Trade/Coins",
			"ShopSeta": true, "Shop2": "Canvas/Shop/Buy Tab"}}], "children": [
			{"name": "Total", "components": [{"RectTransform": {}}, {"Label": {}}]},
			{"name": "Coins", "components": [{"RectTransform": {}}, {"Label": {}}]}]},
		{"name": "Buy Tab", "components": [{"RectTransform": {}}, {"ChangeShopSeta": {"Buy": "Canvas/Shop/Buy Page",
			"Sell": "Canvas/Shop/Sell Page", "Doresh": "Canvas/Shop/InvenUi-Doresh-Shop",
			"tedadMan": "Canvas/Shop/Quantity", "NeedReset": true, "Buuy": true}}]},
		{"name": "Sell Tab", "components": [{"RectTransform": {}}, {"ChangeShopSeta": {"Buy": "Canvas/Shop/Buy Page",
			"Sell": "Canvas/Shop/Sell Page", "Doresh": "Canvas/Shop/InvenUi-Doresh-Shop",
			"tedadMan": "Canvas/Shop/Quantity", "NeedReset": true}}]}]}]}]})";

// Gives short access to the parts of the shop scene, which must be loaded first because lookups
// are dereferenced unchecked. Selecting an item stores its key under "itemSelected-shop" and gives
// the trade button its direction and price; the quantity lives in the selector. A trade needs both
// the key and a quantity above 0, and the tests take these away one at a time.
class ShopTest : public test::SceneFixture {
protected:
	int count(const char *key) { return store().getInt(key); }
	engine::Label &label(const std::string &path) { return *component<engine::Label>(path); }
	game::SelectItemShop &item(const std::string &path) { return *component<game::SelectItemShop>(path); }
	game::TedadShop &quantity() { return *component<game::TedadShop>("Canvas/Shop/Quantity"); }
	game::BuyOrSell &trade() { return *component<game::BuyOrSell>("Canvas/Shop/Trade"); }
	game::ChangeShopSeta &tab(const char *name)
	{
		return *component<game::ChangeShopSeta>(std::string("Canvas/Shop/") + name);
	}
	// The selection frame is shown and hidden by its image's enabled flag, so the object's active
	// state would say nothing here.
	bool frameShows() { return component<engine::Image>("Canvas/Shop/InvenUi-Doresh-Shop")->enabled(); }
};

// A purchase is judged by the coins in the store when the button is pressed. One the coins cannot
// cover is refused whole, not cut down to what could be paid for.
TEST_F(ShopTest, APurchaseShowsItsTotalRedWhenShortAndPaysWithTheCoinsHeldAtTrade)
{
	store().setInt("Coin", 100);
	load(kShop);
	step(1);
	EXPECT_EQ(label("Canvas/Shop/Buy Page/Seeds/Price").text, "7");
	EXPECT_EQ(label("Canvas/Shop/Buy Page/Seeds/Count").text, "x0");
	// The selector already holds a quantity at this point, so the missing selection is what must
	// stop the trade.
	trade().BuyAndSell(); // nothing selected yet
	EXPECT_EQ(count("Coin"), 100);

	item("Canvas/Shop/Buy Page/Seeds").SelectItem();
	EXPECT_TRUE(frameShows());
	EXPECT_EQ(store().getString("itemSelected-shop"), "BazreBeet");
	// The selector starts at 1, so 14 more makes 15, and 15 seeds at 7 coins cost 105 against the
	// 100 held.
	quantity().increase(14); // 15 seeds for 105 coins: short
	step(1);
	// The sign shows which way the coins go: minus for a purchase, plus for a sale.
	EXPECT_EQ(label("Canvas/Shop/Trade/Total").text, "-105");
	EXPECT_EQ(label("Canvas/Shop/Trade/Total").color, kRed);
	EXPECT_EQ(label("Canvas/Shop/Trade/Coins").text, "100");
	trade().BuyAndSell();
	EXPECT_EQ(count("Coin"), 100);
	EXPECT_EQ(count("BazreBeet"), 0);

	// Coins that arrive between the frame's total and the press are counted.
	store().setInt("Coin", 110);
	// No step has run since the coins changed, so the label still shows a red total. The trade
	// must go by the store instead: 110 - 105 = 5.
	trade().BuyAndSell();
	EXPECT_EQ(count("Coin"), 5);
	EXPECT_EQ(count("BazreBeet"), 15);
	step(1);
	EXPECT_EQ(label("Canvas/Shop/Buy Page/Seeds/Count").text, "x15");

	// Limits: a purchase stops at 999, the quantity never goes below 1.
	quantity().Tedad = 995;
	// 995 + 10 would be 1005, so the quantity must stop at 999.
	quantity().increase(10);
	EXPECT_EQ(quantity().Tedad, 999);
	quantity().Tedad = 1;
	quantity().Decrease(1);
	EXPECT_EQ(quantity().Tedad, 1);
	// A decrease larger than the quantity is tested too: 1 - 5 would be -4, and the result must
	// still be 1.
	quantity().Decrease(5);
	EXPECT_EQ(quantity().Tedad, 1);
}

// A sale is limited twice: the steps lower the shown quantity to what is carried, and the trade
// checks the store again when pressed.
TEST_F(ShopTest, ASaleIsClampedToWhatIsCarriedAndSellingTheLastUnitEmptiesTheSelection)
{
	store().setInt("Tomatto", 3);
	load(kShop);
	tab("Sell Tab").Change();
	EXPECT_FALSE(object("Canvas/Shop/Buy Page")->activeSelf());
	EXPECT_TRUE(object("Canvas/Shop/Sell Page")->activeSelf());
	step(1);
	item("Canvas/Shop/Sell Page/Tomatoes").SelectItem();
	// Written directly, past the limits of increase(), so that the lowering must come from the
	// steps that follow.
	quantity().Tedad = 10;
	step(2); // a physics step lowers the quantity to the 3 carried
	EXPECT_EQ(quantity().Tedad, 3);
	// Three tomatoes at 12 coins each are worth 36.
	EXPECT_EQ(label("Canvas/Shop/Trade/Total").text, "+36");
	EXPECT_EQ(label("Canvas/Shop/Trade/Total").color, kWhite);
	// When selling, an increase stops at the carried amount of 3, well before the 999 of a
	// purchase.
	quantity().increase(5);
	EXPECT_EQ(quantity().Tedad, 3);

	// Two tomatoes were eaten since the last step: only the one left is sold and paid for.
	store().setInt("Tomatto", 1);
	// The selector still says 3, but one tomato is left, so one is sold for 12 coins and not three
	// for 36.
	trade().BuyAndSell();
	EXPECT_EQ(count("Tomatto"), 0);
	EXPECT_EQ(count("Coin"), 12);
	// Selling the last unit must clear the key, the quantity and the frame together; a part left
	// behind would show a selection that cannot be traded.
	EXPECT_EQ(store().getString("itemSelected-shop"), "");
	EXPECT_EQ(quantity().Tedad, 0);
	EXPECT_FALSE(frameShows());
	trade().BuyAndSell();
	EXPECT_EQ(count("Coin"), 12);

	// An item no longer carried shows quantity 0 and sells nothing, whatever the selector says.
	store().setInt("Tomatto", 2);
	item("Canvas/Shop/Sell Page/Tomatoes").SelectItem();
	// The quantity was left at 0 by the emptied selection and is set by hand, so that the missing
	// item alone must prevent the sale.
	quantity().Tedad = 1;
	store().setInt("Tomatto", 0);
	trade().BuyAndSell();
	EXPECT_EQ(count("Tomatto"), 0);
	EXPECT_EQ(count("Coin"), 12);
	step(2);
	EXPECT_EQ(quantity().Tedad, 0);
}

// After a tab change the trade button still knows that it buys at 7 coins. An empty key and a
// quantity of 0 are what keep it from buying.
TEST_F(ShopTest, ATabChangeEmptiesTheSelectionButKeepsTheDirectionAndPrice)
{
	store().setInt("Coin", 50);
	load(kShop);
	step(1);
	item("Canvas/Shop/Buy Page/Seeds").SelectItem();
	// This tab's page is already open, so the selection must be emptied even when no page changes.
	tab("Buy Tab").Change();
	EXPECT_EQ(quantity().Tedad, 0);
	EXPECT_EQ(store().getString("itemSelected-shop"), "");
	EXPECT_FALSE(frameShows());
	EXPECT_TRUE(trade().BuyBool);
	EXPECT_EQ(trade().Price, 7);
	step(1);
	trade().BuyAndSell();
	EXPECT_EQ(count("Coin"), 50);
	// Selecting again restores the key but does not raise the quantity from 0, so the next press
	// must still buy nothing.
	item("Canvas/Shop/Buy Page/Seeds").SelectItem(); // selected, but the quantity is still 0
	step(1);
	trade().BuyAndSell();
	EXPECT_EQ(count("Coin"), 50);
	// Raises the quantity from 0 to 1, which completes the selection: one seed for 7 coins leaves
	// 43.
	quantity().increase(1);
	step(1);
	trade().BuyAndSell();
	EXPECT_EQ(count("Coin"), 43);
	EXPECT_EQ(count("BazreBeet"), 1);
}

// The lock follows the stored "FishPool": at 0 the lock shows and the button is off, at 1 the
// reverse. The scene is loaded again for each value.
TEST_F(ShopTest, FishEggsStayLockedWithoutAPond)
{
	for(int pool : {0, 1}) {
		store().setInt("FishPool", pool);
		store().setInt("Coin", 100);
		load(kShop);
		step(1);
		auto &eggs = item("Canvas/Shop/Buy Page/Eggs");
		EXPECT_EQ(object("Canvas/Shop/Buy Page/Eggs/Lock")->activeSelf(), pool == 0);
		EXPECT_EQ(component<engine::Button>("Canvas/Shop/Buy Page/Eggs")->interactable, pool != 0);
		// Called directly and not through the button, so the method itself must refuse a locked
		// item.
		eggs.SelectItem();
		EXPECT_EQ(store().getString("itemSelected-shop"), pool == 0 ? "" : "NewFishEggs");
		// The store keeps its values across loads, so the key is cleared to stop one round's
		// selection from reaching the next.
		store().setString("itemSelected-shop", "");
	}
}

// These tabs name the page they show in khodesh, the page they hide in oon and the other tab's
// button in Btns. Pressing one must also empty the selection, as the buy and sell tabs do.
TEST_F(ShopTest, PlainTabsSwitchPagesAndColourTheirButtons)
{
	// The quantity starts at 4 and the frame's image is enabled, so emptying the selection has
	// something visible to change.
	load(R"({"name": "Shop", "objects": [{"name": "Canvas", "components": [{"Canvas": {}}], "children": [
		{"name": "Shop", "components": [{"RectTransform": {}}, {"Screen": {}}], "children": [
			{"name": "Seeds", "components": [{"RectTransform": {}}]},
			{"name": "Gifts", "active": false, "components": [{"RectTransform": {}}]},
			{"name": "InvenUi-Doresh-Shop", "components": [{"RectTransform": {}}, {"Image": {}}]},
			{"name": "Quantity", "components": [{"RectTransform": {}}, {"TedadShop": {"Tedad": 4}}]},
			{"name": "Seeds Tab", "components": [{"RectTransform": {}}, {"Image": {}}, {"ChangeShop": {
				"khodesh": "Canvas/Shop/Seeds", "oon": "Canvas/Shop/Gifts", "changeColor": true,
				"Btns": ["Canvas/Shop/Gifts Tab"]}}]},
			{"name": "Gifts Tab", "components": [{"RectTransform": {}}, {"Image": {}}, {"ChangeShop": {
				"khodesh": "Canvas/Shop/Gifts", "oon": "Canvas/Shop/Seeds", "changeColor": true,
				"Btns": ["Canvas/Shop/Seeds Tab"]}}]}]}]}]})");
	step(1);
	// Written by hand, as this scene has no item to select; the tab must clear whatever key is
	// stored.
	store().setString("itemSelected-shop", "Gol");
	component<game::ChangeShop>("Canvas/Shop/Gifts Tab")->Change();
	EXPECT_TRUE(object("Canvas/Shop/Gifts")->activeSelf());
	EXPECT_FALSE(object("Canvas/Shop/Seeds")->activeSelf());
	EXPECT_EQ(component<engine::Image>("Canvas/Shop/Gifts Tab")->color, kYellow);
	EXPECT_EQ(component<engine::Image>("Canvas/Shop/Seeds Tab")->color, kWhite);
	EXPECT_EQ(store().getString("itemSelected-shop"), "");
	EXPECT_EQ(component<game::TedadShop>("Canvas/Shop/Quantity")->Tedad, 0);
	EXPECT_FALSE(component<engine::Image>("Canvas/Shop/InvenUi-Doresh-Shop")->enabled());
}

// The page matches its items to the goods by position alone, so the order of the keys is part of
// what is tested.
TEST_F(ShopTest, TheSellPageShowsExactlyTheCarriedItemsInItsOrder)
{
	// Entry i belongs to the object "Page/i". Moving a key here without moving it in the shop's
	// own order would make the test fail.
	const char *keys[] = {"ananas", "moz",      "coco",     "pinkFrut", "golabi",   "goshtP",    "Beet",
	                      "Carrot", "Tomatto",  "ostokhon", "post",     "pashm",    "shmsh-ahn", "shmsh-tala",
	                      "almas",  "SikhFish", "PinkFish", "BlueFish", "GoldFish", "EnQarch",   "HealQarch"};
	std::string items, objects;
	// One item in three is carried, so carried and missing ones alternate and a list shifted by
	// one place would be noticed.
	for(int i = 0; i < 21; ++i) {
		items += std::string(i ? ", " : "") + "\"Page/" + std::to_string(i) + "\"";
		objects += std::string(i ? ", " : "") + "{\"name\": \"" + std::to_string(i) + "\"}";
		store().setInt(keys[i], i % 3 == 0 ? 1 : 0);
	}
	store().setInt("post", -2); // a damaged count is not above 0
	load(R"({"name": "Shop", "objects": [{"name": "Page", "components": [{"CheckInvenShop": {"Items": [)" +
	     items + R"(]}}], "children": [)" + objects + "]}]}");
	step(2);
	// Goes through all 21 objects and checks the hidden ones as well as the shown ones; the key is
	// printed on failure, since the object's name is just a number.
	for(int i = 0; i < 21; ++i)
		EXPECT_EQ(object("Page/" + std::to_string(i))->activeSelf(), i % 3 == 0 && i != 10) << keys[i];
}

} // namespace
