/*
 * Runs chains of delivery missions whose progress is saved under keys built from an object's name,
 * so the offer, the delivery button and the menu of one giver must carry the same name. Take()
 * sets the taken flag and moves the index on. Walking into a CheckMission area then shows the
 * delivery button, and Yess() takes the items, pays and clears the flag. AdReward() can pay the
 * same sum once more. The rest fills the missions menu, uncovers a second chain of offers and
 * handles the lost dog.
 */
#include "game/missions/missions.h"

#include "engine/core/bounded.h"
#include "engine/data/content.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"
#include "engine/store/save_store.h"
#include "game/core/contract_ref.h"
#include "game/core/experience.h"
#include "game/core/keys.h"
#include "game/core/rewarded_ad.h"
#include "game/missions/keys.h"

namespace game {

namespace {

constexpr const char *kPlayerTag = "Player";
constexpr double kSecondChainWait = 0.3; // seconds before the second chain looks at the first's offers

const engine::Color kEnough{1, 1, 1, 1}; // the delivery button with enough items
const engine::Color kTooFew{1, 0, 0, 1}; // and without

// Shows a picture on an object's Sprite or Image.
void showPicture(const engine::ObjectRef &ref, const std::string &picture)
{
	engine::GameObject *o = ref.get();
	if(!o)
		return;
	if(auto *sprite = o->get<engine::Sprite>())
		sprite->sprite = picture;
	else if(auto *image = o->get<engine::Image>())
		image->sprite = picture;
}

void setText(const engine::Ref<engine::Label> &ref, const std::string &text)
{
	if(engine::Label *label = ref.get())
		label->text = text;
}

bool isKillCounter(const std::string &key)
{
	// Yess() asks this before subtracting: a kill count stays whole after a delivery, while other
	// items are used up.
	return key == missions_keys::kCronaKill || key == missions_keys::kCronaKing;
}

} // namespace

// TakeMissions ------------------------------------------------------------------------------------------

void TakeMissions::describe(engine::Fields<TakeMissions> &fields)
{
	fields.add("Axesh", &TakeMissions::Axesh);
	fields.add("Ax", &TakeMissions::Ax);
	fields.add("Btn", &TakeMissions::Btn);
	fields.add("inside", &TakeMissions::inside);
	fields.add("seda", &TakeMissions::seda);
	fields.add("takeButton", &TakeMissions::takeButton);
	fields.action("Take", &TakeMissions::Take);
}

void TakeMissions::onBegin()
{
	const engine::SaveStore &s = store();
	const std::string &giver = object().name;
	if(s.getInt(missions_keys::takenKey(giver)) == 1) {
		object().setActive(false);
		if(!inside)
			engine::setActive(Btn, true);
		return;
	}
	// A finished chain offers nothing; so does a saved index that names no mission of it.
	const std::string *picture = engine::entryAt(Axesh, s.getInt(missions_keys::activeMissionKey(giver)));
	if(!picture) {
		object().setActive(false);
		return;
	}
	showPicture(Ax, *picture);
}

void TakeMissions::Take()
{
	engine::SaveStore &s = store();
	const std::string &giver = object().name;
	// Taken already, or nothing left to take: a second press must not skip a mission.
	if(s.getInt(missions_keys::takenKey(giver)) == 1 ||
	   !engine::entryAt(Axesh, s.getInt(missions_keys::activeMissionKey(giver))))
		return;
	if(engine::AudioSource *sound = seda.get())
		sound->play();
	s.setInt(missions_keys::takenKey(giver), 1);
	// The offer's picture was entry k of Axesh, and the mission in progress is k + 1. A first
	// mission is thus offered at index 0, and MissionManager reads it from entry 1 of its own
	// lists.
	s.addInt(missions_keys::activeMissionKey(giver), 1);
	engine::setActive(takeButton, false);
	object().setActive(false);
	if(!inside)
		engine::setActive(Btn, true);
}

// MissionManager ----------------------------------------------------------------------------------------

void MissionManager::describe(engine::Fields<MissionManager> &fields)
{
	fields.namesSavedKeys();
	fields.add("itemName", &MissionManager::itemName);
	fields.add("tedadLazem", &MissionManager::tedadLazem);
	fields.add("pol", &MissionManager::pol);
	fields.add("xp", &MissionManager::xp);
	fields.add("EnglishEsm", &MissionManager::EnglishEsm);
	fields.add("FarsiEsm", &MissionManager::FarsiEsm);
	fields.add("EsmShakhsEn", &MissionManager::EsmShakhsEn);
	fields.add("EsmShakhs", &MissionManager::EsmShakhs);
	fields.add("Axa", &MissionManager::Axa);
	fields.add("Ax", &MissionManager::Ax);
	fields.add("txt", &MissionManager::txt);
	fields.add("Complete", &MissionManager::Complete);
	fields.add("polTxt", &MissionManager::polTxt);
	fields.add("xpTxt", &MissionManager::xpTxt);
	fields.add("AdBtn", &MissionManager::AdBtn);
	fields.add("chck", &MissionManager::chck);
	fields.state("English", &MissionManager::English);
	fields.state("Adad", &MissionManager::Adad);
	fields.state("itemHamrah", &MissionManager::itemHamrah);
	fields.state("itemkMikhad", &MissionManager::itemkMikhad);
	fields.state("btn", &MissionManager::btn);
	fields.state("paidCoin", &MissionManager::paidCoin);
	fields.state("paidXp", &MissionManager::paidXp);
	fields.state("doubleDue", &MissionManager::doubleDue);
	fields.action("CheckKon", &MissionManager::CheckKon);
	fields.action("Yess", &MissionManager::Yess);
	fields.action("MenuMission", &MissionManager::MenuMission);
	fields.action("AdReward", &MissionManager::AdReward);
}

void MissionManager::onCreate()
{
	btn = engine::refTo<engine::Image>(get<engine::Image>());
}

// Checks one index against four lists, so after true the callers can use pol[k] and xp[k] without
// a range test. A negative amount is refused, since subtracting it would add items. On false, `k`
// has already been written and `item` may be null.
bool MissionManager::mission(int &k, const std::string *&item, int &amount) const
{
	k = store().getInt(missions_keys::activeMissionKey(object().name));
	item = engine::entryAt(itemName, k);
	const int *needed = engine::entryAt(tedadLazem, k);
	if(!item || !needed || !engine::entryAt(pol, k) || !engine::entryAt(xp, k) || *needed < 0)
		return false;
	amount = *needed;
	return true;
}

void MissionManager::CheckKon()
{
	const std::string *item = nullptr;
	int amount = 0;
	if(!mission(Adad, item, amount))
		return; // a saved index that names no mission: nothing to deliver
	itemHamrah = store().getInt(*item);
	itemkMikhad = amount;
	// Holding 3 of 5 paints the button red, 5 of 5 white. The colour is only a hint; Yess() counts
	// again.
	if(engine::Image *image = btn.get())
		image->color = itemHamrah >= itemkMikhad ? kEnough : kTooFew;
}

void MissionManager::Yess()
{
	engine::SaveStore &s = store();
	const std::string &giver = object().name;
	const std::string *item = nullptr;
	int k = 0, amount = 0;
	// Only a mission in progress is delivered, and only one the lists describe.
	if(s.getInt(missions_keys::takenKey(giver)) != 1 || !mission(k, item, amount))
		return;
	// Counted again now: the inventory may have changed since the player walked up.
	Adad = k;
	itemHamrah = s.getInt(*item);
	itemkMikhad = amount;
	if(itemHamrah < itemkMikhad) {
		CheckKon();
		return;
	}
	// Cleared before the payout, so another press stops at the taken test above. The index stays,
	// as Take() already moved it: it now names the next offer.
	s.setInt(missions_keys::takenKey(giver), 0);
	if(!isKillCounter(*item))
		itemHamrah = s.addInt(*item, -amount);
	// Kept in fields because AdReward() comes later and must double what was paid, even if another
	// mission has been taken by then and the index has moved.
	paidCoin = pol[static_cast<std::size_t>(k)];
	paidXp = xp[static_cast<std::size_t>(k)];
	s.addInt(core_keys::kCoin, paidCoin);
	addExperience(scene(), paidXp);
	doubleDue = true;
	engine::setActive(Complete, true);
	engine::setActive(AdBtn, true);
	setText(polTxt, std::to_string(paidCoin));
	setText(xpTxt, std::to_string(paidXp));
	if(*item == missions_keys::kLostDog)
		s.setInt(missions_keys::kLostDogHome, 1);
	// The area shows and hides its manager's whole object, so this call hides the delivery button
	// although the player may still stand in the area.
	if(CheckMission *area = chck.get())
		area->Khamosh();
	if(engine::GameObject *panel = Complete.get())
		requestAds(*panel);
}

void MissionManager::AdReward()
{
	// Once per delivery, whatever the ads report.
	if(!doubleDue)
		return;
	doubleDue = false;
	store().addInt(core_keys::kCoin, paidCoin);
	addExperience(scene(), paidXp);
	// Yess() made the first payment, so one more is added and a label of 50 becomes 100. The
	// doubling is done in long long because twice a large int could overflow.
	setText(polTxt, std::to_string(2 * static_cast<long long>(paidCoin)));
	setText(xpTxt, std::to_string(2 * static_cast<long long>(paidXp)));
	engine::setActive(AdBtn, false);
}

std::string persianMissionText(int amount, const std::string &item, const std::string &giver, int coins,
                               int xp, const std::string &deliver, const std::string &to,
                               const std::string &reward, const std::string &coinWord)
{
	// Joins the parts from last to first, the reverse of the English sentence. For 3 apples, 50
	// coins and 10 xp it starts with Xp10 and ends with apples, 3 and the deliver word, so it
	// makes sense when taken from the right end.
	return "Xp" + std::to_string(xp) + " " + coinWord + " " + std::to_string(coins) + " " + reward + " " +
	       giver + " " + to + " " + item + " " + std::to_string(amount) + " " + deliver;
}

void MissionManager::MenuMission()
{
	const std::string *item = nullptr;
	int amount = 0;
	if(!mission(Adad, item, amount))
		return;
	const std::size_t k = static_cast<std::size_t>(Adad);
	// A saved language other than the English one takes the Persian branch.
	English = store().getString(core_keys::kLanguage) == core_keys::kEnglish;
	if(English) {
		// Without a display name for this mission the item's save key is shown, so the text still
		// names something.
		const std::string *name = engine::entryAt(EnglishEsm, Adad);
		setText(txt, "Deliver " + std::to_string(amount) + " " + (name ? *name : *item) + " To " +
		                 EsmShakhsEn + " -  Reward: " + std::to_string(pol[k]) + "coin  " +
		                 std::to_string(xp[k]) + "xp   ");
	} else {
		const engine::Content &content = engine().content();
		auto word = [&](const char *id) {
			const std::string *w = content.text("fa", id);
			return w ? *w : std::string();
		};
		const std::string *name = engine::entryAt(FarsiEsm, Adad);
		setText(txt, persianMissionText(amount, name ? *name : *item, EsmShakhs, pol[k], xp[k],
		                                word("mission_deliver"), word("mission_to"), word("mission_reward"),
		                                word("mission_coins")));
	}
	if(const std::string *picture = engine::entryAt(Axa, Adad))
		if(engine::Image *image = Ax.get())
			image->sprite = *picture;
}

// CheckMission ------------------------------------------------------------------------------------------

void CheckMission::describe(engine::Fields<CheckMission> &fields)
{
	fields.add("manage", &CheckMission::manage).required();
	fields.state("Anim", &CheckMission::Anim);
	fields.state("btn", &CheckMission::btn);
	fields.state("joy", &CheckMission::joy);
	fields.action("Khamosh", &CheckMission::Khamosh);
}

void CheckMission::onBegin()
{
	if(MissionManager *manager = manage.get()) {
		// `btn` is the manager's whole object, not just its image: its name is also the giver's
		// name that onAreaEnter() uses for the taken key.
		btn = engine::refTo(&manager->object());
		Anim = engine::refTo<engine::Animator>(manager->get<engine::Animator>());
	}
	joy = contractRef(scene().findComponent<RidingState>(true));
	// Comes last because show() works through `btn` and `Anim`, which the lines above fill.
	show(false);
}

void CheckMission::show(bool on)
{
	engine::setActive(btn, on);
	if(engine::Animator *anim = Anim.get())
		anim->setBool("fade", on);
}

void CheckMission::onAreaEnter(const engine::Contact &contact)
{
	if(contact.otherTag != kPlayerTag)
		return;
	// With no RidingState in the scene the reference is empty and the player counts as on foot.
	const RidingState *stick = joy.get();
	if(stick && stick->riding())
		return; // the player must get off the horse
	engine::GameObject *button = btn.get();
	if(!button || store().getInt(missions_keys::takenKey(button->name)) != 1)
		return;
	// Counted before the button shows, so it appears in the right colour for the items held now.
	if(MissionManager *manager = manage.get())
		manager->CheckKon();
	show(true);
}

void CheckMission::onAreaExit(const engine::Contact &contact)
{
	if(contact.otherTag == kPlayerTag)
		show(false);
}

void CheckMission::Khamosh()
{
	show(false);
}

// The missions menu -------------------------------------------------------------------------------------

void MissionMenu::describe(engine::Fields<MissionMenu> &fields)
{
	fields.add("Missions", &MissionMenu::Missions);
	fields.add("New", &MissionMenu::New);
	fields.add("manage", &MissionMenu::manage);
	fields.state("Adad", &MissionMenu::Adad);
	fields.action("CheckMamoriat", &MissionMenu::CheckMamoriat);
}

void MissionMenu::CheckMamoriat()
{
	const engine::SaveStore &s = store();
	const std::string &giver = object().name;
	Adad = s.getInt(missions_keys::activeMissionKey(giver));
	// An index of 0 means no mission was taken yet. With `New` set, entry 0 is one shared panel
	// that MenuMission() refills; otherwise the index picks the entry, so 2 shows Missions[2].
	if(Adad > 0) {
		if(New) {
			if(const engine::ObjectRef *entry = engine::entryAt(Missions, 0)) {
				engine::setActive(*entry, true);
				if(MissionManager *manager = manage.get())
					manager->MenuMission();
			}
		} else if(const engine::ObjectRef *entry = engine::entryAt(Missions, Adad))
			engine::setActive(*entry, true);
	}
	// Must follow the block above, which looks at the index alone: after a delivery the index is
	// still above 0, and this step hides the entry again.
	if(s.getInt(missions_keys::takenKey(giver)) == 0) {
		if(New) {
			if(const engine::ObjectRef *entry = engine::entryAt(Missions, 0))
				engine::setActive(*entry, false);
		} else
			for(const engine::ObjectRef &entry : Missions)
				engine::setActive(entry, false);
	}
}

void OpenMamoriat::describe(engine::Fields<OpenMamoriat> &fields)
{
	fields.add("Mamoriata", &OpenMamoriat::Mamoriata);
	fields.add("Khali", &OpenMamoriat::Khali);
	fields.action("DokmeOpen", &OpenMamoriat::DokmeOpen);
}

void OpenMamoriat::DokmeOpen()
{
	bool any = false;
	for(const engine::Ref<MissionMenu> &ref : Mamoriata)
		if(MissionMenu *menu = ref.get()) {
			// Refreshed before its entries are looked at, as CheckMamoriat() sets the active flags
			// read here. One active entry in one menu is enough to keep `Khali` hidden.
			menu->CheckMamoriat();
			for(const engine::ObjectRef &entry : menu->Missions)
				if(engine::GameObject *o = entry.get())
					any = any || o->activeSelf();
		}
	engine::setActive(Khali, !any);
}

// The second chain and the lost dog --------------------------------------------------------------------

void CheckMiss2::describe(engine::Fields<CheckMiss2> &fields)
{
	fields.add("Miss1", &CheckMiss2::Miss1);
	fields.add("Miss2", &CheckMiss2::Miss2);
}

void CheckMiss2::onBegin()
{
	if(Miss1.size() != Miss2.size())
		warn("Miss1 and Miss2 differ in length; only the first " +
		     std::to_string(std::min(Miss1.size(), Miss2.size())) + " are paired");
	routines().start("replace", replace());
}

engine::Routine CheckMiss2::replace()
{
	// Gives TakeMissions::onBegin() time to hide offers that are taken or finished. Looked at
	// sooner, a first offer could still be active and its second would stay off.
	co_await engine::WaitSeconds{kSecondChainWait};
	for(std::size_t i = 0; i < Miss1.size() && i < Miss2.size(); ++i)
		if(const engine::GameObject *first = Miss1[i].get(); first && !first->activeSelf())
			engine::setActive(Miss2[i], true);
}

void HapoGir::describe(engine::Fields<HapoGir> &fields)
{
	fields.add("getBtn", &HapoGir::getBtn);
	fields.action("GetDog", &HapoGir::GetDog);
}

void HapoGir::onBegin()
{
	// A count above 0 means the dog was picked up before, so it isn't there to find again.
	if(store().getInt(missions_keys::kLostDog) > 0)
		object().destroy();
}

void HapoGir::GetDog()
{
	// Set rather than added, so a repeat leaves it at 3. Yess() compares this count with the
	// amount a mission asks for.
	store().setInt(missions_keys::kLostDog, 3);
	engine::setActive(getBtn, false);
	object().destroy();
}

void CheckHapoMona::describe(engine::Fields<CheckHapoMona> &fields)
{
	fields.add("hapo", &CheckHapoMona::hapo);
}

void CheckHapoMona::onLateTick()
{
	// Watched each late tick, so the dog appears in the running scene soon after Yess() sets the
	// flag. Nothing here hides it again.
	if(store().getInt(missions_keys::kLostDogHome) > 0)
		engine::setActive(hapo, true);
}

} // namespace game
