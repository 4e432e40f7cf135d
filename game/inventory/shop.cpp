/*
 * Runs the shop screens, from choosing an item to moving coins and goods in the save store.
 * Selecting a button saves the item key and hands price and direction to the trade logic, while
 * the quantity selector pushes its number there too. The trade then checks the stored coins or
 * count again before changing either. Tabs, and a sale that uses up an item, clear the selection.
 * The selected key lives in the store under one name, so it is shared by every shop, whereas the
 * other parts are looked up within the object's own screen first.
 */
#include "game/inventory/shop.h"

#include "engine/scene/scene.h"
#include "engine/store/save_store.h"
#include "engine/ui/screen.h"
#include "game/core/keys.h"
#include "game/inventory/keys.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

namespace game {

namespace ik = inventory_keys;

namespace {

const engine::Color kWhite{1, 1, 1, 1};
const engine::Color kRed{1, 0, 0, 1};
const engine::Color kYellow{1, 0.92156863f, 0.015686275f, 1};

// The screen an object belongs to: its nearest ancestor carrying a Screen, else its topmost ancestor.
engine::GameObject &screenOf(engine::GameObject &object)
{
	engine::GameObject *at = &object;
	// The walk starts at the object itself, so an object that carries a Screen is its own answer.
	while(at->parent() && !at->get<engine::Screen>())
		at = at->parent();
	return *at;
}

// Searches depth first, the root before its children, and returns the first match or null. Nothing
// here tests whether an object is active.
template <class T>
T *findUnder(engine::GameObject &root)
{
	if(T *found = root.get<T>())
		return found;
	for(engine::GameObject *child : root.children())
		if(T *found = findUnder<T>(*child))
			return found;
	return nullptr;
}

engine::GameObject *namedUnder(engine::GameObject &root, const std::string &name)
{
	if(root.name == name)
		return &root;
	for(engine::GameObject *child : root.children())
		if(engine::GameObject *found = namedUnder(*child, name))
			return found;
	return nullptr;
}

// A part of the shop this object belongs to, else the first in the scene: two shops never share one.
template <class T>
engine::Ref<T> shopPart(engine::Component &from)
{
	T *found = findUnder<T>(screenOf(from.object()));
	// The scene-wide search may also find nothing, so users of the reference test it before each
	// use.
	if(!found)
		found = from.scene().findComponent<T>(true);
	return engine::refTo<T>(found);
}

engine::ObjectRef shopFrame(engine::Component &from)
{
	engine::GameObject *frame = namedUnder(screenOf(from.object()), kShopFrameName);
	if(!frame)
		frame = from.scene().findByName(kShopFrameName);
	return engine::refTo(frame);
}

// Callers multiply in 64 bits and narrow here: 999 units at 3000000 coins make 2997000000, which
// becomes INT_MAX instead of wrapping to a negative number.
int clampToInt(std::int64_t v)
{
	return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

void setText(const engine::Ref<engine::Label> &ref, const std::string &text)
{
	if(engine::Label *label = ref.get())
		label->text = text;
}

void frameOff(engine::Image *image)
{
	if(image)
		image->setEnabled(false);
}

// With the quantity at 0 a newly selected item cannot be traded until the player sets an amount.
// The selector's label and the trade logic get the 0 on its next physics tick.
void emptySelection(engine::SaveStore &s, TedadShop *quantity)
{
	s.setString(ik::kItemSelectedShop, "");
	if(quantity)
		quantity->Tedad = 0;
}

} // namespace

void SelectItemShop::describe(engine::Fields<SelectItemShop> &fields)
{
	fields.add("ItemName", &SelectItemShop::ItemName).required();
	fields.add("Buy", &SelectItemShop::Buy);
	fields.add("Sell", &SelectItemShop::Sell);
	fields.add("Price", &SelectItemShop::Price).atLeast(0);
	fields.add("PriceTxt", &SelectItemShop::PriceTxt);
	fields.add("TedadTxt", &SelectItemShop::TedadTxt);
	fields.add("egg", &SelectItemShop::egg);
	fields.add("qofl", &SelectItemShop::qofl);
	fields.state("buyOrSell", &SelectItemShop::buyOrSell);
	fields.state("frame", &SelectItemShop::frame);
	fields.state("maxPool", &SelectItemShop::maxPool);
	fields.state("locked", &SelectItemShop::locked);
	fields.action("SelectItem", &SelectItemShop::SelectItem);
}

void SelectItemShop::onBegin()
{
	buyOrSell = shopPart<BuyOrSell>(*this);
	frame = shopFrame(*this);
	maxPool = store().getInt(core_keys::kFishPool);
	setText(PriceTxt, std::to_string(Price));
	// Only egg buttons can lock, and the decision is taken once here; SelectItem relies on the
	// stored result.
	locked = egg && maxPool == 0;
	if(locked) {
		engine::setActive(qofl, true);
		// Under its lock the button cannot be reached by keys or the pad either.
		if(auto *button = get<engine::Button>())
			button->interactable = false;
	}
}

// The count is read anew each frame, so trades and pick-ups show without anyone notifying the
// button.
void SelectItemShop::onLateTick()
{
	setText(TedadTxt, "x" + std::to_string(store().getInt(ItemName)));
}

void SelectItemShop::SelectItem()
{
	// The action refuses by itself too, since it can be called without going through the disabled
	// button.
	if(locked)
		return;
	if(engine::GameObject *f = frame.get()) {
		// Clearing a selection disables the frame's image, so it has to be enabled again before it
		// can mark this button.
		if(auto *image = f->get<engine::Image>())
			image->setEnabled(true);
		engine::ui::moveOnto(*f, object());
	}
	store().setString(ik::kItemSelectedShop, ItemName);
	BuyOrSell *shop = buyOrSell.get();
	if(!shop)
		return;
	shop->Price = Price;
	// Buy wins if both flags are set. With neither set, the shop keeps its previous direction but
	// already has the new price.
	if(Buy) {
		shop->BuyBool = true;
		shop->Sellbool = false;
	} else if(Sell) {
		shop->BuyBool = false;
		shop->Sellbool = true;
	}
}

void BuyOrSell::describe(engine::Fields<BuyOrSell> &fields)
{
	fields.state("BuyBool", &BuyOrSell::BuyBool);
	fields.state("Sellbool", &BuyOrSell::Sellbool);
	fields.state("Price", &BuyOrSell::Price);
	fields.state("tedad", &BuyOrSell::tedad);
	fields.state("kollQeimat", &BuyOrSell::kollQeimat);
	fields.state("Coin", &BuyOrSell::Coin);
	fields.state("Nameitem", &BuyOrSell::Nameitem);
	fields.add("PriceTxt", &BuyOrSell::PriceTxt);
	fields.add("CoinTxt", &BuyOrSell::CoinTxt);
	fields.add("ShopSeta", &BuyOrSell::ShopSeta);
	fields.add("Shop2", &BuyOrSell::Shop2);
	fields.state("Shop", &BuyOrSell::Shop);
	fields.state("Seda", &BuyOrSell::Seda);
	fields.action("BuyAndSell", &BuyOrSell::BuyAndSell);
}

void BuyOrSell::onBegin()
{
	Shop = shopPart<ChangeShop>(*this);
	Seda = engine::refTo<engine::AudioSource>(get<engine::AudioSource>());
}

void BuyOrSell::onTick()
{
	Coin = store().getInt(core_keys::kCoin);
	setText(CoinTxt, std::to_string(Coin));
	kollQeimat = clampToInt(std::int64_t{tedad} * Price);
	engine::Label *label = PriceTxt.get();
	if(!label)
		return;
	// Until a direction has been chosen the label keeps its text. Buying 3 at 20 shows "-60", red
	// with 59 coins and white with 60.
	if(BuyBool) {
		label->text = "-" + std::to_string(kollQeimat);
		label->color = Coin >= kollQeimat ? kWhite : kRed;
	} else if(Sellbool) {
		label->text = "+" + std::to_string(kollQeimat);
		label->color = kWhite;
	}
}

void BuyOrSell::BuyAndSell()
{
	engine::SaveStore &s = store();
	Nameitem = s.getString(ik::kItemSelectedShop);
	if(Nameitem.empty() || tedad <= 0)
		return;
	// Coins and counts are read now: a reward or another screen may have changed them this frame.
	const std::int64_t total = std::int64_t{tedad} * Price;
	if(BuyBool) {
		// The comparison uses the full 64-bit total. A purchase that passes costs no more than the
		// coins held, an int, so the clamp below does not alter the amount taken.
		if(s.getInt(core_keys::kCoin) < total)
			return;
		s.addInt(core_keys::kCoin, clampToInt(-total));
		s.addInt(Nameitem, tedad);
		if(engine::AudioSource *sound = Seda.get())
			sound->play();
	} else if(Sellbool) {
		// A sale takes at most what is carried, and pays for what it took.
		const int sold = std::min(tedad, s.getInt(Nameitem));
		if(sold <= 0)
			return;
		s.addInt(core_keys::kCoin, clampToInt(std::int64_t{sold} * Price));
		const int left = s.addInt(Nameitem, -sold);
		if(engine::AudioSource *sound = Seda.get())
			sound->play();
		if(left <= 0)
			resetSelection();
	}
	// Refreshes the shown state after a trade instead of leaving the old amount until the next
	// tick.
	Coin = s.getInt(core_keys::kCoin);
}

void BuyOrSell::resetSelection()
{
	// The flag decides which kind of tab is used; if that reference is empty, the other kind is
	// not tried.
	if(ShopSeta) {
		if(ChangeShopSeta *tabs = Shop2.get())
			tabs->Reset();
	} else if(ChangeShop *tabs = Shop.get()) {
		tabs->Reset();
	}
}

void TedadShop::describe(engine::Fields<TedadShop> &fields)
{
	fields.add("Tedad", &TedadShop::Tedad).atLeast(0).atMost(kMaxShopQuantity);
	fields.add("TxtShow", &TedadShop::TxtShow);
	fields.state("BuyMan", &TedadShop::BuyMan);
	fields.action("increase", &TedadShop::increase);
	fields.action("Decrease", &TedadShop::Decrease);
}

void TedadShop::onBegin()
{
	BuyMan = shopPart<BuyOrSell>(*this);
	show();
}

// No selection and a negative stored count both give 0, so the result can serve directly as an
// upper limit.
int TedadShop::carried() const
{
	const std::string &item = store().getString(ik::kItemSelectedShop);
	return item.empty() ? 0 : std::max(0, store().getInt(item));
}

// This is where the quantity reaches the trade logic, so a change to Tedad has no effect on a
// trade until show runs.
void TedadShop::show()
{
	setText(TxtShow, std::to_string(Tedad));
	if(BuyOrSell *shop = BuyMan.get())
		shop->tedad = Tedad;
}

void TedadShop::onPhysicsTick()
{
	const BuyOrSell *shop = BuyMan.get();
	// A quantity of 8 left from buying drops to 3 when an item with 3 carried is selected for
	// sale.
	if(shop && shop->Sellbool && carried() < Tedad)
		Tedad = carried();
	// Runs even when nothing was lowered, because a reset writes Tedad directly and depends on
	// this call to pass it on.
	show();
}

void TedadShop::increase(int Num)
{
	const BuyOrSell *shop = BuyMan.get();
	if(!shop)
		return;
	// Adding in 64 bits keeps a large Num from overflowing before the limit applies. Buying, 995
	// plus 10 gives 999; selling with 4 carried, 3 plus 5 gives 4. Without a direction the
	// quantity stays unchanged.
	const std::int64_t raised = std::int64_t{Tedad} + Num;
	if(shop->Sellbool)
		Tedad = clampToInt(std::min<std::int64_t>(raised, carried()));
	else if(shop->BuyBool)
		Tedad = clampToInt(std::min<std::int64_t>(raised, kMaxShopQuantity));
	else
		return;
	show();
}

void TedadShop::Decrease(int Num)
{
	// From 0, as after a reset, this gives 1. In a sale with nothing carried, the next physics
	// tick takes it back to 0.
	Tedad = clampToInt(std::max<std::int64_t>(std::int64_t{Tedad} - Num, 1));
	show();
}

void ChangeShop::describe(engine::Fields<ChangeShop> &fields)
{
	fields.add("khodesh", &ChangeShop::khodesh);
	fields.add("oon", &ChangeShop::oon);
	fields.add("changeColor", &ChangeShop::changeColor);
	fields.add("Btns", &ChangeShop::Btns);
	fields.state("frame", &ChangeShop::frame);
	fields.state("tedad", &ChangeShop::tedad);
	fields.state("btn", &ChangeShop::btn);
	fields.action("Change", &ChangeShop::Change);
	fields.action("Reset", &ChangeShop::Reset);
}

void ChangeShop::onBegin()
{
	findParts();
}

// Kept apart from onBegin so that Reset can look the parts up itself when it runs first.
void ChangeShop::findParts()
{
	frame = shopFrame(*this);
	tedad = shopPart<TedadShop>(*this);
	btn = engine::refTo<engine::Image>(get<engine::Image>());
}

void ChangeShop::Change()
{
	engine::setActive(khodesh, true);
	engine::setActive(oon, false);
	// The selection is cleared on every page change, also when the tabs are not recoloured, so an
	// item chosen on the hidden page cannot be traded from the new one.
	Reset();
	if(!changeColor)
		return;
	if(engine::Image *own = btn.get())
		own->color = kYellow;
	for(const auto &other : Btns)
		if(engine::Image *image = other.get())
			image->color = kWhite;
}

void ChangeShop::Reset()
{
	if(!frame.get() || !tedad.get()) // called by a sale before this tab has begun
		findParts();
	if(engine::GameObject *f = frame.get())
		frameOff(f->get<engine::Image>());
	emptySelection(store(), tedad.get());
}

void ChangeShopSeta::describe(engine::Fields<ChangeShopSeta> &fields)
{
	fields.add("khodesh", &ChangeShopSeta::khodesh);
	fields.add("oon", &ChangeShopSeta::oon);
	fields.add("Buy", &ChangeShopSeta::Buy);
	fields.add("Sell", &ChangeShopSeta::Sell);
	fields.add("Doresh", &ChangeShopSeta::Doresh);
	fields.add("tedadMan", &ChangeShopSeta::tedadMan);
	fields.add("NeedReset", &ChangeShopSeta::NeedReset);
	fields.add("Buuy", &ChangeShopSeta::Buuy);
	fields.action("Change", &ChangeShopSeta::Change);
	fields.action("Reset", &ChangeShopSeta::Reset);
}

void ChangeShopSeta::Change()
{
	engine::setActive(khodesh, true);
	engine::setActive(oon, false);
	// Without NeedReset only the marks change; the selection and the visible page stay as they
	// are.
	if(!NeedReset)
		return;
	Reset();
	// The two calls take opposite values, so one page is turned on and the other off.
	engine::setActive(Buy, Buuy);
	engine::setActive(Sell, !Buuy);
}

void ChangeShopSeta::Reset()
{
	frameOff(Doresh.get());
	emptySelection(store(), tedadMan.get());
}

void CheckInvenShop::describe(engine::Fields<CheckInvenShop> &fields)
{
	fields.add("Items", &CheckInvenShop::Items);
}

void CheckInvenShop::onPhysicsTick()
{
	// Buttons and keys are paired by index, so Items[2] follows "coco" and reordering either list
	// breaks the match. The shorter length bounds the loop, and buttons past the last key keep
	// their state.
	const std::size_t n = std::min(Items.size(), ik::kShopSellKeys.size());
	for(std::size_t i = 0; i < n; ++i)
		engine::setActive(Items[i], store().getInt(ik::kShopSellKeys[i]) > 0);
}

} // namespace game
