/*
 * Runs the crafting menu: recipes paid for with materials, and the tabs, blueprints and pictures
 * around them. Tool and clothing recipes find their shared parts in onBegin, refresh the lock and
 * the counts on each tick, and treat a press in two stages: the first pays and records the item as
 * made, a later one equips it. The save store is the shared state, read again at each press, so
 * materials spent by one recipe count at once for the others. CraftSpinkler has its own lock and
 * payment code and no equip stage.
 */
#include "game/crafting/craft.h"

#include "engine/core/bounded.h"
#include "engine/physics/physics.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"
#include "engine/store/save_store.h"
#include "engine/ui/screen.h"
#include "game/crafting/keys.h"
#include "game/crafting/widgets.h"
#include "game/inventory/inventory.h"
#include "game/player/manage_tabr_mabar.h"
#include "game/player/player.h"

#include <algorithm>

namespace game {

namespace ck = crafting_keys;

namespace {

using namespace crafting_widgets;

// A selected tab.
const engine::Color kYellow{1, 235.0f / 255, 4.0f / 255, 1};

// Names of the scene's two crafting sound objects.
constexpr const char *kErrorSound = "error seda";
constexpr const char *kCraftSound = "craft seda";

// Gives null when the named object or its audio source is missing; play() then stays silent.
engine::AudioSource *soundOf(const engine::Scene &scene, const char *name)
{
	engine::GameObject *o = scene.findByName(name);
	return o ? o->get<engine::AudioSource>() : nullptr;
}

// The settings every recipe kind shares, bound on the concrete type.
template <class T>
void describeRecipe(engine::Fields<T> &fields)
{
	// &RecipeBase::lvlNeed is a pointer to a member of RecipeBase, while the fields are bound for
	// T. The casts convert it, which requires T to derive from RecipeBase.
	fields.add("lvlNeed", static_cast<int T::*>(&RecipeBase::lvlNeed));
	fields.add("axRo", static_cast<engine::ObjectRef T::*>(&RecipeBase::axRo));
	fields.add("Gerdi", static_cast<std::string T::*>(&RecipeBase::Gerdi));
	fields.add("things", static_cast<engine::ObjectRef T::*>(&RecipeBase::things));
	fields.add("Tik", static_cast<engine::ObjectRef T::*>(&RecipeBase::Tik));
	fields.state("Lvl", static_cast<int T::*>(&RecipeBase::Lvl));
	fields.state("Manager", static_cast<engine::Ref<ManageTabrMabar> T::*>(&RecipeBase::Manager));
	fields.state("errorSeda", static_cast<engine::Ref<engine::AudioSource> T::*>(&RecipeBase::errorSeda));
	fields.state("craftSeda", static_cast<engine::Ref<engine::AudioSource> T::*>(&RecipeBase::craftSeda));
	fields.namesSavedKeys();
}

} // namespace

// Having 3 of 5 gives the text "3 (5)". A recipe without a label for some material simply shows
// nothing for it.
void showCost(const engine::Ref<engine::Label> &ref, int count, int need)
{
	engine::Label *label = ref.get();
	if(!label)
		return;
	label->text = std::to_string(count) + " (" + std::to_string(need) + ")";
	label->color = coverColour(count, need);
}

void RecipeBase::findParts()
{
	ManageTabrMabar *display = nullptr;
	if(engine::GameObject *player = scene().findByTag("Player"))
		display = player->get<ManageTabrMabar>();
	// The player's own display is preferred; this search is the fallback for a player without one
	// and also finds inactive objects.
	if(!display)
		display = scene().findComponent<ManageTabrMabar>(true);
	Manager = engine::refTo<ManageTabrMabar>(display);
	errorSeda = engine::refTo<engine::AudioSource>(soundOf(scene(), kErrorSound));
	craftSeda = engine::refTo<engine::AudioSource>(soundOf(scene(), kCraftSound));
}

void RecipeBase::updateLock()
{
	// The test uses the level read on the previous tick, so a level gained now hides the lock one
	// tick later. With lvlNeed 5, the tick that first reads 5 only stores it and the next one
	// unlocks. The lock is never shown again from here.
	if(Lvl >= lvlNeed)
		engine::setActive(axRo, false);
	Lvl = store().getInt(ck::kLevel);
}

bool RecipeBase::locked() const
{
	// The picture itself is the lock state: lvlNeed is not consulted, and a recipe without a lock
	// picture is never locked. Because the whole hierarchy counts, a lock under a hidden parent
	// does not lock either.
	const engine::GameObject *lock = axRo.get();
	return lock && lock->activeInHierarchy();
}

// Pays all the costs or none.
bool RecipeBase::takeCosts(const std::vector<RecipeCost> &costs)
{
	engine::SaveStore &s = store();
	// The check finishes before anything is taken: needing 10 wood and 5 stone with 12 and 3 in
	// store returns false and leaves the 12 wood alone. Each key must appear once in the list,
	// since two entries of 6 would both pass against a stock of 10.
	for(const RecipeCost &c : costs)
		if(s.getInt(c.key) < c.need)
			return false;
	// Materials that are not needed are skipped, so their keys are not written.
	for(const RecipeCost &c : costs)
		if(c.need > 0)
			s.addInt(c.key, -c.need);
	return true;
}

void RecipeBase::showCosts(const std::vector<RecipeCost> &costs)
{
	const engine::SaveStore &s = store();
	for(const RecipeCost &c : costs)
		showCost(*c.label, s.getInt(c.key), c.need);
}

// May be called repeatedly with the same result, which ClothCraft relies on by calling it every
// tick. The things object is hidden even when there is no button or no picture.
void RecipeBase::showMade(engine::GameObject *button)
{
	if(button && !Gerdi.empty())
		if(engine::Image *image = button->get<engine::Image>())
			image->sprite = Gerdi;
	engine::setActive(things, false);
}

void RecipeBase::putTik(engine::GameObject *button)
{
	engine::GameObject *mark = Tik.get();
	// Without a button the mark stays where it was. Recipes that refer to the same mark share it,
	// so giving it to one button takes it from the last.
	if(!mark || !button)
		return;
	// Its rectangle is kept, so it sits on whichever button it is made a child of as it was drawn.
	mark->setParent(button);
	mark->setActive(true);
}

void RecipeBase::play(const engine::Ref<engine::AudioSource> &sound)
{
	if(engine::AudioSource *source = sound.get())
		source->play();
}

void RecipeBase::refreshDisplay()
{
	if(ManageTabrMabar *display = Manager.get())
		display->CheckTabarMabar();
}

void Crafting::describe(engine::Fields<Crafting> &fields)
{
	fields.add("Tabar", &Crafting::Tabar);
	fields.add("Kolang", &Crafting::Kolang);
	fields.add("Selah", &Crafting::Selah);
	fields.add("indexTabr", &Crafting::indexTabr);
	fields.add("choobNeed", &Crafting::choobNeed).atLeast(0);
	fields.add("sangNeed", &Crafting::sangNeed).atLeast(0);
	fields.add("postNeed", &Crafting::postNeed).atLeast(0);
	fields.add("AhnNeed", &Crafting::AhnNeed).atLeast(0);
	fields.add("TalaNeed", &Crafting::TalaNeed).atLeast(0);
	fields.add("AlmasNeed", &Crafting::AlmasNeed).atLeast(0);
	fields.add("IradNeed", &Crafting::IradNeed).atLeast(0);
	fields.add("choobtxt", &Crafting::choobtxt);
	fields.add("sngtxt", &Crafting::sngtxt);
	fields.add("posttxt", &Crafting::posttxt);
	fields.add("ahntxt", &Crafting::ahntxt);
	fields.add("talatxt", &Crafting::talatxt);
	fields.add("almstxt", &Crafting::almstxt);
	fields.add("IradTxt", &Crafting::IradTxt);
	fields.add("btn", &Crafting::btn);
	fields.state("curChob", &Crafting::curChob);
	fields.state("curSng", &Crafting::curSng);
	fields.state("curPost", &Crafting::curPost);
	fields.state("curAhn", &Crafting::curAhn);
	fields.state("curTala", &Crafting::curTala);
	fields.state("curAlms", &Crafting::curAlms);
	fields.state("curIrad", &Crafting::curIrad);
	describeRecipe(fields);
	fields.action("Craft", &Crafting::Craft);
	fields.action("checkToCraft", &Crafting::checkToCraft);
	fields.action("Cost", &Crafting::Cost);
}

std::vector<RecipeCost> Crafting::costs() const
{
	// Each entry holds the address of a label field of this recipe, so the list must not outlive
	// the recipe.
	return {{ck::kWood, choobNeed, &choobtxt},      {ck::kStone, sangNeed, &sngtxt},
	        {ck::kHide, postNeed, &posttxt},        {ck::kIronIngot, AhnNeed, &ahntxt},
	        {ck::kGoldIngot, TalaNeed, &talatxt},   {ck::kDiamond, AlmasNeed, &almstxt},
	        {ck::kIridiumIngot, IradNeed, &IradTxt}};
}

// More than one flag may be set. Each kind then has its own made record and is charged separately.
std::vector<const char *> Crafting::kinds() const
{
	std::vector<const char *> out;
	if(Tabar)
		out.push_back(ck::kAxe);
	if(Kolang)
		out.push_back(ck::kPickaxe);
	if(Selah)
		out.push_back(ck::kWeapon);
	return out;
}

void Crafting::onBegin()
{
	findParts();
	engine::SaveStore &s = store();
	for(const char *kind : kinds()) {
		// The record depends on the kind and on this object's name, so renaming the object in the
		// scene makes the recipe look for a different record.
		const std::string made = ck::madeKey(kind, object().name);
		const bool equipped = s.getInt(kind) == indexTabr;
		// A tier in hand that was never crafted here (a new farmer's tools) is owned all the same: it is
		// kept as made, so a later press equips it again instead of charging for it.
		if(equipped && s.getInt(made) == 0)
			s.setInt(made, 1);
		if(s.getInt(made) == 1)
			showMade(btn.get());
		if(equipped)
			putTik(btn.get());
	}
	// updateLock compares before it reads, so the first tick needs a level already in place.
	Lvl = s.getInt(ck::kLevel);
}

void Crafting::onTick()
{
	updateLock();
	const engine::SaveStore &s = store();
	// These copies serve the labels only. takeCosts reads the store itself, so a count that is a
	// tick old cannot affect a payment.
	curChob = s.getInt(ck::kWood);
	curSng = s.getInt(ck::kStone);
	curPost = s.getInt(ck::kHide);
	curAhn = s.getInt(ck::kIronIngot);
	curTala = s.getInt(ck::kGoldIngot);
	curAlms = s.getInt(ck::kDiamond);
	curIrad = s.getInt(ck::kIridiumIngot);
	CheckMaterial(choobtxt, curChob, choobNeed);
	CheckMaterial(sngtxt, curSng, sangNeed);
	CheckMaterial(posttxt, curPost, postNeed);
	CheckMaterial(ahntxt, curAhn, AhnNeed);
	CheckMaterial(talatxt, curTala, TalaNeed);
	CheckMaterial(almstxt, curAlms, AlmasNeed);
	CheckMaterial(IradTxt, curIrad, IradNeed);
}

void Crafting::CheckMaterial(const engine::Ref<engine::Label> &txt, int curMat, int matNeed)
{
	showCost(txt, curMat, matNeed);
}

void Crafting::Craft()
{
	if(locked())
		return;
	if(Tabar)
		checkToCraft(ck::kAxe);
	if(Kolang)
		checkToCraft(ck::kPickaxe);
	if(Selah)
		checkToCraft(ck::kWeapon);
	// Comes after all the kinds, so the display is refreshed once with the final choice.
	refreshDisplay();
}

// One press moves one stage. With made at 0 it tries to pay and sets 1; with made at 1 it stores
// indexTabr under esm, which equips the tier. The lock is tested in Craft(), not here, and the
// display is refreshed there too.
void Crafting::checkToCraft(const std::string &esm)
{
	engine::SaveStore &s = store();
	const std::string made = ck::madeKey(esm, object().name);
	if(s.getInt(made) == 0) {
		if(!takeCosts(costs())) {
			play(errorSeda);
			return;
		}
		// Written only after the payment succeeded; from here on a press equips instead of
		// charging.
		s.setInt(made, 1);
		play(craftSeda);
		showMade(btn.get());
		// Returning here keeps the press that makes the item from also equipping it.
		return;
	}
	if(s.getInt(made) == 1) {
		s.setInt(esm, indexTabr);
		putTik(btn.get());
	}
}

// Pays and shows the item as made, but writes no made record and equips nothing. When something is
// short it returns without the error sound.
void Crafting::Cost()
{
	// The costs as a whole: only ever taken when every one is covered.
	if(!takeCosts(costs()))
		return;
	play(craftSeda);
	showMade(btn.get());
}

void ClothCraft::describe(engine::Fields<ClothCraft> &fields)
{
	fields.add("Lebas", &ClothCraft::Lebas);
	fields.add("Kafsh", &ClothCraft::Kafsh);
	fields.add("index", &ClothCraft::index);
	fields.add("BargNeed", &ClothCraft::BargNeed).atLeast(0);
	fields.add("PashmNeed", &ClothCraft::PashmNeed).atLeast(0);
	fields.add("postNeed", &ClothCraft::postNeed).atLeast(0);
	fields.add("AhnNeed", &ClothCraft::AhnNeed).atLeast(0);
	fields.add("TalaNeed", &ClothCraft::TalaNeed).atLeast(0);
	fields.add("AlmasNeed", &ClothCraft::AlmasNeed).atLeast(0);
	fields.add("IradNeed", &ClothCraft::IradNeed).atLeast(0);
	fields.add("Bargtxt", &ClothCraft::Bargtxt);
	fields.add("Pashmtxt", &ClothCraft::Pashmtxt);
	fields.add("posttxt", &ClothCraft::posttxt);
	fields.add("ahntxt", &ClothCraft::ahntxt);
	fields.add("talatxt", &ClothCraft::talatxt);
	fields.add("almstxt", &ClothCraft::almstxt);
	fields.add("IradTxt", &ClothCraft::IradTxt);
	fields.add("btnSprite", &ClothCraft::btnSprite);
	describeRecipe(fields);
	fields.action("Craft", &ClothCraft::Craft);
}

std::vector<RecipeCost> ClothCraft::costs() const
{
	return {{ck::kLeaves, BargNeed, &Bargtxt},      {ck::kWool, PashmNeed, &Pashmtxt},
	        {ck::kHide, postNeed, &posttxt},        {ck::kIronIngot, AhnNeed, &ahntxt},
	        {ck::kGoldIngot, TalaNeed, &talatxt},   {ck::kDiamond, AlmasNeed, &almstxt},
	        {ck::kIridiumIngot, IradNeed, &IradTxt}};
}

// Unlike a tool recipe, this one has a single kind: clothes win if both flags are set. With
// neither it is null, which callers must test before building a key.
const char *ClothCraft::kind() const
{
	if(Lebas)
		return ck::kClothes;
	if(Kafsh)
		return ck::kShoes;
	return nullptr;
}

// The recipe refers to the button's image, so the button is the object that owns it. Null is
// accepted by putTik and showMade.
engine::GameObject *ClothCraft::button() const
{
	const engine::Image *image = btnSprite.get();
	return image ? &image->object() : nullptr;
}

void ClothCraft::onBegin()
{
	findParts();
	const engine::SaveStore &s = store();
	if((Lebas && s.getInt(ck::kClothes) == index) || (Kafsh && s.getInt(ck::kShoes) == index))
		putTik(button());
	Lvl = s.getInt(ck::kLevel);
}

void ClothCraft::onTick()
{
	updateLock();
	showCosts(costs());
	// Craft() only records the item as made; this check changes the button's look on a following
	// tick, and also restores it when the scene starts.
	if(const char *k = kind())
		if(store().getInt(ck::madeKey(k, object().name)) == 1)
			showMade(button());
}

void ClothCraft::Craft()
{
	const char *k = kind();
	if(k && !locked()) {
		engine::SaveStore &s = store();
		const std::string made = ck::madeKey(k, object().name);
		// First press pays, a later one equips, as for the tools: with made at 0 the index is not
		// stored even when the payment succeeds.
		if(s.getInt(made) == 0) {
			if(takeCosts(costs())) {
				play(craftSeda);
				s.setInt(made, 1);
			} else {
				play(errorSeda);
			}
		} else if(s.getInt(made) == 1) {
			s.setInt(k, index);
			putTik(button());
		}
	}
	// Reached on every press, including one on a locked recipe or one without a kind.
	refreshDisplay();
}

void CraftSpinkler::describe(engine::Fields<CraftSpinkler> &fields)
{
	fields.add("Esm", &CraftSpinkler::Esm).required();
	fields.add("AhnNeed", &CraftSpinkler::AhnNeed).atLeast(0);
	fields.add("TalaNeed", &CraftSpinkler::TalaNeed).atLeast(0);
	fields.add("rohNeed", &CraftSpinkler::rohNeed).atLeast(0);
	fields.add("coinNeed", &CraftSpinkler::coinNeed).atLeast(0);
	fields.add("AhnTxt", &CraftSpinkler::AhnTxt);
	fields.add("TalaTxt", &CraftSpinkler::TalaTxt);
	fields.add("rohTxt", &CraftSpinkler::rohTxt);
	fields.add("coinTxt", &CraftSpinkler::coinTxt);
	fields.add("lvlNeed", &CraftSpinkler::lvlNeed);
	fields.add("axRo", &CraftSpinkler::axRo);
	fields.add("Thing", &CraftSpinkler::Thing);
	fields.add("tik", &CraftSpinkler::tik);
	fields.add("Sda", &CraftSpinkler::Sda);
	fields.state("Ahn", &CraftSpinkler::Ahn);
	fields.state("Tala", &CraftSpinkler::Tala);
	fields.state("roh", &CraftSpinkler::roh);
	fields.state("coin", &CraftSpinkler::coin);
	fields.state("Lvl", &CraftSpinkler::Lvl);
	fields.action("Craft", &CraftSpinkler::Craft);
}

void CraftSpinkler::onBegin()
{
	// Esm is the save key that marks this item as made; Craft() sets it to 1.
	if(store().getInt(Esm) == 1) {
		engine::setActive(Thing, false);
		engine::setActive(tik, true);
	}
	Lvl = store().getInt(ck::kLevel);
}

void CraftSpinkler::onLateTick()
{
	// Uses the level from the last tick, then reads the new one, as RecipeBase::updateLock does.
	if(Lvl >= lvlNeed)
		engine::setActive(axRo, false);
	const engine::SaveStore &s = store();
	Lvl = s.getInt(ck::kLevel);
	Tala = s.getInt(ck::kGoldIngot);
	Ahn = s.getInt(ck::kIronIngot);
	roh = s.getInt(ck::kSouls);
	coin = s.getInt(ck::kCoins);
	showCost(AhnTxt, Ahn, AhnNeed);
	showCost(TalaTxt, Tala, TalaNeed);
	// Written here rather than by showCost because the text has no space: 3 of 5 shows as "3(5)".
	if(engine::Label *label = rohTxt.get()) {
		label->text = std::to_string(roh) + "(" + std::to_string(rohNeed) + ")";
		label->color = roh >= rohNeed ? kWhite : kRed;
	}
	// Only the price is shown, and the colour tells whether it is covered: a price of 500 with 300
	// coins is a red "500".
	if(engine::Label *label = coinTxt.get()) {
		label->text = std::to_string(coinNeed);
		label->color = coin >= coinNeed ? kWhite : kRed;
	}
}

void CraftSpinkler::Craft()
{
	engine::SaveStore &s = store();
	// Made once: a button still reachable (by keys, or a panel shown again) makes nothing more.
	if(s.getInt(Esm) == 1)
		return;
	const engine::GameObject *lock = axRo.get();
	if(lock && lock->activeInHierarchy())
		return;
	const std::pair<const char *, int> costs[] = {
	    {ck::kIronIngot, AhnNeed}, {ck::kGoldIngot, TalaNeed}, {ck::kSouls, rohNeed}, {ck::kCoins, coinNeed}};
	// All four are checked before the first is taken, so a shortage leaves the store unchanged.
	// The press then ends without a sound.
	for(const auto &[key, need] : costs)
		if(s.getInt(key) < need)
			return;
	if(engine::AudioSource *sound = Sda.get())
		sound->play();
	for(const auto &[key, need] : costs)
		if(need > 0)
			s.addInt(key, -need);
	// Makes the test at the top refuse further presses, and lets onBegin show the finished look
	// next time.
	s.setInt(Esm, 1);
	engine::setActive(Thing, false);
	engine::setActive(tik, true);
}

void OpenCraft::describe(engine::Fields<OpenCraft> &fields)
{
	fields.add("CraftMenu", &OpenCraft::CraftMenu).required();
	fields.add("invis", &OpenCraft::invis);
	fields.add("stop", &OpenCraft::stop);
	fields.add("shop", &OpenCraft::shop);
	fields.add("invn", &OpenCraft::invn);
	fields.state("plyr", &OpenCraft::plyr);
	fields.state("open", &OpenCraft::open);
	fields.action("OpenAndClose", &OpenCraft::OpenAndClose);
}

void OpenCraft::onBegin()
{
	if(engine::GameObject *player = scene().findByTag("Player"))
		plyr = engine::refTo<Player>(player->get<Player>());
}

void OpenCraft::OpenAndClose(bool boolian)
{
	engine::GameObject *menu = CraftMenu.get();
	if(menu && stop) {
		// The screen stack counts the pausing screens, so the game goes on only when the last one closes.
		engine::Screen *screen = menu->get<engine::Screen>();
		// Added only when the menu has none, so later calls reuse the same screen.
		if(!screen)
			screen = menu->add<engine::Screen>();
		screen->pauses = true;
	}
	// Comes after the pause setting, so the screen already has it when the menu becomes active.
	engine::setActive(CraftMenu, boolian);
	open = boolian;
	// The player's capsule colliders are off while the menu is open. Closing turns all of them on,
	// including one that was disabled for another reason beforehand.
	if(invis)
		if(engine::GameObject *player = scene().findByTag("Player"))
			for(engine::CapsuleCollider *capsule : player->getAll<engine::CapsuleCollider>())
				capsule->setEnabled(!boolian);
	// The slots are checked on closing as well as on opening.
	if(shop)
		if(InventorySlots *slots = invn.get())
			slots->CheckItems();
}

void changecraft::describe(engine::Fields<changecraft> &fields)
{
	fields.add("OpenChz", &changecraft::OpenChz);
	fields.add("CloseChz", &changecraft::CloseChz);
	fields.add("invetory", &changecraft::invetory);
	fields.add("ChangeColor", &changecraft::ChangeColor);
	fields.add("Btns", &changecraft::Btns);
	fields.state("btn", &changecraft::btn);
	fields.state("sel", &changecraft::sel);
	fields.state("foodChz", &changecraft::foodChz);
	fields.action("Changes", &changecraft::Changes);
}

void changecraft::onBegin()
{
	btn = engine::refTo<engine::Image>(get<engine::Image>());
	// Other tabs leave sel and foodChz unset; Changes() uses them only under the same flag.
	if(!invetory)
		return;
	sel = engine::refTo<selectItems>(scene().findComponent<selectItems>(true));
	foodChz = engine::refTo<CheckFoodChiz>(scene().findComponent<CheckFoodChiz>(true));
	if(CheckFoodChiz *food = foodChz.get())
		food->CheckFood();
}

void changecraft::Changes()
{
	engine::setActive(OpenChz, true);
	// Runs after OpenChz is shown, so a page that is also listed in CloseChz ends up hidden.
	for(const engine::ObjectRef &page : CloseChz)
		engine::setActive(page, false);
	if(invetory) {
		if(CheckFoodChiz *food = foodChz.get())
			food->CheckFood();
		if(selectItems *slot = sel.get())
			slot->Reset();
	}
	if(ChangeColor) {
		if(engine::Image *own = btn.get())
			own->color = kYellow;
		// Btns is meant for the other tabs: whitening comes last, so this tab's own image in the
		// list would lose its yellow.
		for(const auto &ref : Btns)
			if(engine::Image *other = ref.get())
				other->color = kWhite;
	}
}

void CheckBluePrint::describe(engine::Fields<CheckBluePrint> &fields)
{
	fields.add("Esms", &CheckBluePrint::Esms);
	fields.add("Items", &CheckBluePrint::Items);
	fields.add("BpItms", &CheckBluePrint::BpItms);
}

void CheckBluePrint::onLateTick()
{
	const engine::SaveStore &s = store();
	// The three lists are matched by index and the shortest one sets the limit: 5 names, 4 items
	// and 5 blueprints handle the first 4 and leave the rest untouched.
	const std::size_t n = std::min({Esms.size(), Items.size(), BpItms.size()});
	for(std::size_t i = 0; i < n; ++i) {
		// Any count above 0 means owned, and exactly one of the pair is active: the item when
		// owned, the blueprint when not.
		const bool owned = s.getInt(Esms[i]) > 0;
		engine::setActive(Items[i], owned);
		engine::setActive(BpItms[i], !owned);
	}
}

void displayWeapon::describe(engine::Fields<displayWeapon> &fields)
{
	fields.add("esm", &displayWeapon::esm).required();
	fields.add("sprites", &displayWeapon::sprites);
	fields.state("num", &displayWeapon::num);
}

void displayWeapon::onBegin()
{
	// Read once at the start; a tier equipped later does not change this picture until the
	// component begins again.
	num = store().getInt(esm);
	// A saved tier without a picture leaves the picture as it is.
	const std::string *picture = engine::entryAt(sprites, num);
	if(!picture)
		return;
	// A UI image takes precedence; the world sprite is used only when the object has no image.
	if(engine::Image *image = get<engine::Image>())
		image->sprite = *picture;
	else if(engine::Sprite *sprite = get<engine::Sprite>())
		sprite->sprite = *picture;
}

} // namespace game
