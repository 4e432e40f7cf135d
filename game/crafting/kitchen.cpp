/*
 * Turns saved item counts into other saved counts, experience or one-time purchases, cooks items
 * on timed stoves and a grill, and shows stock and player meters as text. The save store is the
 * shared state: late ticks read counts back from it for display, while button actions check the
 * cost first and only then subtract and pay out. For the stoves, a selector takes the raw item,
 * puts its number and picture on the stove and starts the stove's timed routine. The stove's two
 * flags then decide whether a press opens the menu, does nothing or releases the finished item.
 * That item is a scene object held on the pan, not a saved count.
 */
#include "game/crafting/kitchen.h"

#include "engine/core/bounded.h"
#include "engine/core/number_text.h"
#include "engine/core/rng.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene.h"
#include "engine/store/save_store.h"
#include "game/core/experience.h"
#include "game/core/vitals.h"
#include "game/crafting/keys.h"
#include "game/crafting/widgets.h"
#include "game/inventory/pick_up.h"
#include "game/player/player_health_stafs.h"

#include <algorithm>
#include <climits>

namespace game {

namespace ck = crafting_keys;

namespace {

using namespace crafting_widgets;

const engine::Color kGreen{0, 1, 0, 1};

// Writes both the text and the colour, for labels that show the held count beside the need.
// colourNeed below changes only the colour, for labels whose text is a fixed need written once in
// onBegin.
void showStock(const engine::Ref<engine::Label> &ref, int count, int need)
{
	if(engine::Label *label = ref.get()) {
		label->text = stockText(count, need);
		label->color = coverColour(count, need);
	}
}

void colourNeed(const engine::Ref<engine::Label> &ref, int count, int need)
{
	if(engine::Label *label = ref.get())
		label->color = coverColour(count, need);
}

// The pitch is drawn from the owner's own random generator, between low and high. A missing sound
// source is simply skipped, so sound is optional for the callers, and no random number is drawn
// then.
void playAtRandomPitch(engine::Component &owner, const engine::Ref<engine::AudioSource> &sound, float low,
                       float high)
{
	if(engine::AudioSource *source = sound.get())
		source->playOneShot("", owner.rng().range(low, high));
}

void giveExperience(engine::Component &owner, int amount)
{
	addExperience(owner.scene(), amount);
}

// Whether every key's count covers its amount now; a list shorter than the other is read only as far as
// both go.
bool covers(const engine::SaveStore &s, const std::vector<std::string> &keysList,
            const std::vector<int> &amounts)
{
	// Holding exactly the needed amount is enough. Two empty lists give true, so a caller that
	// must not hand out a product for nothing has to test for an empty list itself, as
	// PastilSaz::Asiab does.
	const std::size_t n = std::min(keysList.size(), amounts.size());
	for(std::size_t i = 0; i < n; ++i)
		if(s.getInt(keysList[i]) < amounts[i])
			return false;
	return true;
}

// Subtracts the amounts without checking them, so covers must have returned true for the same two
// lists just before. Both functions stop at the shorter list and so look at the same entries.
void takeAll(engine::SaveStore &s, const std::vector<std::string> &keysList, const std::vector<int> &amounts)
{
	const std::size_t n = std::min(keysList.size(), amounts.size());
	// Amounts of zero or less are passed over, so an entry never adds to the stock it names.
	for(std::size_t i = 0; i < n; ++i)
		if(amounts[i] > 0)
			s.addInt(keysList[i], -amounts[i]);
}

// A cooked pick-up copied onto a pan, held there (no flight, no collider) until it is released.
engine::GameObject *cookedOn(engine::Scene &scene, const std::vector<engine::TemplateRef> &cooked, int number,
                             const engine::Sprite *pan, float rotation, bool panScale)
{
	const engine::TemplateRef *tmpl = engine::entryAt(cooked, number);
	// No template for this number, an unset template or no pan all give null. The callers store
	// that as an empty reference, and release later does nothing with it.
	if(!tmpl || !*tmpl || !pan)
		return nullptr;
	engine::GameObject *item = scene.instantiate(*tmpl, pan->object().worldPosition(), rotation);
	// The pan's world scale replaces the item's own local scale, so the item is sized like the pan
	// it lies on.
	if(item && panScale)
		item->localScale = pan->object().worldScale();
	return item;
}

// Lets a cooked item go: it flies to the player and can be picked up.
void release(engine::ObjectRef &ref)
{
	engine::GameObject *item = ref.get();
	// The caller's reference is cleared before anything else, so the stove forgets the item even
	// if it is already gone, and a second release of the same slot has no effect.
	ref = {};
	if(!item)
		return;
	// ItemMove and the colliders are switched on together here: until this point the item neither
	// flies nor can be touched while it waits on the pan.
	if(ItemMove *move = item->get<ItemMove>())
		move->setEnabled(true);
	for(engine::Collider *collider : item->getAll<engine::Collider>())
		collider->setEnabled(true);
}

// Leaves the pan's current picture as it is when the list has no entry for the number. The stoves
// use entry 0 for the pan once cooking is over, and the selectors use their own num while it
// cooks.
void showPicture(engine::Sprite *pan, const std::vector<std::string> &pictures, int number)
{
	if(!pan)
		return;
	if(const std::string *picture = engine::entryAt(pictures, number))
		pan->sprite = *picture;
}

} // namespace

// The held count comes first and the need follows in brackets: 3 held of 5 needed gives "3 (5)".
std::string stockText(int count, int need)
{
	return std::to_string(count) + " (" + std::to_string(need) + ")";
}

// Replaces the text "-0" with "0", so a meter never shows a minus sign in front of zero. Other
// texts pass through unchanged.
std::string fridgeNumber(float value)
{
	std::string text = engine::fixedNumberText(value);
	return text == "-0" ? "0" : text;
}

// Binds the members to names in three groups: add for settings, state for values the code fills in
// while running, and action for methods that can be called by name. The needed amounts are held at
// 0 or more, which the check and take helpers rely on. The other describe methods here follow the
// same pattern.
void Ashpazii::describe(engine::Fields<Ashpazii> &fields)
{
	fields.add("EsmeQaza", &Ashpazii::EsmeQaza).required();
	fields.add("material", &Ashpazii::material);
	fields.add("tedad", &Ashpazii::tedad).atLeast(0);
	fields.add("txtAdad", &Ashpazii::txtAdad);
	fields.add("TedadInTxt", &Ashpazii::TedadInTxt);
	fields.add("Seda", &Ashpazii::Seda);
	fields.state("TedadInn", &Ashpazii::TedadInn);
	fields.state("Napaz", &Ashpazii::Napaz);
	fields.action("Pokhtan", &Ashpazii::Pokhtan);
}

// The needs are written once, since they are settings. The product count is read here and
// afterwards changes only in Pokhtan, so the late tick has just the colours to keep current.
void Ashpazii::onBegin()
{
	TedadInn = store().getInt(EsmeQaza);
	setText(TedadInTxt, "x" + std::to_string(TedadInn));
	for(std::size_t i = 0; i < txtAdad.size() && i < tedad.size(); ++i)
		setText(txtAdad[i], std::to_string(tedad[i]));
}

void Ashpazii::onLateTick()
{
	const engine::SaveStore &s = store();
	for(std::size_t i = 0; i < txtAdad.size() && i < tedad.size() && i < material.size(); ++i)
		colourNeed(txtAdad[i], s.getInt(material[i]), tedad[i]);
}

// One press makes one item, or none at all: with needs of 2 and 3 and stocks of 5 and 2, the
// second material falls short, Napaz is set and nothing is taken.
void Ashpazii::Pokhtan()
{
	engine::SaveStore &s = store();
	if(!covers(s, material, tedad)) {
		Napaz = true;
		return;
	}
	Napaz = false;
	takeAll(s, material, tedad);
	// addInt returns the new total, which is kept for the label written below. The achievement
	// counter has its own key, the item key plus " Achiv", so spending the item later does not
	// lower it.
	TedadInn = s.addInt(EsmeQaza, 1);
	s.addInt(ck::achievementKey(EsmeQaza), 1);
	giveExperience(*this, kKitchenXp);
	setText(TedadInTxt, "x" + std::to_string(TedadInn));
	playAtRandomPitch(*this, Seda, 0.9f, 1.1f);
}

void AsiabKon::describe(engine::Fields<AsiabKon> &fields)
{
	fields.add("EsmMat", &AsiabKon::EsmMat).required();
	fields.add("tedadNeed", &AsiabKon::tedadNeed).atLeast(0);
	fields.add("EsmArd", &AsiabKon::EsmArd).required();
	fields.add("chnta", &AsiabKon::chnta);
	fields.add("chntaBde", &AsiabKon::chntaBde);
	fields.add("txt", &AsiabKon::txt);
	fields.add("ardtedd", &AsiabKon::ardtedd);
	fields.state("tedad", &AsiabKon::tedad);
	fields.state("Seda", &AsiabKon::Seda);
	fields.action("Asiab", &AsiabKon::Asiab);
}

void AsiabKon::onBegin()
{
	Seda = engine::refTo<engine::AudioSource>(get<engine::AudioSource>());
}

// Rereads both counts on each late tick, so the labels also follow changes made to the stock
// elsewhere.
void AsiabKon::onLateTick()
{
	tedad = store().getInt(EsmMat);
	showStock(txt, tedad, tedadNeed);
	setText(ardtedd, "x" + std::to_string(store().getInt(EsmArd)));
}

// Spends tedadNeed of the input for one batch: with 7 held and a need of 3, a press leaves 4, a
// second leaves 1 and a third does nothing.
void AsiabKon::Asiab()
{
	engine::SaveStore &s = store();
	if(s.getInt(EsmMat) < tedadNeed)
		return;
	s.addInt(EsmMat, -tedadNeed);
	playAtRandomPitch(*this, Seda, 0.9f, 1.1f);
	// With chnta set, the batch yields chntaBde items and leaves the achievement counter alone;
	// otherwise it yields one item and counts one towards the achievement.
	if(chnta) {
		s.addInt(EsmArd, chntaBde);
	} else {
		s.addInt(EsmArd, 1);
		s.addInt(ck::achievementKey(EsmArd), 1);
	}
	giveExperience(*this, kKitchenXp);
	// Read back after the spending, so tedad is right at once and not only from the next late
	// tick.
	tedad = s.getInt(EsmMat);
}

void PastilSaz::describe(engine::Fields<PastilSaz> &fields)
{
	fields.add("EsmMat", &PastilSaz::EsmMat);
	fields.add("tedadNeed", &PastilSaz::tedadNeed).atLeast(0);
	fields.add("EsmMahsol", &PastilSaz::EsmMahsol).required();
	fields.add("txt", &PastilSaz::txt);
	fields.add("TxtMahsol", &PastilSaz::TxtMahsol);
	fields.state("tedad", &PastilSaz::tedad);
	fields.state("Seda", &PastilSaz::Seda);
	fields.action("Asiab", &PastilSaz::Asiab);
}

void PastilSaz::onBegin()
{
	Seda = engine::refTo<engine::AudioSource>(get<engine::AudioSource>());
}

void PastilSaz::onLateTick()
{
	const engine::SaveStore &s = store();
	// Keeps one count per input. An input without a label or a need still gets its count but is
	// not shown.
	tedad.resize(EsmMat.size());
	for(std::size_t i = 0; i < EsmMat.size(); ++i) {
		tedad[i] = s.getInt(EsmMat[i]);
		if(i < txt.size() && i < tedadNeed.size())
			showStock(txt[i], tedad[i], tedadNeed[i]);
	}
	setText(TxtMahsol, "x" + std::to_string(s.getInt(EsmMahsol)));
}

// Every input is checked before any is taken, however many there are.
void PastilSaz::Asiab()
{
	engine::SaveStore &s = store();
	// The empty test comes first because covers accepts empty lists, which would make the product
	// free.
	if(EsmMat.empty() || !covers(s, EsmMat, tedadNeed))
		return;
	takeAll(s, EsmMat, tedadNeed);
	playAtRandomPitch(*this, Seda, 0.9f, 1.1f);
	s.addInt(EsmMahsol, 1);
	s.addInt(ck::achievementKey(EsmMahsol), 1);
	giveExperience(*this, kKitchenXp);
}

void XpSaz::describe(engine::Fields<XpSaz> &fields)
{
	fields.add("EsmMat", &XpSaz::EsmMat).required();
	fields.add("tedadNeed", &XpSaz::tedadNeed).atLeast(0);
	fields.add("xp", &XpSaz::xp);
	fields.add("txt", &XpSaz::txt);
	fields.add("ardtedd", &XpSaz::ardtedd);
	fields.state("tedad", &XpSaz::tedad);
	fields.state("XpNeed", &XpSaz::XpNeed);
	fields.state("index", &XpSaz::index);
	fields.state("Seda", &XpSaz::Seda);
	fields.action("Asiab", &XpSaz::Asiab);
	fields.action("checkTxt", &XpSaz::checkTxt);
}

void XpSaz::onBegin()
{
	Seda = engine::refTo<engine::AudioSource>(get<engine::AudioSource>());
	checkTxt();
}

// Updates the count alone. The labels are rewritten by checkTxt, which runs at the start, after
// each successful Asiab and whenever it is called as an action.
void XpSaz::onLateTick()
{
	tedad = store().getInt(EsmMat);
}

void XpSaz::checkTxt()
{
	const engine::SaveStore &s = store();
	tedad = s.getInt(EsmMat);
	showStock(txt, tedad, tedadNeed);
	// The next-level figure is level * 215 + 50: 50 at level 0 and 910 at level 4. The product is
	// worked out in long long and then clamped, because a very large saved level would overflow an
	// int.
	const long long need = static_cast<long long>(savedLevel(s)) * 215 + 50;
	XpNeed = static_cast<int>(std::clamp<long long>(need, INT_MIN, INT_MAX));
	setText(ardtedd, std::to_string(s.getInt(ck::kXp)) + " / " + std::to_string(XpNeed));
}

void XpSaz::Asiab()
{
	engine::SaveStore &s = store();
	if(s.getInt(EsmMat) < tedadNeed)
		return;
	s.addInt(EsmMat, -tedadNeed);
	playAtRandomPitch(*this, Seda, 0.9f, 1.1f);
	giveExperience(*this, xp);
	// Counts the successful conversions; a press refused for lack of material returns before this.
	// checkTxt runs last, so the labels are built from the store after the material and the
	// experience have changed.
	++index;
	checkTxt();
}

void TechSell::describe(engine::Fields<TechSell> &fields)
{
	fields.add("material", &TechSell::material);
	fields.add("tedadNiaz", &TechSell::tedadNiaz).atLeast(0);
	fields.add("txtAdad", &TechSell::txtAdad);
	fields.add("esmkhone", &TechSell::esmkhone);
	fields.add("Addkhone", &TechSell::Addkhone);
	fields.add("LevelNeed", &TechSell::LevelNeed);
	fields.add("Axkhone", &TechSell::Axkhone);
	fields.add("BtnoTxt", &TechSell::BtnoTxt);
	fields.add("tik", &TechSell::tik);
	fields.add("Seda", &TechSell::Seda);
	fields.state("EsmDasga", &TechSell::EsmDasga);
	fields.state("Nakhar", &TechSell::Nakhar);
	fields.action("Kharid", &TechSell::Kharid);
	fields.namesSavedKeys();
}

void TechSell::onBegin()
{
	const engine::SaveStore &s = store();
	// The object's own name is the saved key of the purchase. Renaming the object makes an owned
	// offer look unbought, and two offers with the same name share one purchase.
	EsmDasga = object().name;
	// The lock picture goes away only when both conditions hold: the saved count under esmkhone
	// has reached Addkhone and the level has reached LevelNeed. Kharid later reads the lock from
	// this picture, so hiding it is what opens the offer.
	if(s.getInt(esmkhone) >= Addkhone && s.getInt(ck::kLevel) >= LevelNeed)
		engine::setActive(Axkhone, false);
	for(std::size_t i = 0; i < txtAdad.size() && i < tedadNiaz.size(); ++i)
		setText(txtAdad[i], std::to_string(tedadNiaz[i]));
	// An offer bought in an earlier session starts with its button hidden and its tick shown, the
	// same end state that Kharid leaves.
	if(s.getInt(EsmDasga) > 0) {
		engine::setActive(BtnoTxt, false);
		engine::setActive(tik, true);
	}
}

void TechSell::onLateTick()
{
	const engine::SaveStore &s = store();
	for(std::size_t i = 0; i < txtAdad.size() && i < tedadNiaz.size() && i < material.size(); ++i)
		colourNeed(txtAdad[i], s.getInt(material[i]), tedadNiaz[i]);
}

void TechSell::Kharid()
{
	engine::SaveStore &s = store();
	// Bought once; a locked offer sells nothing, however its button is reached.
	if(s.getInt(EsmDasga) > 0)
		return;
	// The picture's visibility is the lock itself. activeInHierarchy also takes the parents into
	// account, so a lock picture under a hidden parent does not count as shown.
	if(const engine::GameObject *lock = Axkhone.get(); lock && lock->activeInHierarchy())
		return;
	if(!covers(s, material, tedadNiaz)) {
		Nakhar = true;
		return;
	}
	Nakhar = false;
	takeAll(s, material, tedadNiaz);
	// The flag is set to 1 rather than added to, since the offer is either owned or not. The test
	// at the top of the method then turns away any later press.
	s.setInt(EsmDasga, 1);
	giveExperience(*this, kKitchenXp);
	playAtRandomPitch(*this, Seda, 0.9f, 1.1f);
	engine::setActive(BtnoTxt, false);
	engine::setActive(tik, true);
}

void Cooking::describe(engine::Fields<Cooking> &fields)
{
	fields.add("GoshtSprite", &Cooking::GoshtSprite).required();
	fields.add("GoshtSprite2", &Cooking::GoshtSprite2);
	fields.add("GoshtHa", &Cooking::GoshtHa);
	fields.add("Qazaha", &Cooking::Qazaha);
	fields.add("Screen", &Cooking::Screen);
	fields.add("Btn", &Cooking::Btn);
	fields.add("coocTime", &Cooking::coocTime).atLeast(0);
	fields.add("Shomine", &Cooking::Shomine);
	fields.state("adad", &Cooking::adad);
	fields.state("Cookingg", &Cooking::Cookingg);
	fields.state("Pokht", &Cooking::Pokht);
	fields.state("pokhteItem", &Cooking::pokhteItem);
	fields.action("OpenAndGet", &Cooking::OpenAndGet);
	fields.action("StartCor", &Cooking::StartCor);
}

// The two flags give three states. With neither set the stove is idle and a press opens the menu;
// with only Cookingg set a press does nothing; with Pokht set a press releases the item and clears
// both flags, which makes the stove idle again.
void Cooking::OpenAndGet()
{
	if(Pokht) {
		Pokht = false;
		Cookingg = false;
		release(pokhteItem);
		return;
	}
	if(!Cookingg)
		engine::setActive(Screen, true);
}

void Cooking::StartCor()
{
	routines().start("CookTime", CookTime());
}

// Expects adad and the pan picture to be set already, as SelectCook::Select does before starting
// it. The button is hidden for the wait of coocTime seconds and comes back when there is something
// to collect.
engine::Routine Cooking::CookTime()
{
	Cookingg = true;
	engine::setActive(Btn, false);
	engine::setActive(Screen, false);
	co_await engine::WaitSeconds{static_cast<double>(coocTime)};
	engine::setActive(Btn, true);
	Pokht = true;
	// The second pan is used only for item number kSecondPanItem and only if that pan is present;
	// otherwise the first pan serves. Select makes the same choice, and the two must agree, or the
	// raw picture and the cooked item would land on different pans.
	const bool second = adad == kSecondPanItem && GoshtSprite2.get();
	engine::Sprite *pan = second ? GoshtSprite2.get() : GoshtSprite.get();
	// Only the second pan passes its own rotation on to the item; on the first pan the item is
	// placed with rotation 0.
	const float rotation = second && pan ? pan->object().worldRotation() : 0;
	pokhteItem = engine::refTo(cookedOn(scene(), Qazaha, adad, pan, rotation, Shomine));
	// Runs after the item is placed, so the raw picture gives way to entry 0 in the same step in
	// which the cooked item appears.
	showPicture(pan, GoshtHa, 0);
}

void SelectCook::describe(engine::Fields<SelectCook> &fields)
{
	fields.add("ItemName", &SelectCook::ItemName).required();
	fields.add("num", &SelectCook::num);
	fields.add("CookCode", &SelectCook::CookCode).required();
	fields.add("txt", &SelectCook::txt);
	fields.state("tedad", &SelectCook::tedad);
	fields.action("Select", &SelectCook::Select);
}

void SelectCook::onLateTick()
{
	tedad = store().getInt(ItemName);
	setText(txt, std::to_string(tedad));
}

// Takes one raw item from the store, shows it on the pan and hands its number to the stove. The
// number is stored before StartCor because the routine needs it to pick the pan and the cooked
// template.
void SelectCook::Select()
{
	Cooking *stove = CookCode.get();
	engine::SaveStore &s = store();
	// A stove already busy takes nothing: the raw item would be lost.
	if(!stove || stove->Cookingg || stove->Pokht || s.getInt(ItemName) <= 0)
		return;
	tedad = s.addInt(ItemName, -1);
	const bool second = num == Cooking::kSecondPanItem && stove->GoshtSprite2.get();
	showPicture(second ? stove->GoshtSprite2.get() : stove->GoshtSprite.get(), stove->GoshtHa, num);
	stove->adad = num;
	stove->StartCor();
}

void CookingTech::describe(engine::Fields<CookingTech> &fields)
{
	fields.add("GoshtSprite", &CookingTech::GoshtSprite).required();
	fields.add("GoshtSprite2", &CookingTech::GoshtSprite2);
	fields.add("GoshtSprite3", &CookingTech::GoshtSprite3);
	fields.add("GoshtHa", &CookingTech::GoshtHa);
	fields.add("Qazaha", &CookingTech::Qazaha);
	fields.add("Screen", &CookingTech::Screen);
	fields.add("Btn", &CookingTech::Btn);
	fields.add("coocTime", &CookingTech::coocTime).atLeast(0);
	fields.add("Shomine", &CookingTech::Shomine);
	fields.add("Seta", &CookingTech::Seta);
	fields.add("Dota", &CookingTech::Dota);
	fields.add("Tik", &CookingTech::Tik);
	fields.add("Gaz", &CookingTech::Gaz);
	fields.add("Narnji", &CookingTech::Narnji);
	fields.add("Tosi", &CookingTech::Tosi);
	fields.add("Smoke", &CookingTech::Smoke);
	fields.add("Seda", &CookingTech::Seda);
	fields.state("adad", &CookingTech::adad);
	fields.state("Cookingg", &CookingTech::Cookingg);
	fields.state("Pokht", &CookingTech::Pokht);
	fields.state("pokhteItem", &CookingTech::pokhteItem);
	fields.state("pokhteItem2", &CookingTech::pokhteItem2);
	fields.state("pokhteItem3", &CookingTech::pokhteItem3);
	fields.action("OpenAndGet", &CookingTech::OpenAndGet);
	fields.action("StartCor", &CookingTech::StartCor);
	fields.action("Yk", &CookingTech::Yk);
	fields.action("Do", &CookingTech::Do);
	fields.action("Se", &CookingTech::Se);
}

// Seta is tested first, so it wins if both flags are set. The three option methods below set the
// two flags as a pair, which leaves at most one of them on.
int CookingTech::pans() const
{
	return Seta ? 3 : Dota ? 2 : 1;
}

// Returns three entries at all times, with null for a missing pan, so that an index means the same
// pan here as in the list of item slots in CookTime.
std::vector<engine::Sprite *> CookingTech::panSprites() const
{
	return {GoshtSprite.get(), GoshtSprite2.get(), GoshtSprite3.get()};
}

// The option is looked up by its scene path on each call. If either the mark or the option is not
// found, the mark stays where it is, though the caller has already changed the pan count.
void CookingTech::moveTik(const std::string &pos)
{
	engine::GameObject *mark = Tik.get();
	engine::GameObject *option = scene().findPath(pos);
	if(mark && option)
		engine::ui::moveOnto(*mark, *option);
}

void CookingTech::Yk(const std::string &pos)
{
	Seta = false;
	Dota = false;
	moveTik(pos);
}

void CookingTech::Do(const std::string &pos)
{
	Seta = false;
	Dota = true;
	moveTik(pos);
}

void CookingTech::Se(const std::string &pos)
{
	Seta = true;
	Dota = false;
	moveTik(pos);
}

void CookingTech::OpenAndGet()
{
	if(Pokht) {
		Pokht = false;
		Cookingg = false;
		// Every item the cooking made is let go, even if the pan count was changed meanwhile.
		release(pokhteItem);
		release(pokhteItem2);
		release(pokhteItem3);
		return;
	}
	if(!Cookingg)
		engine::setActive(Screen, true);
}

void CookingTech::StartCor()
{
	// The pan count is fixed when cooking starts. If three items were taken and the player
	// switches to one pan during the wait, three cooked items still come out.
	pansCooking_ = pans();
	routines().start("CookTime", CookTime());
}

engine::Routine CookingTech::CookTime()
{
	Cookingg = true;
	engine::setActive(Btn, false);
	engine::setActive(Screen, false);
	if(engine::Sprite *flame = Gaz.get())
		flame->color = Narnji;
	if(engine::ParticleEmitter *smoke = Smoke.get())
		smoke->play();
	playAtRandomPitch(*this, Seda, 0.7f, 1.0f);
	co_await engine::WaitSeconds{static_cast<double>(coocTime)};
	if(engine::Sprite *flame = Gaz.get())
		flame->color = Tosi;
	if(engine::ParticleEmitter *smoke = Smoke.get())
		smoke->stop();
	engine::setActive(Btn, true);
	Pokht = true;
	const std::vector<engine::Sprite *> pan = panSprites();
	// The first pan's rotation is used for all the items, unlike the position, which comes from
	// each item's own pan.
	const float rotation = pan[0] ? pan[0]->object().worldRotation() : 0;
	engine::ObjectRef *items[] = {&pokhteItem, &pokhteItem2, &pokhteItem3};
	// Fills only the slots of the pans in use. A missing pan leaves its slot empty, since both
	// helpers accept a null pan.
	for(int i = 0; i < pansCooking_ && i < 3; ++i) {
		*items[i] = engine::refTo(cookedOn(scene(), Qazaha, adad, pan[i], rotation, Shomine));
		showPicture(pan[i], GoshtHa, 0);
	}
}

void SelectCookTech::describe(engine::Fields<SelectCookTech> &fields)
{
	fields.add("ItemName", &SelectCookTech::ItemName).required();
	fields.add("num", &SelectCookTech::num);
	fields.add("CookCode", &SelectCookTech::CookCode).required();
	fields.add("txt", &SelectCookTech::txt);
	fields.state("tedad", &SelectCookTech::tedad);
	fields.action("Select", &SelectCookTech::Select);
}

void SelectCookTech::onLateTick()
{
	tedad = store().getInt(ItemName);
	setText(txt, std::to_string(tedad));
}

void SelectCookTech::Select()
{
	CookingTech *stove = CookCode.get();
	engine::SaveStore &s = store();
	if(!stove || stove->Cookingg || stove->Pokht)
		return;
	// The stove must be able to fill its chosen pans: with three pans set and 2 items held,
	// nothing is taken and nothing starts. The single count read here drives the test, the
	// subtraction and the pictures, so they cannot disagree.
	const int n = stove->pans();
	if(s.getInt(ItemName) < n)
		return;
	tedad = s.addInt(ItemName, -n);
	engine::Sprite *pans[] = {stove->GoshtSprite.get(), stove->GoshtSprite2.get(), stove->GoshtSprite3.get()};
	for(int i = 0; i < n; ++i)
		showPicture(pans[i], stove->GoshtHa, num);
	stove->adad = num;
	stove->StartCor();
}

void goshtPazi::describe(engine::Fields<goshtPazi> &fields)
{
	fields.add("coocTime", &goshtPazi::coocTime).atLeast(0);
	fields.add("kham", &goshtPazi::kham);
	fields.add("GoshtPokhte", &goshtPazi::GoshtPokhte).required();
	fields.add("Btn", &goshtPazi::Btn);
	fields.state("cooking", &goshtPazi::cooking);
	fields.state("pokht", &goshtPazi::pokht);
	fields.state("pokhteItem", &goshtPazi::pokhteItem);
	fields.state("tedadGoosht", &goshtPazi::tedadGoosht);
	fields.action("CookBtn", &goshtPazi::CookBtn);
}

void goshtPazi::onLateTick()
{
	tedadGoosht = store().getInt(ck::kRawMeat);
}

// One button does both jobs. A press on finished meat collects it and resets the flags, and the
// next press starts a new grilling if raw meat is left. The meat itself is taken in grill, not
// here.
void goshtPazi::CookBtn()
{
	if(pokht) {
		cooking = false;
		pokht = false;
		release(pokhteItem);
		return;
	}
	if(cooking || store().getInt(ck::kRawMeat) <= 0)
		return;
	// Marked at once, so a second press in the same frame starts no second grilling.
	cooking = true;
	routines().start("Cooking", grill());
	engine::setActive(Btn, false);
}

engine::Routine goshtPazi::grill()
{
	cooking = true;
	tedadGoosht = store().addInt(ck::kRawMeat, -1);
	// The raw meat object is visible only while grilling. Its place and rotation are then used for
	// the cooked piece, so one takes over where the other lay; without it, the piece appears at
	// this object with rotation 0.
	engine::setActive(kham, true);
	co_await engine::WaitSeconds{static_cast<double>(coocTime)};
	engine::setActive(kham, false);
	engine::setActive(Btn, true);
	engine::GameObject *raw = kham.get();
	const engine::Vec3 at = raw ? raw->worldPosition() : object().worldPosition();
	const float rotation = raw ? raw->worldRotation() : 0;
	pokhteItem = engine::refTo(GoshtPokhte ? scene().instantiate(GoshtPokhte, at, rotation) : nullptr);
	// Set last, once the item's reference is stored, because CookBtn takes this flag as the sign
	// that there is something to release.
	pokht = true;
}

void StatsYakhchal::describe(engine::Fields<StatsYakhchal> &fields)
{
	fields.add("FoodTxt", &StatsYakhchal::FoodTxt);
	fields.add("WaterTxt", &StatsYakhchal::WaterTxt);
	fields.add("HealTxt", &StatsYakhchal::HealTxt);
	fields.add("EnergyTxt", &StatsYakhchal::EnergyTxt);
	fields.state("MaxFood", &StatsYakhchal::MaxFood);
	fields.state("MaxWater", &StatsYakhchal::MaxWater);
	fields.state("MaxEnrgy", &StatsYakhchal::MaxEnrgy);
	fields.state("MaxHealth", &StatsYakhchal::MaxHealth);
	fields.state("CurFood", &StatsYakhchal::CurFood);
	fields.state("CurWater", &StatsYakhchal::CurWater);
	fields.state("Curenrgy", &StatsYakhchal::Curenrgy);
	fields.state("CurHealth", &StatsYakhchal::CurHealth);
	fields.state("healimg", &StatsYakhchal::healimg);
	fields.state("energyimg", &StatsYakhchal::energyimg);
	fields.state("foodimg", &StatsYakhchal::foodimg);
	fields.state("watrimg", &StatsYakhchal::watrimg);
	fields.state("plyrcod", &StatsYakhchal::plyrcod);
	fields.action("CheckHealthMealth", &StatsYakhchal::CheckHealthMealth);
	fields.action("LoadHealthMealth", &StatsYakhchal::LoadHealthMealth);
	fields.action("colors", &StatsYakhchal::colors);
}

void StatsYakhchal::onBegin()
{
	if(engine::GameObject *player = scene().findByTag("Player"))
		plyrcod = engine::refTo<PlayerHealthStafs>(player->get<PlayerHealthStafs>());
	// Finds the image to tint along with a label: the one on the label's parent object. A missing
	// label, parent or image gives an empty reference, which colors skips.
	auto imageAround = [](const engine::Ref<engine::Label> &label) {
		const engine::Label *l = label.get();
		const engine::GameObject *parent = l ? l->object().parent() : nullptr;
		return engine::refTo<engine::Image>(parent ? parent->get<engine::Image>() : nullptr);
	};
	healimg = imageAround(HealTxt);
	energyimg = imageAround(EnergyTxt);
	foodimg = imageAround(FoodTxt);
	watrimg = imageAround(WaterTxt);
	// Has to come after the player lookup, because the maximum health includes a bonus read from
	// the player's component.
	CheckHealthMealth();
}

// Works out the maxima from the saved level: level 10 gives 100 for water and food, 110 for energy
// and 150 for health before the clothes bonus. They are not recalculated on each tick, so a new
// level or new clothes show only after another call.
void StatsYakhchal::CheckHealthMealth()
{
	const engine::SaveStore &s = store();
	const double level = savedLevel(s);
	MaxWater = static_cast<float>(level * 2 + 80);
	MaxFood = static_cast<float>(level * 2 + 80);
	MaxEnrgy = static_cast<float>(level * 2 + 90);
	// A clothes tier with no entry gives no bonus.
	double clothes = 0;
	if(const PlayerHealthStafs *vitals = plyrcod.get())
		if(const int *bonus = engine::entryAt(vitals->LebasHealth, s.getInt(ck::kClothes)))
			clothes = *bonus;
	MaxHealth = static_cast<float>(clothes + level * 5 + 100);
}

// Passes each maximum along with its key, so CheckHealthMealth must have run first, as onBegin
// makes sure.
void StatsYakhchal::LoadHealthMealth()
{
	const engine::SaveStore &s = store();
	CurWater = savedMeter(s, ck::kCurWater, MaxWater);
	CurFood = savedMeter(s, ck::kCurFood, MaxFood);
	Curenrgy = savedMeter(s, ck::kCurEnergy, MaxEnrgy);
	CurHealth = savedMeter(s, ck::kCurHealth, MaxHealth);
}

void StatsYakhchal::onLateTick()
{
	setText(FoodTxt, fridgeNumber(CurFood) + "/" + fridgeNumber(MaxFood));
	setText(WaterTxt, fridgeNumber(CurWater) + "/" + fridgeNumber(MaxWater));
	setText(HealTxt, fridgeNumber(CurHealth) + "/" + fridgeNumber(MaxHealth));
	setText(EnergyTxt, fridgeNumber(Curenrgy) + "/" + fridgeNumber(MaxEnrgy));
	colors();
	LoadHealthMealth();
}

void StatsYakhchal::colors()
{
	// Above three quarters green, above a quarter white; at a quarter or less red only below the meter's
	// own danger line, else the colour stays as it was.
	auto paint = [](const engine::Ref<engine::Label> &label, const engine::Ref<engine::Image> &image,
	                float cur, float max, bool danger) {
		const engine::Color *colour = nullptr;
		if(cur > max * 0.75f)
			colour = &kGreen;
		else if(cur > max * 0.25f)
			colour = &kWhite;
		else if(danger)
			colour = &kRed;
		if(!colour)
			return;
		if(engine::Label *l = label.get())
			l->color = *colour;
		if(engine::Image *i = image.get())
			i->color = *colour;
	};
	// Each meter brings its own danger line: a quarter of the maximum for health, a fifth for food
	// and water, and a fixed 10 for energy. Health therefore keeps its old colour only at exactly
	// a quarter.
	paint(HealTxt, healimg, CurHealth, MaxHealth, CurHealth < MaxHealth * 0.25f);
	paint(FoodTxt, foodimg, CurFood, MaxFood, CurFood < MaxFood * 0.2f);
	paint(WaterTxt, watrimg, CurWater, MaxWater, CurWater < MaxWater * 0.2f);
	paint(EnergyTxt, energyimg, Curenrgy, MaxEnrgy, Curenrgy <= 10);
}

void ShowYakhchalItem::describe(engine::Fields<ShowYakhchalItem> &fields)
{
	fields.add("esmesh", &ShowYakhchalItem::esmesh).required();
}

// Uses the label on its own object rather than a wired reference, and rewrites it from the saved
// count on each late tick.
void ShowYakhchalItem::onLateTick()
{
	if(engine::Label *label = get<engine::Label>())
		label->text = std::to_string(store().getInt(esmesh));
}

} // namespace game
