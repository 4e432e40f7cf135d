/*
 * Runs courtship on the save store, where item counts, affection, gift days and marriage flags
 * live under text keys. GiftSelect::Select copies the chosen gift into GiveGift and its answer
 * index into GiftDialog, so it has to run before GiveGift::GiveIt, which does nothing while no
 * gift is chosen. GiveIt spends the item, raises the affection and opens the answer box; a ring
 * goes on to the marriage and the wedding. The other components turn affection or marriage into
 * bars, numbers, visible objects and the house door's destination.
 */
#include "game/family/gifts.h"

#include "engine/core/bounded.h"
#include "engine/scene/scene.h"
#include "engine/store/save_store.h"
#include "game/core/door.h"
#include "game/core/keys.h"
#include "game/core/save_position.h"
#include "game/family/keys.h"
#include "game/player/keys.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace fk = family_keys;

namespace {

void show(const engine::ObjectRef &ref, bool on = true)
{
	if(engine::GameObject *o = ref.get())
		o->setActive(on);
}

bool married(const engine::SaveStore &s, const char *person)
{
	return s.getInt(fk::marriedKey(person)) == 1;
}

// The first door at or under an object that is active, or the object's own.
DoorDestination *doorUnder(engine::GameObject &at)
{
	if(auto *door = at.get<DoorDestination>())
		return door;
	// The search goes depth first, finishing one child's branch before the next. An inactive child
	// closes off its whole branch, so the door of a house stage that is not standing is not found.
	for(engine::GameObject *child : at.children())
		if(child->activeInHierarchy())
			if(DoorDestination *door = doorUnder(*child))
				return door;
	return nullptr;
}

} // namespace

void GiftSelect::describe(engine::Fields<GiftSelect> &fields)
{
	fields.add("Esm", &GiftSelect::Esm).required();
	fields.add("EsmSabesh", &GiftSelect::EsmSabesh).required();
	fields.add("Qalb", &GiftSelect::Qalb);
	fields.add("Qofl", &GiftSelect::Qofl);
	fields.add("Chqad", &GiftSelect::Chqad);
	fields.add("QalbNeed", &GiftSelect::QalbNeed);
	fields.add("Doresh", &GiftSelect::Doresh);
	fields.add("GiveCode", &GiftSelect::GiveCode);
	fields.add("AddPrtcl", &GiftSelect::AddPrtcl);
	fields.add("DialogAdad", &GiftSelect::DialogAdad);
	fields.add("DialogCod", &GiftSelect::DialogCod);
	fields.state("Tedad", &GiftSelect::Tedad);
	fields.state("meqdarQalb", &GiftSelect::meqdarQalb);
	fields.state("btn", &GiftSelect::btn);
	fields.state("Ax", &GiftSelect::Ax);
	fields.action("Select", &GiftSelect::Select);
}

void GiftSelect::onBegin()
{
	const engine::SaveStore &s = store();
	Tedad = s.getInt(Esm);
	meqdarQalb = s.getFloat(EsmSabesh);
	btn = engine::refTo<engine::Button>(get<engine::Button>());
	// Only the first child with an image is taken as the picture; images further on keep their
	// colour when the gift is greyed.
	for(engine::GameObject *child : object().children())
		if(auto *image = child->get<engine::Image>()) {
			Ax = engine::refTo<engine::Image>(image);
			break;
		}
	engine::Button *button = btn.get();
	const auto disable = [button] {
		if(button)
			button->interactable = false;
	};
	if(Tedad <= 0) {
		if(engine::Image *picture = Ax.get())
			picture->color = engine::Color{0, 0, 0, 1};
		disable();
	}
	// A gift without a lock leaves the hearts mark as the scene set it.
	if(!Qofl)
		return;
	// With Chqad 0.5 an affection of 0.4 disables the button and leaves the mark visible, while
	// 0.5 is enough to hide it. Passing the lock does not enable the button again, so a gift not
	// held stays disabled.
	if(meqdarQalb < Chqad)
		disable();
	else if(Esm != fk::kRing || s.getInt(fk::kNextHome) >= fk::kRingHouseStage)
		show(QalbNeed, false);
	else
		disable(); // the ring also waits for the house
}

