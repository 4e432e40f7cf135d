#pragma once
// The animal shop: BuyCow buys the selected animal, hive, hen or feed with coins, within the herd caps;
// CowSlectShop is one item of the shop (its price, count and sold-out state, and its selection);
// BarnNeed unlocks a shop button once something is owned.

#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"
#include "engine/ui/ui.h"

#include <string>

namespace engine {
class AudioSource;
}

namespace game {

// The shop's buy logic, one per shop; its own AudioSource is the buy sound.
class BuyCow final : public engine::Component {
public:
	// Most of each kind owned that still lets one more be bought.
	static constexpr int kCowsBelow = 7;
	static constexpr int kGoatsBelow = 13;
	static constexpr int kSheepBelow = 9;
	static constexpr int kOstrichesBelow = 11;
	static constexpr int kHivesBelow = 11;
	static constexpr int kHensBelow = 15;
	// Portions of feed in one purchase.
	static constexpr int kFeedPortions = 5;

	int Coin = 0;                          // state: coins, read every frame
	engine::Ref<engine::Label> CoinTxt;    // shows the coins
	engine::Ref<engine::AudioSource> seda; // state: the buy sound (its own sound source)
	std::string Nameitem;                  // state: the selected item's key ("" before a choice)
	int Price = 0;                         // state: its price
	bool gav = false;                      // state: an animal or hive with a herd cap
	bool morq = false;                     // state: poultry
	int bought = 0;                        // state: purchases made in this scene

	void onCreate() override;
	void onTick() override;

	// Buys the selected item if it can be paid and its cap allows; with nothing selected it does nothing.
	void BuyIt();
	// Pays and adds one of the selected item.
	void Bekhar();

	static void describe(engine::Fields<BuyCow> &fields);

private:
	void paid(int count);
};

// The buy logic of the shop an offer belongs to: the nearest one under the offer's ancestors, so two
// shops in one scene each keep their own selection.
BuyCow *shopOf(const engine::GameObject &offer);

// One item of the shop.
class CowSlectShop final : public engine::Component {
public:
	// Hens owned beyond which the hen item is sold out.
	static constexpr int kHensMax = 15;

	std::string ItemName;                // the item's key
	int Price = 0;                       // its price in coins
	bool gav = false;                    // an animal or hive with a herd cap
	bool Morq = false;                   // poultry
	int MaxBuy = 0;                      // from this count on an animal is shown sold out
	engine::Ref<engine::Label> PriceTxt; // the price
	engine::Ref<engine::Label> tedad;    // the count owned, "x3"
	engine::ObjectRef Doresh;            // the selection frame the items share
	engine::ObjectRef txt;               // hidden when sold out
	engine::Ref<engine::Image> thing;    // the item's picture
	engine::ObjectRef Dsble;             // the sold-out mark
	engine::Ref<BuyCow> BuyMan;          // state: the shop's buy logic
	int Coin = 0;                        // state: coins, read every frame
	bool Falsekon = false;               // state: the sold-out change was made

	void onBegin() override;
	void onTick() override;

	// Frames this item and hands it to the shop's buy logic.
	void SelectItem();

	static void describe(engine::Fields<CowSlectShop> &fields);
};

// A lock over a shop button, lifted once the key is above 0.
class BarnNeed final : public engine::Component {
public:
	std::string esm;                 // the key
	engine::Ref<engine::Button> btn; // the button it locks

	void onBegin() override;

	static void describe(engine::Fields<BarnNeed> &fields);
};

} // namespace game
