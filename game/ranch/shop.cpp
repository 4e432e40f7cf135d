/*
 * Sells ranch animals, hives and feed for coins, with the save store holding both the coins and
 * the counts owned. Selecting an item copies its key, price and two kind flags into the shop's buy
 * logic, and BuyIt works from that copy, so a selection has to come first. A purchase changes the
 * store, and the items and the coin label pick the change up on their next tick without calling
 * each other. The sold-out display and the purchase caps are separate checks that have to agree.
 */
#include "game/ranch/shop.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/scene.h"
#include "engine/store/save_store.h"
#include "game/ranch/keys.h"

#include <string>

namespace game {

namespace {

constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kRed{1, 0, 0, 1};
constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};

bool isFeed(const std::string &item)
{
	return item == ranch_keys::kYonje || item == ranch_keys::kDon;
}

// Searches depth first, testing the object itself before its children.
BuyCow *buyLogicUnder(const engine::GameObject &o)
{
	if(auto *b = o.get<BuyCow>())
		return b;
	for(const engine::GameObject *c : o.children())
		if(BuyCow *b = buyLogicUnder(*c))
			return b;
	return nullptr;
}

} // namespace

BuyCow *shopOf(const engine::GameObject &offer)
{
	// Each step up searches the whole tree under that ancestor, beginning with the offer's own, so
	// a shop close to the offer is found before one in a more distant branch. Null means that even
	// the topmost ancestor has none under it.
	for(const engine::GameObject *up = &offer; up; up = up->parent())
		if(BuyCow *b = buyLogicUnder(*up))
			return b;
	return nullptr;
}

void BuyCow::describe(engine::Fields<BuyCow> &fields)
{
	fields.add("CoinTxt", &BuyCow::CoinTxt);
	fields.state("Coin", &BuyCow::Coin);
	fields.state("seda", &BuyCow::seda);
	fields.state("Nameitem", &BuyCow::Nameitem);
	fields.state("Price", &BuyCow::Price);
	fields.state("gav", &BuyCow::gav);
	fields.state("morq", &BuyCow::morq);
	fields.state("bought", &BuyCow::bought);
	fields.action("BuyIt", &BuyCow::BuyIt);
	fields.action("Bekhar", &BuyCow::Bekhar);
}

void BuyCow::onCreate()
{
	seda = engine::refTo<engine::AudioSource>(get<engine::AudioSource>());
}

void BuyCow::onTick()
{
	Coin = store().getInt(ranch_keys::kCoin);
	if(engine::Label *l = CoinTxt.get())
		l->text = std::to_string(Coin);
}

// The price is taken once per call whatever the count: five portions of feed at a price of 20 cost
// 20 coins, not 100.
void BuyCow::paid(int count)
{
	engine::SaveStore &s = store();
	s.addInt(ranch_keys::kCoin, -Price);
	s.addInt(Nameitem, count);
	Coin = s.getInt(ranch_keys::kCoin);
	++bought;
	if(engine::AudioSource *sound = seda.get())
		sound->play();
}

void BuyCow::Bekhar()
{
	if(Nameitem.empty())
		return;
	paid(1);
}

void BuyCow::BuyIt()
{
	if(Nameitem.empty())
		return; // nothing chosen yet
	engine::SaveStore &s = store();
	Coin = s.getInt(ranch_keys::kCoin); // the coins as they are now, not as last drawn
	if(Coin < Price)
		return;
	const int owned = s.getInt(Nameitem);
	if(gav) {
		// The limits are tested against the count before the purchase: with 7 cows one more is
		// sold and makes 8, and with 8 the test fails. A gav item whose key is not handled in this
		// branch buys nothing.
		if((Nameitem == ranch_keys::kGav && owned <= kCowsBelow) ||
		   (Nameitem == ranch_keys::kBoz && owned <= kGoatsBelow) ||
		   (Nameitem == ranch_keys::kSheep && owned <= kSheepBelow) ||
		   (Nameitem == ranch_keys::kOstrich && owned <= kOstrichesBelow)) {
			Bekhar();
		} else if(Nameitem == ranch_keys::kKandoAsal && owned <= kHivesBelow &&
		          s.getInt(ranch_keys::kZanbor) >= 1) {
			// A hive also uses up one of the kZanbor count, so at least 1 is required above;
			// otherwise the subtraction would take that count below zero.
			Bekhar();
			s.addInt(ranch_keys::kZanbor, -1);
		}
	} else if(!morq) {
		paid(isFeed(Nameitem) ? kFeedPortions : 1);
	} else if(owned <= kHensBelow) {
		Bekhar();
	}
}