void GiftSelect::Select()
{
	const engine::Button *button = btn.get();
	// The count is the one read at start; GiveIt checks the stored count again before spending.
	if(Tedad <= 0 || (button && !button->interactable))
		return;
	if(engine::GameObject *frame = Doresh.get()) {
		frame->setActive(true);
		engine::ui::moveOnto(*frame, object());
	}
	// The screen gets copies, so choosing another gift simply overwrites them and the last choice
	// is the one given.
	if(GiveGift *give = GiveCode.get()) {
		give->tedad = Tedad;
		give->esm = Esm;
		give->Heart = Qalb;
		give->AddPartcl = AddPrtcl;
	}
	if(GiftDialog *answer = DialogCod.get())
		answer->add = DialogAdad;
}

void GiveGift::describe(engine::Fields<GiveGift> &fields)
{
	fields.add("esmNPC", &GiveGift::esmNPC).required();
	fields.add("BTN", &GiveGift::BTN);
	fields.add("MENU", &GiveGift::MENU);
	fields.add("Ring", &GiveGift::Ring);
	fields.add("Partcle", &GiveGift::Partcle);
	fields.add("Btns", &GiveGift::Btns);
	fields.add("Fade", &GiveGift::Fade);
	fields.add("Camera", &GiveGift::Camera);
	fields.add("Aroosi", &GiveGift::Aroosi);
	fields.add("Aroos", &GiveGift::Aroos);
	fields.add("DialogBox", &GiveGift::DialogBox);
	fields.state("esm", &GiveGift::esm);
	fields.state("tedad", &GiveGift::tedad);
	fields.state("Heart", &GiveGift::Heart);
	fields.state("AddPartcl", &GiveGift::AddPartcl);
	fields.state("CurHeart", &GiveGift::CurHeart);
	fields.state("DasbandHeart", &GiveGift::DasbandHeart);
	fields.action("GiveIt", &GiveGift::GiveIt);
	fields.action("EzdvajKon", &GiveGift::EzdvajKon);
}

void GiveGift::onBegin()
{
	const engine::SaveStore &s = store();
	// The button is only ever hidden here, so on a new day it stays as the scene has it.
	if(s.getInt(fk::giftDayKey(esmNPC)) == s.getInt(core_keys::kDay))
		show(BTN, false); // one gift a person a day
	CurHeart = s.getFloat(esmNPC);
	DasbandHeart = s.getFloat(fk::kDastbandHeart);
	if(married(s, fk::kAngela) || married(s, fk::kAnna))
		show(Ring, false);
}

void GiveGift::GiveIt()
{
	engine::SaveStore &s = store();
	// Counts and affection are read now: another screen may have given the same gift, an ad raised the
	// affection, while this one was open.
	const int day = s.getInt(core_keys::kDay);
	// Both counts must be positive: tedad is from the moment of choosing, the stored one from now.
	// The day test stops a second gift to this person even if the screen is still open.
	if(esm.empty() || tedad <= 0 || s.getInt(esm) <= 0 || s.getInt(fk::giftDayKey(esmNPC)) == day)
		return;
	tedad = s.addInt(esm, -1);
	DasbandHeart = s.getFloat(fk::kDastbandHeart);
	// The bonus is added to every gift, and the sum stops at 1: 0.4 + 0.1 + 0.05 gives 0.55, while
	// 0.95 with the same gains gives 1.
	CurHeart = std::min(1.0f, s.getFloat(esmNPC) + Heart + DasbandHeart);
	s.setFloat(esmNPC, CurHeart);
	show(BTN, false);
	show(MENU, false);
	// An effect index outside the list plays nothing, and the gift still counts.
	if(const engine::ObjectRef *effect = engine::entryAt(Partcle, AddPartcl))
		show(*effect);
	show(DialogBox);
	s.setInt(fk::giftDayKey(esmNPC), day);
	// The ring has already been spent and has raised the affection like any other gift; the
	// marriage comes on top.
	if(esm == fk::kRing)
		EzdvajKon();
}

void GiveGift::EzdvajKon()
{
	// The flag is stored before the fade and its four-second wait, so leaving in between still
	// leaves the couple married.
	store().setInt(fk::marriedKey(esmNPC), 1);
	show(Btns, false);
	show(Fade);
	routines().start("wait", wait());
}

