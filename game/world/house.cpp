/*
 * Sells house stages and decorations against the counts in the save store, and shows what was
 * bought. A stage panel, BuildHouse, checks all its costs, pays, and records the order; HomeCheck
 * copies the ordered stage to kHome when it is created and shows that stage's object. BuildDecors
 * pays the same way but stores a level of 1 or 2 under the decoration's own key, which DecorCheck
 * reads. The components pass nothing to each other directly: the store is their shared state.
 */
#include "game/world/house.h"

#include "engine/core/bounded.h"
#include "engine/scene/scene.h"
#include "engine/store/save_store.h"
#include "game/core/keys.h"
#include "game/world/keys.h"

#include <algorithm>
#include <array>

namespace game {

namespace wk = world_keys;
namespace ck = core_keys;

namespace {

const engine::Color kWhite{1, 1, 1, 1};
const engine::Color kRed{1, 0, 0, 1};

// One line of a price. The key is a bare pointer, so its text must outlive the Cost.
struct Cost {
	const char *key; // the item counted
	int need;        // how many it takes
};

// "have(need)", white when covered and red when short.
void showCost(engine::Label *txt, int have, int need)
{
	if(!txt)
		return;
	// With 3 held of 5 needed this reads 3(5) in red; at 5(5) it turns white, since an exact count
	// is enough.
	txt->text = std::to_string(have) + "(" + std::to_string(need) + ")";
	txt->color = have >= need ? kWhite : kRed;
}

// The coin label shows only the need, coloured by the coins held.
void showCoins(engine::Label *txt, int have, int need)
{
	if(!txt)
		return;
	txt->text = std::to_string(need);
	txt->color = have >= need ? kWhite : kRed;
}

// Only reads the store, so a panel that is short of one item leaves all the counts as they were. A
// need of 0 passes for any count that is not negative.
template <std::size_t N>
bool covered(const engine::SaveStore &s, const std::array<Cost, N> &costs)
{
	return std::all_of(costs.begin(), costs.end(), [&](const Cost &c) { return s.getInt(c.key) >= c.need; });
}

// Expects covered to have passed for the same costs just before; it does not check again, and
// called alone it could push a count below zero. Items with no need are skipped, so their keys are
// not written.
template <std::size_t N>
void pay(engine::SaveStore &s, const std::array<Cost, N> &costs)
{
	for(const Cost &c : costs)
		if(c.need != 0)
			s.addInt(c.key, -c.need);
}

// An empty reference is passed over, which lets the tick methods call this again and again for a
// cover that is already gone.
void remove(const engine::ObjectRef &ref)
{
	if(engine::GameObject *o = ref.get())
		o->destroy();
}

void show(const engine::ObjectRef &ref, bool on = true)
{
	if(engine::GameObject *o = ref.get())
		o->setActive(on);
}

void play(const engine::Ref<engine::AudioSource> &sound)
{
	if(engine::AudioSource *source = sound.get())
		source->play();
}

} // namespace

void BuildHouse::describe(engine::Fields<BuildHouse> &fields)
{
	// Counted from 0, because an ordered index ends up in kHome and picks an entry of HomeCheck's
	// Homes.
	fields.add("HomeIndex", &BuildHouse::HomeIndex).atLeast(0);
	fields.add("lvlNeed", &BuildHouse::lvlNeed);
	// The needs must not be negative: pay adds the negated need, so a need of -5 would hand out 5
	// items.
	fields.add("choobNeed", &BuildHouse::choobNeed).atLeast(0);
	fields.add("sangNeed", &BuildHouse::sangNeed).atLeast(0);
	fields.add("postNeed", &BuildHouse::postNeed).atLeast(0);
	fields.add("pashmNeed", &BuildHouse::pashmNeed).atLeast(0);
	fields.add("BargNeed", &BuildHouse::BargNeed).atLeast(0);
	fields.add("rohNeed", &BuildHouse::rohNeed).atLeast(0);
	fields.add("coinNeed", &BuildHouse::coinNeed).atLeast(0);
	fields.add("ChobTxt", &BuildHouse::ChobTxt);
	fields.add("SngTxt", &BuildHouse::SngTxt);
	fields.add("PostTxt", &BuildHouse::PostTxt);
	fields.add("PashmTxt", &BuildHouse::PashmTxt);
	fields.add("BargTxt", &BuildHouse::BargTxt);
	fields.add("rohTxt", &BuildHouse::rohTxt);
	fields.add("CoinTxt", &BuildHouse::CoinTxt);
	fields.add("Btns", &BuildHouse::Btns);
	fields.add("tik", &BuildHouse::tik);
	fields.add("axRo", &BuildHouse::axRo);
	fields.add("Seda", &BuildHouse::Seda);
	// These are copies for display, refreshed by readCounts; BuildHome tests the store itself.
	fields.state("choob", &BuildHouse::choob);
	fields.state("sang", &BuildHouse::sang);
	fields.state("post", &BuildHouse::post);
	fields.state("pashm", &BuildHouse::pashm);
	fields.state("barg", &BuildHouse::barg);
	fields.state("roh", &BuildHouse::roh);
	fields.state("coin", &BuildHouse::coin);
	fields.state("Lvl", &BuildHouse::Lvl);
	fields.action("BuildHome", &BuildHouse::BuildHome);
	fields.action("CheckTik", &BuildHouse::CheckTik);
}

void BuildHouse::onBegin()
{
	// A stage ordered in an earlier session shows as done from the start.
	CheckTik();
}

void BuildHouse::readCounts()
{
	const engine::SaveStore &s = store();
	choob = s.getInt(ck::kChoob);
	sang = s.getInt(ck::kSang);
	post = s.getInt(ck::kPost);
	pashm = s.getInt(ck::kPashm);
	barg = s.getInt(ck::kBarg);
	roh = s.getInt(ck::kRoh);
	coin = s.getInt(ck::kCoin);
	Lvl = s.getInt(ck::kLevel);
}

// Reads the store afresh on each tick, so the labels follow items gained or spent elsewhere
// without being told. The cover test for stage 4 needs a kNextHome of at least 3, as 3 + 1 reaches
// 4, while stage 2 looks at the level alone. Nothing here puts a removed cover back.
void BuildHouse::onTick()
{
	readCounts();
	showCost(ChobTxt.get(), choob, choobNeed);
	showCost(SngTxt.get(), sang, sangNeed);
	showCost(PostTxt.get(), post, postNeed);
	showCost(PashmTxt.get(), pashm, pashmNeed);
	showCost(BargTxt.get(), barg, BargNeed);
	showCost(rohTxt.get(), roh, rohNeed);
	showCoins(CoinTxt.get(), coin, coinNeed);
	// Stages 0 to 2 open with the level alone; a later one also once the stage before it was ordered.
	if(Lvl >= lvlNeed && (HomeIndex <= 2 || store().getInt(wk::kNextHome) + 1 >= HomeIndex))
		remove(axRo);
	// An order on another panel may cover this stage too.
	CheckTik();
}

void BuildHouse::BuildHome()
{
	if(axRo.get()) // still covered
		return;
	engine::SaveStore &s = store();
	const std::array<Cost, 7> costs{{{ck::kChoob, choobNeed},
	                                 {ck::kSang, sangNeed},
	                                 {ck::kPost, postNeed},
	                                 {ck::kPashm, pashmNeed},
	                                 {ck::kBarg, BargNeed},
	                                 {ck::kRoh, rohNeed},
	                                 {ck::kCoin, coinNeed}}};
	if(!covered(s, costs))
		return;
	// Charged in one go, and only after the whole list has passed, so an order is never half paid.
	pay(s, costs);
	// The highest stage ordered stands next: a lower order never takes the house back down.
	s.setInt(wk::kNextHome, std::max(s.getInt(wk::kNextHome), HomeIndex));
	// HomeCheck accepts a day equal to this one: a stage ordered on day 5 can stand when the house
	// object is next created, even if it is still day 5.
	s.setInt(wk::kHomeDay, s.getInt(ck::kDay));
	// HomeCheck looks for this marker; without it the ordered stage would never be copied to
	// kHome.
	s.setString(wk::kBuild, wk::kIsBuilding);
	remove(Btns);
	show(tik);
	CheckTik();
	play(Seda);
	// Refreshes the state fields at once, so they show the reduced counts before the next tick.
	readCounts();
}

// An order for stage 3 also finishes the panels of stages 1 and 2, because the test is against the
// highest stage ordered. Btns doubles as the mark for not done yet: once its reference is empty,
// repeated calls do nothing.
void BuildHouse::CheckTik()
{
	if(store().getInt(wk::kNextHome) >= HomeIndex && Btns.get()) {
		remove(Btns);
		show(tik);
	}
}

void BuildDecors::describe(engine::Fields<BuildDecors> &fields)
{
	fields.add("choobNeed", &BuildDecors::choobNeed).atLeast(0);
	fields.add("sangNeed", &BuildDecors::sangNeed).atLeast(0);
	fields.add("postNeed", &BuildDecors::postNeed).atLeast(0);
	fields.add("pashmNeed", &BuildDecors::pashmNeed).atLeast(0);
	fields.add("BargNeed", &BuildDecors::BargNeed).atLeast(0);
	fields.add("rohNeed", &BuildDecors::rohNeed).atLeast(0);
	fields.add("golabiNeed", &BuildDecors::golabiNeed).atLeast(0);
	fields.add("pinkiNeed", &BuildDecors::pinkiNeed).atLeast(0);
	fields.add("coinNeed", &BuildDecors::coinNeed).atLeast(0);
	fields.add("ChobTxt", &BuildDecors::ChobTxt);
	fields.add("SngTxt", &BuildDecors::SngTxt);
	fields.add("PostTxt", &BuildDecors::PostTxt);
	fields.add("PashmTxt", &BuildDecors::PashmTxt);
	fields.add("BargTxt", &BuildDecors::BargTxt);
	fields.add("rohTxt", &BuildDecors::rohTxt);
	fields.add("golabiTxt", &BuildDecors::golabiTxt);
	fields.add("pinkiTxt", &BuildDecors::pinkiTxt);
	fields.add("coinTxt", &BuildDecors::coinTxt);
	// The store key of the decoration's level. DecorCheck shows the decoration only if the same
	// key stands in its decorsName.
	fields.add("itemName", &BuildDecors::itemName).required();
	fields.add("nextlvl", &BuildDecors::nextlvl);
	fields.add("decor", &BuildDecors::decor);
	fields.add("lvlNeed", &BuildDecors::lvlNeed);
	fields.add("Dakhel", &BuildDecors::Dakhel);
	fields.add("lvlHouseNeed", &BuildDecors::lvlHouseNeed);
	fields.add("Btns", &BuildDecors::Btns);
	fields.add("tik", &BuildDecors::tik);
	fields.add("axRo", &BuildDecors::axRo);
	fields.add("Seda", &BuildDecors::Seda);
	fields.action("buildDecor", &BuildDecors::buildDecor);
	fields.action("CheckDecor", &BuildDecors::CheckDecor);
}

void BuildDecors::onBegin()
{
	// Level 0 leaves both panels open, 1 finishes the base panel and 2 finishes both. Unlike a
	// house panel, this one tests for done at its start and not on later ticks.
	const int level = store().getInt(itemName);
	// The base panel is done at either level: buying the upgrade first covers the base too.
	if((!nextlvl && level >= 1) || (nextlvl && level == 2)) {
		remove(Btns);
		show(tik);
	}
}

void BuildDecors::onLateTick()
{
	const engine::SaveStore &s = store();
	// An indoor decoration is tested against kHome, the stage standing, so a stage that is ordered
	// but not yet up does not unlock it.
	if(s.getInt(ck::kLevel) >= lvlNeed && (!Dakhel || s.getInt(wk::kHome) >= lvlHouseNeed))
		remove(axRo);
	checkMaterials(ChobTxt.get(), s.getInt(ck::kChoob), choobNeed);
	checkMaterials(SngTxt.get(), s.getInt(ck::kSang), sangNeed);
	checkMaterials(PostTxt.get(), s.getInt(ck::kPost), postNeed);
	checkMaterials(PashmTxt.get(), s.getInt(ck::kPashm), pashmNeed);
	checkMaterials(BargTxt.get(), s.getInt(ck::kBarg), BargNeed);
	checkMaterials(rohTxt.get(), s.getInt(ck::kRoh), rohNeed);
	checkMaterials(golabiTxt.get(), s.getInt(ck::kGolabi), golabiNeed);
	checkMaterials(pinkiTxt.get(), s.getInt(ck::kPinkFrut), pinkiNeed);
	showCoins(coinTxt.get(), s.getInt(ck::kCoin), coinNeed);
}

void BuildDecors::checkMaterials(engine::Label *txt, int currentItem, int itemNeed)
{
	showCost(txt, currentItem, itemNeed);
}

// The checks come before the sound and the payment, so a refused press is silent and changes
// nothing. The upgrade panel does not ask for the base: from level 0 it stores 2 directly.
void BuildDecors::buildDecor()
{
	if(axRo.get()) // still covered
		return;
	engine::SaveStore &s = store();
	const std::array<Cost, 9> costs{{{ck::kChoob, choobNeed},
	                                 {ck::kSang, sangNeed},
	                                 {ck::kPost, postNeed},
	                                 {ck::kPashm, pashmNeed},
	                                 {ck::kBarg, BargNeed},
	                                 {ck::kRoh, rohNeed},
	                                 {ck::kGolabi, golabiNeed},
	                                 {ck::kPinkFrut, pinkiNeed},
	                                 {ck::kCoin, coinNeed}}};
	if(!covered(s, costs))
		return;
	play(Seda);
	pay(s, costs);
	// A decoration's level only rises: the base bought after the upgrade keeps the upgrade.
	s.setInt(itemName, std::max(s.getInt(itemName), nextlvl ? 2 : 1));
	remove(Btns);
	show(tik);
	show(decor);
}

void BuildDecors::CheckDecor()
{
	show(decor, store().getInt(itemName) == 1);
}

void HomeCheck::describe(engine::Fields<HomeCheck> &fields)
{
	fields.add("Homes", &HomeCheck::Homes);
}

void HomeCheck::onCreate()
{
	engine::SaveStore &s = store();
	if(s.getString(wk::kBuild) == wk::kIsBuilding && s.getInt(ck::kDay) >= s.getInt(wk::kHomeDay)) {
		// Takes the highest order, so stages 3 and 4 ordered before the next load go straight to
		// 4.
		s.setInt(wk::kHome, s.getInt(wk::kNextHome));
		// Closes the order, so later loads leave kHome alone until a panel sets the marker again.
		s.setString(wk::kBuild, wk::kBuilded);
	}
	// A stage with no entry in Homes shows nothing. The objects of the other stages are not hidden
	// here.
	if(const engine::ObjectRef *home = engine::entryAt(Homes, s.getInt(wk::kHome)))
		show(*home);
}

void DecorCheck::describe(engine::Fields<DecorCheck> &fields)
{
	fields.add("decorsName", &DecorCheck::decorsName);
	fields.add("decors", &DecorCheck::decors);
	fields.add("koore", &DecorCheck::koore);
	fields.action("Check", &DecorCheck::Check);
}

void DecorCheck::onBegin()
{
	Check();
}

void DecorCheck::Check()
{
	const engine::SaveStore &s = store();
	// Names and objects are paired by index and the shorter list sets the limit: with 5 names and
	// 4 objects the fifth name is ignored.
	const std::size_t n = std::min(decorsName.size(), decors.size());
	for(std::size_t i = 0; i < n; ++i)
		if(s.getInt(decorsName[i]) == 1)
			show(decors[i]);
	// Must follow the loop, which may just have shown entry 0 for its own key; the upgrade then
	// hides it again. The test for an empty list guards the access to decors[0].
	if(koore && s.getInt(wk::kKooreTech2) == 1 && !decors.empty())
		show(decors[0], false);
}

} // namespace game
