/*
 * Runs the inventory screen on top of the save store, where item counts sit under their item keys.
 * Pressing a slot saves its key as the selection, places the shared frame and hands the item's
 * effects to DeleteAnEat, which applies them on eating and takes one unit. Using up a stack comes
 * back through a slot's Reset, which hides the frame and clears the eater. For visibility,
 * CheckItems undoes paging, switches slots by count and has SlotPages lay out what is left. Other
 * components switch tabs, hold the player still behind a screen and fill storage boxes.
 */
#include "game/inventory/inventory.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/bounded.h"
#include "engine/core/number_text.h"
#include "engine/core/rng.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene.h"
#include "engine/store/save_store.h"
#include "engine/ui/ui.h"
#include "game/core/keys.h"
#include "game/inventory/keys.h"
#include "game/player/joy_stick2.h"
#include "game/player/player.h"
#include "game/player/player_health_stafs.h"

#include <algorithm>
#include <string>

namespace game {

namespace {

const engine::Color kWhite{1, 1, 1, 1};
const engine::Color kGreen{0, 1, 0, 1};
const engine::Color kRed{1, 0, 0, 1};

void showEffect(engine::Label *label, float v)
{
	if(!label)
		return;
	label->text = engine::numberText(v);
	label->color = v > 0 ? kGreen : v < 0 ? kRed : kWhite;
}

// Whether the selection frame shows: its object is active and its picture, if any, enabled.
bool frameShows(const engine::ObjectRef &ref)
{
	engine::GameObject *frame = ref.get();
	if(!frame || !frame->activeInHierarchy())
		return false;
	// A frame without a picture counts as showing; with one, both the object and the picture must
	// be on, which is why select switches both.
	const engine::Image *image = frame->get<engine::Image>();
	return !image || image->enabled();
}

} // namespace

void SoundEat::describe(engine::Fields<SoundEat> &fields)
{
	fields.action("PlaySfx", &SoundEat::PlaySfx);
}

void SoundEat::PlaySfx()
{
	if(engine::AudioSource *sound = get<engine::AudioSource>()) {
		sound->pitch = rng().range(0.9f, 1.1f);
		sound->play();
	}
}

void selectItems::describe(engine::Fields<selectItems> &fields)
{
	fields.add("saveTedad", &selectItems::saveTedad).required();
	fields.add("foodMood", &selectItems::foodMood);
	fields.add("Drink", &selectItems::Drink);
	fields.add("foodFloat", &selectItems::foodFloat);
	fields.add("waterFloat", &selectItems::waterFloat);
	fields.add("Healfloat", &selectItems::Healfloat);
	fields.add("energyFloat", &selectItems::energyFloat);
	fields.add("Doresh", &selectItems::Doresh);
	fields.add("foodTxt", &selectItems::foodTxt);
	fields.add("WaterTxt", &selectItems::WaterTxt);
	fields.add("HealTxt", &selectItems::HealTxt);
	fields.add("EnergyTXt", &selectItems::EnergyTXt);
	fields.add("EatCod", &selectItems::EatCod);
	fields.add("NumberTxt", &selectItems::NumberTxt);
	fields.state("TedadItem", &selectItems::TedadItem);
	fields.action("select", &selectItems::select);
	fields.action("Reset", &selectItems::Reset);
}

void selectItems::onCreate()
{
	// A label set in the scene wins over the search. With fewer than two children NumberTxt stays
	// empty and the slot simply shows no count.
	if(NumberTxt.get())
		return;
	const auto &kids = object().children();
	if(kids.size() >= 2)
		if(engine::Label *label = kids[1]->get<engine::Label>())
			NumberTxt = engine::refTo<engine::Label>(label);
}

void selectItems::onLateTick()
{
	TedadItem = store().getInt(saveTedad);
	engine::Label *label = NumberTxt.get();
	// The bottle stays usable as a slot at zero portions: its button is disabled and its text
	// emptied, where another item would show "0".
	if(saveTedad == inventory_keys::kWater) {
		const bool any = TedadItem > 0;
		if(engine::Button *button = get<engine::Button>())
			button->interactable = any;
		if(label)
			label->text = any ? std::to_string(TedadItem) : std::string();
		return;
	}
	if(label)
		label->text = std::to_string(TedadItem);
}

void selectItems::select()
{
	if(engine::GameObject *frame = Doresh.get()) {
		frame->setActive(true);
		if(auto *image = frame->get<engine::Image>())
			image->setEnabled(true);
		engine::ui::moveOnto(*frame, object());
		if(!frame->get<engine::RectTransform>()) // a world frame stays at depth 0
			frame->setWorldPosition(engine::Vec3{frame->worldPosition().x, frame->worldPosition().y, 0});
	}
	// eat and takeOne read the selection back from this saved key, while the frame tells them
	// whether it still holds.
	store().setString(inventory_keys::kItemSelected, saveTedad);
	// A material leaves the four labels as they were; the eater is told below that the new
	// selection is not edible.
	if(foodMood) {
		showEffect(foodTxt.get(), foodFloat);
		showEffect(WaterTxt.get(), waterFloat);
		showEffect(HealTxt.get(), Healfloat);
		showEffect(EnergyTXt.get(), energyFloat);
	}
	// The effects are handed over as they are at this moment, so a later change to the slot's
	// numbers reaches the eater only with the next press. Drink counts only together with
	// foodMood.
	if(DeleteAnEat *eater = EatCod.get())
		eater->selected(saveTedad, foodMood, Drink && foodMood, foodFloat, waterFloat, Healfloat,
		                energyFloat);
}

// The saved key stays in the store; the hidden frame is what makes takeOne and eat refuse it
// afterwards. Without a frame the method returns before it touches the labels or the eater.
void selectItems::Reset()
{
	engine::GameObject *frame = Doresh.get();
	if(!frame)
		return;
	frame->setActive(false);
	for(const auto &label : {foodTxt, WaterTxt, HealTxt, EnergyTXt})
		if(engine::Label *l = label.get()) {
			l->text = "0";
			l->color = kWhite;
		}
	if(DeleteAnEat *eater = EatCod.get())
		eater->cleared();
}

void DeleteAnEat::describe(engine::Fields<DeleteAnEat> &fields)
{
	fields.add("Doresh", &DeleteAnEat::Doresh).required();
	fields.add("foodTxt", &DeleteAnEat::foodTxt);
	fields.add("WaterTxt", &DeleteAnEat::WaterTxt);
	fields.add("HealTxt", &DeleteAnEat::HealTxt);
	fields.add("EnergyTXt", &DeleteAnEat::EnergyTXt);
	fields.add("slct", &DeleteAnEat::slct);
	fields.add("CronIcon", &DeleteAnEat::CronIcon);
	fields.state("drink", &DeleteAnEat::drink);
	fields.state("edible", &DeleteAnEat::edible);
	fields.state("shownKey", &DeleteAnEat::shownKey);
	fields.state("shownFood", &DeleteAnEat::shownFood);
	fields.state("shownWater", &DeleteAnEat::shownWater);
	fields.state("shownHeal", &DeleteAnEat::shownHeal);
	fields.state("shownEnergy", &DeleteAnEat::shownEnergy);
	fields.action("eat", &DeleteAnEat::eat);
	fields.action("delete", &DeleteAnEat::Delete);
}

void DeleteAnEat::onBegin()
{
	if(engine::GameObject *player = scene().findByTag("Player")) {
		player_ = engine::refTo<Player>(player->get<Player>());
		vitals_ = engine::refTo<PlayerHealthStafs>(player->get<PlayerHealthStafs>());
	}
}

void DeleteAnEat::selected(const std::string &key, bool isEdible, bool isDrink, float food, float water,
                           float heal, float energy)
{
	drink = isDrink;
	shownKey = key;
	edible = isEdible;
	if(!isEdible)
		return; // the labels keep an earlier food's numbers, but they belong to that food only
	shownFood = food;
	shownWater = water;
	shownHeal = heal;
	shownEnergy = energy;
}

void DeleteAnEat::cleared()
{
	edible = false;
	shownKey.clear();
	shownFood = shownWater = shownHeal = shownEnergy = 0;
}

// Fills key as soon as the frame shows, even when the count turns out to be zero and the result is
// false. Going from 1 to 0 also runs the slot's Reset, which can call cleared on this same object,
// so a caller must copy any shown value it still needs beforehand.
bool DeleteAnEat::takeOne(std::string &key)
{
	if(!frameShows(Doresh))
		return false;
	engine::SaveStore &s = store();
	key = s.getString(inventory_keys::kItemSelected);
	const std::int32_t count = s.getInt(key);
	if(count <= 0)
		return false;
	s.setInt(key, count - 1);
	if(count - 1 == 0)
		if(selectItems *slot = slct.get())
			slot->Reset();
	return true;
}

void DeleteAnEat::eat()
{
	if(!frameShows(Doresh))
		return;
	engine::SaveStore &s = store();
	// A local copy, because takeOne may clear shownKey through Reset while the item's special
	// effects are still to be looked up by key.
	const std::string key = s.getString(inventory_keys::kItemSelected);
	// Only an edible item is eaten: a material selected after a food is never swallowed with that
	// food's effects.
	if(!edible || key != shownKey || s.getInt(key) <= 0)
		return;
	engine::GameObject *frame = Doresh.get();
	// A drink uses the sound on the selection frame, food the one on this object. It is started
	// before takeOne, which may switch that frame off with the last unit.
	SoundEat *sound = drink && frame ? frame->get<SoundEat>() : get<SoundEat>();
	if(sound)
		sound->PlaySfx();
	// Copied before takeOne: eating the last unit of a food worth 20 can run cleared, which sets
	// shownFood to 0, and the meter would then gain nothing.
	const float food = shownFood, water = shownWater, heal = shownHeal, energy = shownEnergy;
	std::string taken;
	// The frame, the key and a positive count were checked above, so the result needs no second
	// look.
	takeOne(taken);
	PlayerHealthStafs *v = vitals_.get();
	if(v) {
		v->CurFood += food;
		v->CurWater += water;
		v->Curenrgy += energy;
		v->CurHealth += heal;
		// The gains are added first and then cut to the maximum: 90 food plus 20 with a maximum of
		// 100 ends at 100.
		if(v->CurFood > v->MaxFood)
			v->CurFood = v->MaxFood;
		if(v->CurWater > v->MaxWater)
			v->CurWater = v->MaxWater;
		if(v->Curenrgy > v->MaxEnrgy)
			v->Curenrgy = v->MaxEnrgy;
		if(v->CurHealth > v->MaxHealth)
			v->CurHealth = v->MaxHealth;
		// Effects may be negative, so a bad item can kill: health 5 with an effect of -10 gives -5
		// and ends here.
		if(v->CurHealth <= 0)
			v->DieWithoutBlood();
	}
	// The cure has to change the saved day as well as the live state on the player, the flag, the
	// particles and the icon, so that both agree.
	if(key == "Crona Majon") {
		s.setInt(core_keys::kCronaDay, 0);
		engine::setActive(CronIcon, false);
		if(Player *p = player_.get()) {
			p->crona = false;
			engine::setActive(p->CronaPArtcle, false);
			if(!CronIcon.get())
				engine::setActive(p->CronaIcon, false); // a screen made from a template uses the HUD's icon
		}
	}
	if(key == "Xp Majon")
		s.addInt(core_keys::kXp, 500);
}

// Works on any selection, edible or not, and applies no effects. The key that takeOne reports is
// not needed here.
void DeleteAnEat::Delete()
{
	std::string key;
	takeOne(key);
}

void InventorySlots::describe(engine::Fields<InventorySlots> &fields)
{
	fields.add("FoodNames", &InventorySlots::FoodNames);
	fields.add("MatNames", &InventorySlots::MatNames);
	fields.add("Foods", &InventorySlots::Foods);
	fields.add("Materials", &InventorySlots::Materials);
	fields.add("FoodPages", &InventorySlots::FoodPages);
	fields.add("MatPages", &InventorySlots::MatPages);
	fields.action("CheckItems", &InventorySlots::CheckItems);
}

void InventorySlots::onBegin()
{
	CheckItems();
}

void InventorySlots::CheckItems()
{
	const engine::SaveStore &s = store();
	// Paging has to be undone before the counts are applied. Otherwise Layout, which starts with
	// its own restore, would switch a slot from another page back on after the loops below had
	// hidden it for a count of zero.
	SlotPages *pagers[] = {FoodPages.get(), MatPages.get()};
	for(SlotPages *pager : pagers)
		if(pager)
			pager->restore();
	// Lists of different lengths pair up as far as both go.
	for(std::size_t i = 0; i < Foods.size() && i < FoodNames.size(); ++i)
		engine::setActive(Foods[i], s.getInt(FoodNames[i]) > 0);
	for(std::size_t i = 0; i < Materials.size() && i < MatNames.size(); ++i)
		engine::setActive(Materials[i], s.getInt(MatNames[i]) > 0);
	// Runs after both loops, since Layout collects the slots that are active at that moment.
	for(SlotPages *pager : pagers)
		if(pager)
			pager->Layout();
}

void SlotPages::describe(engine::Fields<SlotPages> &fields)
{
	fields.add("columns", &SlotPages::columns).atLeast(1);
	fields.add("rows", &SlotPages::rows).atLeast(1);
	fields.add("origin", &SlotPages::origin);
	fields.add("step", &SlotPages::step);
	fields.add("Prev", &SlotPages::Prev);
	fields.add("Next", &SlotPages::Next);
	fields.add("PageTxt", &SlotPages::PageTxt);
	fields.add("sel", &SlotPages::sel);
	fields.state("page", &SlotPages::page);
	fields.state("pages", &SlotPages::pages);
	fields.action("Turn", &SlotPages::Turn);
	fields.action("Layout", &SlotPages::Layout);
}

// Brings back only what paging itself hid. A slot switched off for lack of its item is not in
// hidden_ and stays off.
void SlotPages::restore()
{
	for(engine::ObjectRef &slot : hidden_)
		engine::setActive(slot, true);
	hidden_.clear();
}

void SlotPages::Layout()
{
	// Slots hidden on other pages must be active again before the scan, or they would drop out of
	// shown_ and be lost from the layout.
	restore();
	shown_.clear();
	// The slot's own flag is tested, not its state in the hierarchy, so a tab whose parent is
	// switched off can be laid out too. Children without selectItems, such as arrows, are passed
	// over.
	for(engine::GameObject *child : object().children())
		if(child->activeSelf() && child->get<selectItems>())
			shown_.push_back(engine::refTo(child));
	place();
}

void SlotPages::Turn(int by)
{
	const int before = page;
	// Kept within the existing pages: on page 2 of 3 (counted from 0) a turn by 1 gives 3, is cut
	// back to 2 and returns below with the selection intact.
	page = std::clamp(page + by, 0, std::max(pages - 1, 0));
	if(page == before)
		return;
	// The selected slot may now be on a page out of sight.
	if(selectItems *slot = sel.get())
		slot->Reset();
	place();
}

// Works from the list taken by the last Layout, so turning a page does not look at the item counts
// again. Restoring first makes every listed slot visible, and the loop then hides those off the
// current page.
void SlotPages::place()
{
	restore();
	const int perPage = std::max(columns, 1) * std::max(rows, 1);
	const int count = static_cast<int>(shown_.size());
	// Rounds up: with 24 cells to a page, 24 slots give 47 / 24 = 1 page and 25 slots give 48 / 24
	// = 2. No slots at all still make one page.
	pages = std::max(1, (count + perPage - 1) / perPage);
	// The list may have shrunk since the last layout; if page 1 was showing and one page is left,
	// this falls back to page 0.
	page = std::clamp(page, 0, pages - 1);
	for(int i = 0; i < count; ++i) {
		engine::GameObject *slot = shown_[static_cast<std::size_t>(i)].get();
		// A slot that no longer exists leaves its cell empty, and those after it keep their
		// places.
		if(!slot)
			continue;
		// With 8 columns, 3 rows and the default step, slot 10 lands in column 2, row 1, at origin
		// plus (220, -110). Slot 26 becomes cell 2 of page 1, at origin plus (220, 0).
		const int cell = i % perPage;
		if(auto *rect = slot->get<engine::RectTransform>())
			rect->pos = {origin.x + static_cast<float>(cell % columns) * step.x,
			             origin.y + static_cast<float>(cell / columns) * step.y};
		if(i / perPage != page) {
			slot->setActive(false);
			// Recorded so that restore can tell paging from a missing item.
			hidden_.push_back(shown_[static_cast<std::size_t>(i)]);
		}
	}
	engine::setActive(Prev, page > 0);
	engine::setActive(Next, page < pages - 1);
	if(engine::Label *label = PageTxt.get())
		label->text = pages > 1 ? std::to_string(page + 1) + "/" + std::to_string(pages) : std::string();
}

void OpenAnClose::describe(engine::Fields<OpenAnClose> &fields)
{
	fields.add("anim", &OpenAnClose::anim);
	fields.add("AnimName", &OpenAnClose::AnimName);
	fields.add("inven", &OpenAnClose::inven);
	fields.add("selectItm", &OpenAnClose::selectItm);
	fields.add("invent", &OpenAnClose::invent);
	fields.state("open", &OpenAnClose::open);
	fields.action("Button", &OpenAnClose::Button);
	fields.action("startcoron", &OpenAnClose::startcoron);
}

void OpenAnClose::onBegin()
{
	joystick_ = engine::refTo<JoyStick2>(scene().findComponent<JoyStick2>(true));
	engine::GameObject *player = scene().findByTag("Player");
	player_ = engine::refTo(player);
	body_ = engine::refTo<engine::Rigidbody>(player ? player->get<engine::Rigidbody>() : nullptr);
}

void OpenAnClose::Button(bool boolian)
{
	if(engine::Animator *a = anim.get())
		a->setBool(AnimName, boolian);
	// The inventory drops its selection on opening as well as on closing, so no earlier choice can
	// be eaten or thrown away by the next press.
	if(inven)
		if(selectItems *slot = selectItm.get())
			slot->Reset();
	open = boolian;
	engine::GameObject *player = player_.get();
	// The player's solid capsule (his feet); his other colliders are trigger areas and stay on.
	auto capsules = [&](bool on) {
		if(!player)
			return;
		// Walks the player and all objects below him with an explicit stack; the order does not
		// matter, as each capsule gets the same setting.
		std::vector<engine::GameObject *> todo{player};
		while(!todo.empty()) {
			engine::GameObject *o = todo.back();
			todo.pop_back();
			for(engine::CapsuleCollider *c : o->getAll<engine::CapsuleCollider>())
				c->setEnabled(on);
			for(engine::GameObject *kid : o->children())
				todo.push_back(kid);
		}
	};
	engine::Rigidbody *body = body_.get();
	JoyStick2 *stick = joystick_.get();
	if(boolian) {
		capsules(false);
		if(body) {
			body->frozen = true;
			body->freezeRotation = true;
			body->setVelocity({});
		}
		// The touch is released before the direction and speed are zeroed, so the values set here
		// are the last ones written.
		if(stick) {
			stick->Release();
			stick->InputDir = {};
			stick->speed = 0;
		}
		if(player)
			if(engine::Animator *a = player->get<engine::Animator>())
				a->setFloat("speed", 0);
	} else {
		capsules(true);
		if(body) {
			// Only the freeze is lifted; rotation stays locked after closing.
			body->frozen = false;
			body->freezeRotation = true;
		}
		// Taken from speedAsli and not from a speed remembered on opening, so opening or closing
		// twice in a row cannot leave him at 0.
		if(stick)
			stick->speed = stick->speedAsli;
	}
}

// Button does not refresh the slots itself, so items gained since the last check appear only once
// this has run.
void OpenAnClose::startcoron()
{
	if(InventorySlots *slots = invent.get())
		slots->CheckItems();
}

void foodInAndMatIN::describe(engine::Fields<foodInAndMatIN> &fields)
{
	fields.add("Anim", &foodInAndMatIN::Anim);
	fields.add("sel", &foodInAndMatIN::sel);
	fields.add("foodThings", &foodInAndMatIN::foodThings);
	fields.action("foodin", &foodInAndMatIN::foodin);
}

void foodInAndMatIN::foodin(bool foodbool)
{
	if(engine::Animator *a = Anim.get())
		a->setBool("foodin", foodbool);
	// The selected slot may belong to the tab being left, so the choice does not carry over.
	if(selectItems *slot = sel.get())
		slot->Reset();
	engine::setActive(foodThings, !foodbool);
}

void changeInInvent::describe(engine::Fields<changeInInvent> &fields)
{
	fields.add("OpenChz", &changeInInvent::OpenChz);
	fields.add("CloseChz", &changeInInvent::CloseChz);
	fields.add("vast", &changeInInvent::vast);
	fields.add("baql", &changeInInvent::baql);
	fields.add("sel", &changeInInvent::sel);
	fields.add("invetory", &changeInInvent::invetory);
	fields.action("Changes", &changeInInvent::Changes);
}

void changeInInvent::onBegin()
{
	food_ = engine::refTo<CheckFoodChiz>(scene().findComponent<CheckFoodChiz>(true));
}

void changeInInvent::Changes()
{
	// Moves a marker onto a place: UI markers take the place's rectangle, world ones its position.
	auto moveTo = [](engine::GameObject *marker, engine::GameObject *place) {
		if(!marker || !place)
			return;
		engine::ui::moveOnto(*marker, *place);
	};
	// The markers move for any kind of tab; the steps after the check below concern the inventory
	// alone.
	moveTo(OpenChz.get(), vast.get());
	moveTo(CloseChz.get(), baql.get());
	if(!invetory)
		return;
	// Reads the food slot group's active flag right now, so the group must already have been
	// switched when Changes is called.
	if(CheckFoodChiz *food = food_.get())
		food->CheckFood();
	if(selectItems *slot = sel.get())
		slot->Reset();
}

void CheckFoodChiz::describe(engine::Fields<CheckFoodChiz> &fields)
{
	fields.add("FoodChiz", &CheckFoodChiz::FoodChiz);
	fields.add("FoodSlot", &CheckFoodChiz::FoodSlot);
	fields.action("CheckFood", &CheckFoodChiz::CheckFood);
}

void CheckFoodChiz::onBegin()
{
	CheckFood();
}

void CheckFoodChiz::CheckFood()
{
	const engine::GameObject *slots = FoodSlot.get();
	// The group's own flag counts, whether or not its parents are active. With no group set, the
	// indicator is hidden.
	engine::setActive(FoodChiz, slots && slots->activeSelf());
}

void WaterCan::describe(engine::Fields<WaterCan> &fields)
{
	fields.add("Ax", &WaterCan::Ax);
	fields.add("Bottles", &WaterCan::Bottles);
	fields.add("water", &WaterCan::water);
	fields.add("ItemCode", &WaterCan::ItemCode);
	fields.action("Check", &WaterCan::Check);
}

void WaterCan::onBegin()
{
	Check();
}

void WaterCan::Check()
{
	const std::int32_t level = store().getInt(inventory_keys::kQomQome);
	// A damaged level keeps the picture and takes the nearest bottle's strength.
	if(engine::Image *image = Ax.get())
		if(const std::string *sprite = engine::entryAt(Bottles, level))
			image->sprite = *sprite;
	// The new strength goes into the slot, not the eater: a bottle selected before this call keeps
	// its old value until the slot is pressed again. Without strengths the slot keeps the value it
	// has.
	if(selectItems *slot = ItemCode.get(); slot && !water.empty())
		slot->waterFloat = engine::statAt(water, level);
}

void StorageBox::describe(engine::Fields<StorageBox> &fields)
{
	fields.add("esm", &StorageBox::esm).required();
	fields.add("limit", &StorageBox::limit).atLeast(0);
	fields.add("KoleTxt", &StorageBox::KoleTxt);
	fields.add("BoxTxt", &StorageBox::BoxTxt);
	fields.state("tedadKoli", &StorageBox::tedadKoli);
	fields.state("tedadBox", &StorageBox::tedadBox);
	fields.action("sendToBox", &StorageBox::sendToBox);
}

// The box count has its own key, built from the item's key, so boxed items do not count as
// carried.
void StorageBox::read()
{
	tedadKoli = store().getInt(esm);
	tedadBox = store().getInt(inventory_keys::boxKey(esm));
}

void StorageBox::onTick()
{
	read();
	if(engine::Label *l = KoleTxt.get())
		l->text = std::to_string(tedadKoli);
	if(engine::Label *l = BoxTxt.get())
		l->text = std::to_string(tedadBox) + " (" + std::to_string(limit) + ")";
}

void StorageBox::sendToBox()
{
	// Read afresh, since the fields may date from the last tick and writing them back would undo a
	// change made since then.
	read();
	// Added in 64 bits, because two large int counts could overflow an int.
	const long long total = static_cast<long long>(tedadKoli) + tedadBox;
	// The sum stays the same: with a limit of 50, 30 carried and 40 boxed make 70, so the box ends
	// at 50 and 20 stay carried. With 5 and 10 all 15 fit and nothing stays.
	if(total > limit) {
		tedadBox = limit;
		tedadKoli = static_cast<int>(total - limit);
	} else {
		tedadBox = static_cast<int>(total);
		tedadKoli = 0;
	}
	store().setInt(inventory_keys::boxKey(esm), tedadBox);
	store().setInt(esm, tedadKoli);
}

void ShowMoney::describe(engine::Fields<ShowMoney> &)
{}

void ShowMoney::onLateTick()
{
	// Read from the store on each late tick, so whatever changes the coins need not tell the
	// label.
	if(engine::Label *label = get<engine::Label>())
		label->text = std::to_string(store().getInt(core_keys::kCoin));
}

} // namespace game
