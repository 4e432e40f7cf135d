#pragma once
// The shops: item buttons with their own price and direction (buy or sell), the quantity selector, the
// trade button's logic, page tabs (plain pages or a buy page and a sell page) and the sell page's list that
// shows only what the player carries. Every price and every offer is scene data.

#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"
#include "engine/ui/ui.h"

#include <string>
#include <vector>

namespace game {

class BuyOrSell;
class TedadShop;
class ChangeShop;
class ChangeShopSeta;

// The name of the selection frame every shop screen has.
inline constexpr const char *kShopFrameName = "InvenUi-Doresh-Shop";
// The most units one purchase takes.
inline constexpr int kMaxShopQuantity = 999;

// One item button: selecting it makes its item, price and direction the shop's choice.
class SelectItemShop final : public engine::Component {
public:
	std::string ItemName;                // the item key
	bool Buy = false;                    // a buy button
	bool Sell = false;                   // a sell button
	int Price = 0;                       // coins per unit
	engine::Ref<engine::Label> PriceTxt; // shows Price
	engine::Ref<engine::Label> TedadTxt; // shows "x" and the carried count
	bool egg = false;                    // a fish egg, locked while there is no pond
	engine::ObjectRef qofl;              // the lock overlay
	engine::Ref<BuyOrSell> buyOrSell;    // state: the shop's trade logic
	engine::ObjectRef frame;             // state: the shop's selection frame
	int maxPool = 0;                     // state: the pond level read at start
	bool locked = false;                 // state: the egg lock holds

	void onBegin() override;    // the price, the trade logic, the frame and the egg lock
	void onLateTick() override; // the carried count

	void SelectItem(); // the frame onto this button; the shop takes its item, price and direction

	static void describe(engine::Fields<SelectItemShop> &fields);
};

// The trade: totals each frame, and the trade button.
class BuyOrSell final : public engine::Component {
public:
	bool BuyBool = false;                  // state: the selected button buys
	bool Sellbool = false;                 // state: the selected button sells
	int Price = 0;                         // state: unit price of the selected button
	int tedad = 0;                         // state: the quantity, fed by the selector
	int kollQeimat = 0;                    // state: tedad × Price
	int Coin = 0;                          // state: coins last read
	std::string Nameitem;                  // state: the item key read at the last trade
	engine::Ref<engine::Label> PriceTxt;   // the total: "-" when buying, "+" when selling
	engine::Ref<engine::Label> CoinTxt;    // the coins held
	bool ShopSeta = false;                 // the screen's tabs are a buy page and a sell page
	engine::Ref<ChangeShopSeta> Shop2;     // those tabs
	engine::Ref<ChangeShop> Shop;          // state: the screen's plain tabs
	engine::Ref<engine::AudioSource> Seda; // state: the trade sound on its own object

	void onBegin() override; // finds the plain tabs and the sound
	void onTick() override;  // coins and total

	void BuyAndSell(); // trades the selected item at the quantity shown

	static void describe(engine::Fields<BuyOrSell> &fields);

private:
	void resetSelection();
};

// The quantity selector.
class TedadShop final : public engine::Component {
public:
	int Tedad = 1;                      // the quantity
	engine::Ref<engine::Label> TxtShow; // shows Tedad
	engine::Ref<BuyOrSell> BuyMan;      // state: the trade logic it feeds

	void onBegin() override;
	void onPhysicsTick() override; // a sale is lowered to what is carried

	void increase(int Num); // up by Num: a purchase to at most 999, a sale to at most what is carried
	void Decrease(int Num); // down by Num, to at least 1

	static void describe(engine::Fields<TedadShop> &fields);

private:
	void show();
	int carried() const; // the carried count of the selected item
};

// A page tab of a shop with plain pages.
class ChangeShop final : public engine::Component {
public:
	engine::ObjectRef khodesh;                    // this tab's page
	engine::ObjectRef oon;                        // the other page
	bool changeColor = false;                     // recolour the tab buttons
	std::vector<engine::Ref<engine::Image>> Btns; // the other tab buttons' images
	engine::ObjectRef frame;                      // state: the selection frame
	engine::Ref<TedadShop> tedad;                 // state: the quantity selector
	engine::Ref<engine::Image> btn;               // state: its own image

	void onBegin() override;

	void Change(); // shows its page, hides the other, empties the selection, colours the tabs
	void Reset();  // frame off, no item selected, quantity 0

	static void describe(engine::Fields<ChangeShop> &fields);

private:
	void findParts();
};

// A tab of a shop whose pages are a buy page and a sell page.
class ChangeShopSeta final : public engine::Component {
public:
	engine::ObjectRef khodesh;         // this tab's marks
	engine::ObjectRef oon;             // the other tab's marks
	engine::ObjectRef Buy;             // the buy page
	engine::ObjectRef Sell;            // the sell page
	engine::Ref<engine::Image> Doresh; // the selection frame's image
	engine::Ref<TedadShop> tedadMan;   // the quantity selector
	bool NeedReset = false;            // changing the tab empties the selection and switches the page
	bool Buuy = false;                 // this tab shows the buy page

	void Change(); // its marks on, the other's off; with NeedReset the selection emptied and its page shown
	void Reset();  // frame off, no item selected, quantity 0

	static void describe(engine::Fields<ChangeShopSeta> &fields);
};

// The sell page: each button shows exactly while its item is carried.
class CheckInvenShop final : public engine::Component {
public:
	std::vector<engine::ObjectRef> Items; // the sell buttons, in the order of shopSellKeys()

	void onPhysicsTick() override;

	static void describe(engine::Fields<CheckInvenShop> &fields);
};

} // namespace game