engine::Routine GiveGift::wait()
{
	co_await engine::WaitSeconds{4};
	show(Camera, false);
	show(Aroosi);
	show(Aroos);
}

void GiftDialog::describe(engine::Fields<GiftDialog> &fields)
{
	fields.add("txt", &GiftDialog::txt);
	fields.add("Box", &GiftDialog::Box);
	fields.add("dialog", &GiftDialog::dialog);
	fields.add("dialogEn", &GiftDialog::dialogEn);
	fields.state("add", &GiftDialog::add);
}

void GiftDialog::onBegin()
{
	// Any stored language other than the English one selects the Persian answers.
	const bool english = store().getString(core_keys::kLanguage) == core_keys::kEnglish;
	if(engine::Label *label = txt.get())
		if(const std::string *answer = engine::entryAt(english ? dialogEn : dialog, add))
			label->text = *answer;
	routines().start("wait", wait());
}

engine::Routine GiftDialog::wait()
{
	co_await engine::WaitSeconds{6};
	show(Box, false);
}

void HeartBar::describe(engine::Fields<HeartBar> &fields)
{
	fields.add("Esm", &HeartBar::Esm).required();
	fields.state("Heart", &HeartBar::Heart);
	fields.add("Bar", &HeartBar::Bar);
}

void HeartBar::onBegin()
{
	Heart = store().getFloat(Esm);
	if(!Bar.get())
		Bar = engine::refTo<engine::Image>(get<engine::Image>());
	// Only the fill is limited to 0..1; Heart keeps the stored value.
	if(engine::Image *bar = Bar.get())
		bar->fill = std::clamp(Heart, 0.0f, 1.0f);
}

void Qlab::describe(engine::Fields<Qlab> &fields)
{
	fields.add("Esm", &Qlab::Esm).required();
	fields.state("qlb", &Qlab::qlb);
}

void Qlab::onBegin()
{
	// Cut, not rounded: an affection of 0.79 shows 7 hearts.
	qlb = std::trunc(store().getFloat(Esm) * 10);
	// For the son this display also changes the save: a stored 0.3 would show 3, so 6 is shown and
	// his affection is raised to the least value, which other readers of the key then see.
	if(Esm == fk::kKid && qlb < 6) {
		qlb = 6;
		store().setFloat(Esm, fk::kKidLeastAffection);
	}
	if(auto *label = get<engine::Label>())
		label->text = std::to_string(static_cast<int>(qlb));
}

void checkQlade::describe(engine::Fields<checkQlade> &fields)
{
	fields.add("esm", &checkQlade::esm).required();
	fields.add("BtnAd", &checkQlade::BtnAd);
}

void checkQlade::onLateTick()
{
	// Read anew on every late tick, so the button goes as soon as the value reaches 1, without
	// waiting for another scene start.
	if(store().getFloat(esm) >= 1)
		show(BtnAd, false);
}

void IfEzdevaj::describe(engine::Fields<IfEzdevaj> &fields)
{
	fields.add("Esm", &IfEzdevaj::Esm).required();
	fields.add("Adm", &IfEzdevaj::Adm);
	fields.add("KhoneBbash", &IfEzdevaj::KhoneBbash);
}

void IfEzdevaj::onBegin()
{
	// Esm is the flag's key here, not the affection's. Once married, the copy with KhoneBbash set
	// is hidden and the other one shown; before that both stay as the scene has them.
	if(store().getInt(Esm) == 1)
		show(Adm, !KhoneBbash);
}

void AfterEzdKhone::describe(engine::Fields<AfterEzdKhone> &fields)
{
	fields.add("doorHome", &AfterEzdKhone::doorHome);
}

void AfterEzdKhone::onBegin()
{
	engine::SaveStore &s = store();
	const int home = s.getInt(fk::kHome);
	// The first house has no married home of its own: its door stays as it is.
	if(home >= 1)
		if(engine::GameObject *at = doorHome.get())
			if(DoorDestination *door = doorUnder(*at))
				door->setDestination(fk::kMarriedHomeScene + std::to_string(home - 1));
	s.setFloat(player_keys::kMapX, 0);
	s.setFloat(player_keys::kMapY, 0);
	// The map's position keeper would write the town position back within two seconds.
	if(SavePosition *keeper = scene().findComponent<SavePosition>())
		keeper->setEnabled(false);
}

} // namespace game