void CowSlectShop::describe(engine::Fields<CowSlectShop> &fields)
{
	fields.add("ItemName", &CowSlectShop::ItemName).required();
	fields.add("Price", &CowSlectShop::Price).atLeast(0);
	fields.add("gav", &CowSlectShop::gav);
	fields.add("Morq", &CowSlectShop::Morq);
	fields.add("MaxBuy", &CowSlectShop::MaxBuy).atLeast(0);
	fields.add("PriceTxt", &CowSlectShop::PriceTxt);
	fields.add("tedad", &CowSlectShop::tedad);
	fields.add("Doresh", &CowSlectShop::Doresh);
	fields.add("txt", &CowSlectShop::txt);
	fields.add("thing", &CowSlectShop::thing);
	fields.add("Dsble", &CowSlectShop::Dsble);
	fields.state("BuyMan", &CowSlectShop::BuyMan);
	fields.state("Coin", &CowSlectShop::Coin);
	fields.state("Falsekon", &CowSlectShop::Falsekon);
	fields.action("SelectItem", &CowSlectShop::SelectItem);
}

void CowSlectShop::onBegin()
{
	BuyMan = engine::refTo<BuyCow>(shopOf(object()));
	if(engine::Label *l = PriceTxt.get())
		l->text = std::to_string(Price);
}

void CowSlectShop::onTick()
{
	Coin = store().getInt(ranch_keys::kCoin);
	const int owned = store().getInt(ItemName);
	bool soldOut = false;
	// MaxBuy is the first count that is refused, so to agree with BuyIt it has to be one above the
	// matching limit: 8 for cows, whose limit is 7.
	if(gav && owned >= MaxBuy) {
		if(engine::GameObject *d = Dsble.get())
			d->setActive(true);
		soldOut = true;
	}
	// Hens compare strictly because BuyIt still sells at 15 owned; the item closes at 16, and
	// MaxBuy plays no part.
	if(Morq && owned > kHensMax) {
		if(engine::Image *t = thing.get())
			t->color = kGrey;
		soldOut = true;
	}
	if(soldOut) {
		if(engine::GameObject *t = txt.get())
			t->setActive(false);
		if(auto *b = get<engine::Button>())
			b->interactable = false;
		// The items share one frame, so it is hidden just once. Hiding it on every tick would also
		// take it away from another item selected later.
		if(!Falsekon) {
			Falsekon = true;
			if(engine::GameObject *frame = Doresh.get())
				frame->setActive(false);
		}
	}
	if(engine::Label *l = tedad.get())
		l->text = "x" + std::to_string(owned);
	if(engine::Label *l = PriceTxt.get())
		l->color = Coin >= Price ? kWhite : kRed;
}

void CowSlectShop::SelectItem()
{
	if(engine::GameObject *frame = Doresh.get()) {
		frame->setActive(true);
		engine::ui::moveOnto(*frame, object());
	}
	if(BuyCow *shop = BuyMan.get()) {
		shop->Nameitem = ItemName;
		shop->Price = Price;
		shop->gav = gav;
		shop->morq = Morq;
	}
}

void BarnNeed::describe(engine::Fields<BarnNeed> &fields)
{
	fields.add("esm", &BarnNeed::esm).required();
	fields.add("btn", &BarnNeed::btn);
}

void BarnNeed::onBegin()
{
	// The count is read in onBegin alone, so something bought afterwards does not lift the lock at
	// that moment.
	if(store().getInt(esm) <= 0)
		return;
	if(engine::Button *b = btn.get())
		b->interactable = true;
	object().destroy(); // the lock is lifted
}

} // namespace game
