/*
 * Runs the boy's missions and the sale of his tools, with the save store as the only link between
 * the three components. Choosing a mission writes an active flag, the day and the mission's
 * number; the board's next onBegin compares that day with the current one and either shows him as
 * away or pays out the items and experience. The note reads the same three keys without changing
 * them. A bought tool's level is written under the tool's own key, and the board reads the
 * pickaxe, axe and weapon levels back when it works out a yield.
 */
#include "game/family/son.h"

#include "engine/core/bounded.h"
#include "engine/data/content.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"
#include "engine/store/save_store.h"
#include "game/family/keys.h"

#include <algorithm>

namespace game {

namespace fk = family_keys;

namespace {

constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kRed{1, 0, 0, 1};

// The texts the board shows, in English and by their Persian ids.
constexpr const char *kCompleted = "Mission Completed";
constexpr const char *kCompletedId = "boy_mission_done";
constexpr const char *kDoingId = "boy_mission_doing";
constexpr const char *kNeedId = "boy_need_level";

// Integer division that drops the remainder; a divisor of 0 switches the bonus off instead of
// crashing.
int divided(int n, int divisor)
{
	return divisor == 0 ? 0 : n / divisor;
}

} // namespace

// Grows by 50 a level: level 0 needs 50, level 3 needs 50 + 150 = 200.
int boyXpNeed(int level)
{
	return 50 + 50 * level;
}

// Both bonuses are rounded down before they are added, and the tool's is doubled after rounding.
// With base 5, level 7, divisor 3 and tool 4 this gives 5 + 2 + 2 × 1 = 9.
int missionYield(int base, int level, int divisor, int tool)
{
	return base + divided(level, divisor) + 2 * divided(tool, divisor);
}

// --- MissionBache ---

void MissionBache::describe(engine::Fields<MissionBache> &fields)
{
	fields.add("itemName", &MissionBache::itemName);
	fields.add("tedad", &MissionBache::tedad);
	fields.add("lvlTaqsim", &MissionBache::lvlTaqsim);
	fields.add("noeTool", &MissionBache::noeTool);
	fields.add("miXp", &MissionBache::miXp);
	fields.add("lvlNeed", &MissionBache::lvlNeed);
	fields.add("Btns", &MissionBache::Btns);
	fields.add("Text", &MissionBache::Text);
	fields.add("tedadText", &MissionBache::tedadText);
	fields.add("doing", &MissionBache::doing);
	fields.add("lvlXp", &MissionBache::lvlXp);
	fields.add("paper", &MissionBache::paper);
	fields.add("pics", &MissionBache::pics);
	fields.state("Lvl", &MissionBache::Lvl);
	fields.state("Xp", &MissionBache::Xp);
	fields.state("XpNeed", &MissionBache::XpNeed);
	fields.state("Day", &MissionBache::Day);
	fields.state("missionDay", &MissionBache::missionDay);
	fields.state("miAdad", &MissionBache::miAdad);
	fields.state("Active", &MissionBache::Active);
	fields.state("kolangLvl", &MissionBache::kolangLvl);
	fields.state("tabarLvl", &MissionBache::tabarLvl);
	fields.state("selahLvl", &MissionBache::selahLvl);
	fields.state("tedadToGive", &MissionBache::tedadToGive);
	fields.state("zaban", &MissionBache::zaban);
	fields.action("SelectMission", &MissionBache::SelectMission);
}

bool MissionBache::english() const
{
	return zaban == core_keys::kEnglish;
}

// A Persian text missing from the content falls back to the English one, so a status line is not
// left blank.
std::string MissionBache::line(const char *id, const char *englishText) const
{
	if(english())
		return englishText;
	const std::string *persian = engine().content().text("fa", id);
	return persian ? *persian : englishText;
}

// A mission number outside the list, or an entry with no label, is passed over, so callers need
// not check a number that came from the save.
void MissionBache::setText(int mission, const std::string &text)
{
	if(const engine::Ref<engine::Label> *ref = engine::entryAt(Text, mission))
		if(engine::Label *label = ref->get())
			label->text = text;
}

void MissionBache::disableButtons()
{
	for(const engine::Ref<engine::Button> &ref : Btns)
		if(engine::Button *button = ref.get())
			button->interactable = false;
}

int MissionBache::toolLevel(int kind) const
{
	switch(kind) {
	case 1:
		return kolangLvl;
	case 2:
		return tabarLvl;
	case 3:
		return selahLvl;
	default:
		return 0;
	}
}

// The order matters: the save is read first, then a returned mission is paid, then a level-up is
// applied, and last the board's lines are written from the final level. A mission begun today only
// shows its line and blocks the buttons; a stamp of any other day counts as a return.
void MissionBache::onBegin()
{
	engine::SaveStore &s = store();
	Day = s.getInt(fk::kDay);
	missionDay = s.getInt(fk::kBoyMissionDay);
	miAdad = s.getInt(fk::kBoyMissionNum);
	Lvl = s.getInt(fk::kBoyLevel);
	Xp = s.getInt(fk::kBoyXp);
	kolangLvl = s.getInt(fk::kKolangBoy);
	tabarLvl = s.getInt(fk::kTabarBoy);
	selahLvl = s.getInt(fk::kSelahBoy);
	zaban = s.getString(fk::kLanguage);
	XpNeed = boyXpNeed(Lvl);
	Active = s.getInt(fk::kActiveMission) == 1;

	if(Active && missionDay == Day) {
		setText(miAdad, english() ? doing : line(kDoingId, doing.c_str()));
		disableButtons();
	} else if(Active) {
		// Cleared before the reward is worked out, so one mission pays once even if the board
		// begins again the same day.
		s.setInt(fk::kActiveMission, 0);
		// A saved mission the board does not have (a damaged save) finishes without a reward.
		const std::string *item = engine::entryAt(itemName, miAdad);
		// The lists run in parallel and may differ in length, so the reward needs an entry in all
		// four; a missing tool entry merely counts as no tool.
		const int *base = engine::entryAt(tedad, miAdad);
		const int *divisor = engine::entryAt(lvlTaqsim, miAdad);
		const int *xp = engine::entryAt(miXp, miAdad);
		if(item && base && divisor && xp) {
			Xp = s.addInt(fk::kBoyXp, *xp);
			const int *tool = engine::entryAt(noeTool, miAdad);
			// Uses the level from before the level-up below, so experience from this mission
			// raises only later yields.
			tedadToGive = missionYield(*base, Lvl, *divisor, toolLevel(tool ? *tool : 0));
			s.addInt(*item, tedadToGive);
			routines().start("complteTxt", complteTxt());
		}
	}

	// One level at most each time the board begins, with the surplus carried over: at level 2 with
	// 170 experience, 150 is spent, leaving level 3 with 20 out of 200.
	if(Xp >= XpNeed && Lvl < kTopLevel) {
		const int old = XpNeed;
		Lvl += 1;
		s.setInt(fk::kBoyLevel, Lvl);
		Xp -= old;
		s.setInt(fk::kBoyXp, Xp);
		XpNeed = boyXpNeed(Lvl);
	}

	if(engine::Label *label = lvlXp.get()) {
		if(Lvl < kTopLevel) {
			label->text = "Lvl " + std::to_string(Lvl) + "        Xp " + std::to_string(Xp) + "/" +
			              std::to_string(XpNeed);
		} else {
			label->text = "Lvl " + std::to_string(kTopLevel) + "          MAX";
		}
	}
	// At the top level the experience is reset to 0 on every begin, so it does not pile up in the
	// save, and a saved level above the top is brought back down to it.
	if(Lvl >= kTopLevel) {
		Lvl = kTopLevel;
		Xp = 0;
		s.setInt(fk::kBoyLevel, kTopLevel);
		s.setInt(fk::kBoyXp, 0);
	}

	// Goes to the longest of the lists and looks each entry up separately, so one short list does
	// not cut off the others' missions.
	const std::size_t missions = std::max({tedad.size(), tedadText.size(), Btns.size(), Text.size()});
	for(std::size_t i = 0; i < missions; ++i) {
		const int m = static_cast<int>(i);
		const int *base = engine::entryAt(tedad, m);
		const int *divisor = engine::entryAt(lvlTaqsim, m);
		const int *xp = engine::entryAt(miXp, m);
		if(const engine::Ref<engine::Label> *ref = engine::entryAt(tedadText, m))
			if(engine::Label *label = ref->get(); label && base)
				label->text = "x" + std::to_string(*base + divided(Lvl, divisor ? *divisor : 0)) + "   xp" +
				              std::to_string(xp ? *xp : 0);
		const int *need = engine::entryAt(lvlNeed, m);
		// Only locks, never unlocks: a button for which the level suffices keeps the state it
		// already has, including the block set while the boy is away.
		if(need && Lvl < *need) {
			if(const engine::Ref<engine::Button> *ref = engine::entryAt(Btns, m))
				if(engine::Button *button = ref->get())
					button->interactable = false;
			setText(m, english() ? "Need Lvl " + std::to_string(*need) + " To Unlock"
			                     : line(kNeedId, "Need Lvl ") + " " + std::to_string(*need));
		}
	}
}

// The mission number and text are kept in locals across the wait. The label is emptied only if it
// still holds that text, so a mission chosen within the three seconds keeps its new line.
engine::Routine MissionBache::complteTxt()
{
	const int m = miAdad;
	const std::string text = line(kCompletedId, kCompleted);
	setText(m, text);
	co_await engine::WaitSeconds{kCompletedSeconds};
	if(const engine::Ref<engine::Label> *ref = engine::entryAt(Text, m))
		if(engine::Label *label = ref->get(); label && label->text == text)
			label->text.clear();
}

void MissionBache::SelectMission(int adad)
{
	// Only a mission of the board's, while the boy is at home.
	if(!engine::entryAt(itemName, adad) || store().getInt(fk::kActiveMission) == 1)
		return;
	// Writes the save only; the fields read in onBegin keep their old values until the board
	// begins again, which is why the check above asks the store and not Active.
	engine::SaveStore &s = store();
	s.setInt(fk::kActiveMission, 1);
	s.setInt(fk::kBoyMissionDay, s.getInt(fk::kDay));
	s.setInt(fk::kBoyMissionNum, adad);
	setText(adad, english() ? doing : line(kDoingId, doing.c_str()));
	disableButtons();
	engine::setActive(paper, true);
	if(const engine::ObjectRef *pic = engine::entryAt(pics, adad))
		engine::setActive(*pic, true);
}

// --- paperMissionBoy ---

void paperMissionBoy::describe(engine::Fields<paperMissionBoy> &fields)
{
	fields.add("paper", &paperMissionBoy::paper);
	fields.add("pics", &paperMissionBoy::pics);
}

// Shows the note only for a mission stamped with today's day. An older one is left alone here,
// since paying it and clearing the flag belong to the board.
void paperMissionBoy::onBegin()
{
	const engine::SaveStore &s = store();
	if(s.getInt(fk::kActiveMission) != 1 || s.getInt(fk::kBoyMissionDay) != s.getInt(fk::kDay))
		return;
	engine::setActive(paper, true);
	if(const engine::ObjectRef *pic = engine::entryAt(pics, s.getInt(fk::kBoyMissionNum)))
		engine::setActive(*pic, true);
}

// --- BoyCraft ---

void BoyCraft::describe(engine::Fields<BoyCraft> &fields)
{
	fields.add("esmItemLazem", &BoyCraft::esmItemLazem);
	fields.add("tedadItemLazem", &BoyCraft::tedadItemLazem);
	fields.add("tedadText", &BoyCraft::tedadText);
	fields.add("itemName", &BoyCraft::itemName).required();
	fields.add("saveNum", &BoyCraft::saveNum);
	fields.add("lvlNeed", &BoyCraft::lvlNeed);
	fields.add("Lock", &BoyCraft::Lock);
	fields.add("Btn", &BoyCraft::Btn);
	fields.add("things", &BoyCraft::things);
	fields.add("Tik", &BoyCraft::Tik);
	fields.add("craftSfx", &BoyCraft::craftSfx);
	fields.state("curItems", &BoyCraft::curItems);
	fields.state("TikKhorde", &BoyCraft::TikKhorde);
	fields.state("tedadOk", &BoyCraft::tedadOk);
	fields.action("BUY", &BoyCraft::BUY);
}

// The lock is judged once, at the start; BUY checks the level again against the save.
void BoyCraft::onBegin()
{
	if(store().getInt(fk::kBoyLevel) >= lvlNeed)
		engine::setActive(Lock, false);
}

// Refills curItems and tedadOk from the save on each call and goes through the whole list even
// after a shortage, because the labels need every count. Holding 3 and 10 where 5 and 10 are
// needed gives tedadOk 1 and false. A material without an amount needs 0, and an empty list counts
// as enough.
bool BoyCraft::enough()
{
	const engine::SaveStore &s = store();
	curItems.assign(esmItemLazem.size(), 0);
	tedadOk = 0;
	bool all = true;
	for(std::size_t i = 0; i < esmItemLazem.size(); ++i) {
		curItems[i] = s.getInt(esmItemLazem[i]);
		const int need = i < tedadItemLazem.size() ? tedadItemLazem[i] : 0;
		if(curItems[i] >= need)
			tedadOk += 1;
		else
			all = false;
	}
	return all;
}

// Calls enough() for the counts it stores, not for its answer. Labels come before the owned check,
// so the last update after a purchase still shows the reduced amounts; after that TikKhorde ends
// the work.
void BoyCraft::onLateTick()
{
	if(TikKhorde)
		return;
	enough();
	for(std::size_t i = 0; i < tedadText.size() && i < curItems.size(); ++i)
		if(engine::Label *label = tedadText[i].get()) {
			const int need = i < tedadItemLazem.size() ? tedadItemLazem[i] : 0;
			label->text = std::to_string(curItems[i]) + " (" + std::to_string(need) + ")";
			label->color = curItems[i] >= need ? kWhite : kRed;
		}
	// A saved level above saveNum also counts as owned, so the offer of level 1 is ticked off for
	// a boy who has level 2.
	if(store().getInt(itemName) >= saveNum) {
		engine::setActive(Btn, false);
		for(const engine::ObjectRef &thing : things)
			engine::setActive(thing, false);
		engine::setActive(Tik, true);
		TikKhorde = true;
	}
}

void BoyCraft::BUY()
{
	engine::SaveStore &s = store();
	// A locked or bought tool is not sold again (a key can press a button the lock only covers).
	if(s.getInt(fk::kBoyLevel) < lvlNeed || s.getInt(itemName) >= saveNum || !enough())
		return;
	// enough() has just refilled curItems in the check above, so the subtraction works on current
	// amounts and cannot go below zero for a material listed once.
	for(std::size_t i = 0; i < esmItemLazem.size(); ++i) {
		const int need = i < tedadItemLazem.size() ? tedadItemLazem[i] : 0;
		s.setInt(esmItemLazem[i], curItems[i] - need);
	}
	s.setInt(itemName, saveNum);
	if(engine::AudioSource *sound = craftSfx.get())
		sound->play();
}

} // namespace game
