#pragma once
// Delivery missions. A giver is the name N its parts share: the offer (TakeMissions), the delivery button
// (MissionManager) and its missions-menu entry (MissionMenu). Taking a mission raises N's "ActiveMission" to
// k and marks it in progress; walking into the giver's delivery area (CheckMission) shows the delivery
// button, white with enough of entry k's item, red without; delivering hands the items over (kill counters
// are only read), pays coins and experience and opens the reward panel, whose ad can pay it once more.
// Entry 0 of the lists is never used: the mission taken first is entry 1.

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"
#include "engine/ui/ui.h"
#include "game/core/player_state.h"

#include <string>
#include <vector>

namespace game {

class CheckMission;

// The offer at the giver: the picture of the mission it offers, and the take button's operation.
class TakeMissions final : public engine::Component {
public:
	std::vector<std::string> Axesh;        // one picture per mission of the chain; its length is the chain's
	engine::ObjectRef Ax;                  // shows the offered mission's picture (a Sprite or an Image)
	engine::ObjectRef Btn;                 // shown once a mission is taken
	bool inside = false;                   // Btn is not shown
	engine::Ref<engine::AudioSource> seda; // played on taking
	engine::ObjectRef takeButton;          // the button that takes it, hidden with the offer

	void onBegin() override; // hides the offer while a mission is in progress or the chain is done
	void Take();             // takes the offered mission

	static void describe(engine::Fields<TakeMissions> &fields);
};

// The delivery button of a giver (named N), the menu text of its mission and its reward panel.
class MissionManager final : public engine::Component {
public:
	std::vector<std::string> itemName;   // item key of mission k
	std::vector<int> tedadLazem;         // amount needed
	std::vector<int> pol;                // coin reward
	std::vector<int> xp;                 // experience reward
	std::vector<std::string> EnglishEsm; // item name in English, for the menu
	std::vector<std::string> FarsiEsm;   // item name in Persian (stored form)
	std::string EsmShakhsEn;             // the giver's name in English
	std::string EsmShakhs;               // the giver's name in Persian (stored form)
	std::vector<std::string> Axa;        // the menu's mission pictures
	engine::Ref<engine::Image> Ax;       // the menu entry's picture
	engine::Ref<engine::Label> txt;      // the menu entry's text
	engine::ObjectRef Complete;          // the reward panel, with its rewarded-ad placement
	engine::Ref<engine::Label> polTxt;   // the panel's coin reward
	engine::Ref<engine::Label> xpTxt;    // the panel's experience reward
	engine::ObjectRef AdBtn;             // the panel's button that doubles the reward
	engine::Ref<CheckMission> chck;      // the delivery area
	bool English = false;                // state: the menu text is built in English (the saved language)
	int Adad = 0;                        // state: k, the mission in progress
	int itemHamrah = 0;                  // state: count held at the last check
	int itemkMikhad = 0;                 // state: count needed
	engine::Ref<engine::Image> btn;      // state: the button's image (white: enough, red: not)
	int paidCoin = 0;                    // state: the last delivery's coins, which the ad may pay again
	int paidXp = 0;                      // state: the last delivery's experience
	bool doubleDue = false;              // state: the last delivery's reward may still be doubled once

	void onCreate() override; // takes the button's image

	void CheckKon();    // the player arrived: counts the item and colours the button
	void Yess();        // delivers the mission in progress
	void MenuMission(); // writes the menu entry's text and picture
	void AdReward();    // the reward ad was watched: the same reward again, once per delivery

	static void describe(engine::Fields<MissionManager> &fields);

private:
	bool mission(int &k, const std::string *&item, int &amount) const; // the mission in progress, if any
};

// The delivery area, near the giver: shows the delivery button to a player on foot while a mission of that
// giver is in progress.
class CheckMission final : public engine::Component {
public:
	engine::Ref<MissionManager> manage; // the giver's delivery button
	engine::Ref<engine::Animator> Anim; // state: the button's animator (its bool "fade")
	engine::ObjectRef btn;              // state: the button's object, named N
	engine::Ref<RidingState> joy;       // state: the joystick, read for riding

	void onBegin() override; // takes the button and the joystick, and switches the button off
	void onAreaEnter(const engine::Contact &contact) override;
	void onAreaExit(const engine::Contact &contact) override;
	void Khamosh(); // switches the button off

	static void describe(engine::Fields<CheckMission> &fields);

private:
	void show(bool on);
};

// One giver's entry in the missions menu (named N): visible only while its mission is in progress.
class MissionMenu final : public engine::Component {
public:
	std::vector<engine::ObjectRef>
	    Missions;                       // one shared entry (New), or one prepared entry per mission index
	bool New = false;                   // one shared entry whose text the giver's MissionManager writes
	engine::Ref<MissionManager> manage; // that MissionManager
	int Adad = 0;                       // state: N's "ActiveMission"

	void CheckMamoriat(); // shows or hides the entry

	static void describe(engine::Fields<MissionMenu> &fields);
};

// The missions menu's open button.
class OpenMamoriat final : public engine::Component {
public:
	std::vector<engine::Ref<MissionMenu>> Mamoriata; // every giver's entry
	engine::ObjectRef Khali;                         // shown when no entry is (nothing in progress); optional

	void DokmeOpen(); // brings every entry up to date

	static void describe(engine::Fields<OpenMamoriat> &fields);
};

// A second chain takes over: 0.3 s after the start, each first-chain offer that is not shown has its
// replacement shown.
class CheckMiss2 final : public engine::Component {
public:
	std::vector<engine::ObjectRef> Miss1; // the first-chain offers
	std::vector<engine::ObjectRef> Miss2; // the offers that replace them, index for index

	void onBegin() override;

	static void describe(engine::Fields<CheckMiss2> &fields);

private:
	engine::Routine replace();
};

// The lost dog lying in the world: picked up once.
class HapoGir final : public engine::Component {
public:
	engine::ObjectRef getBtn; // the button that picks it up, hidden with it; optional

	void onBegin() override; // gone for good once picked up
	void GetDog();           // "Hapo Mona" = 3, and the dog is gone

	static void describe(engine::Fields<HapoGir> &fields);
};

// Shows the dog at its owner's hut once the errand is delivered.
class CheckHapoMona final : public engine::Component {
public:
	engine::ObjectRef hapo; // the dog at the hut

	void onLateTick() override;

	static void describe(engine::Fields<CheckHapoMona> &fields);
};

// The Persian menu text of a mission, in stored (display) order, from the stored words.
std::string persianMissionText(int amount, const std::string &item, const std::string &giver, int coins,
                               int xp, const std::string &deliver, const std::string &to,
                               const std::string &reward, const std::string &coinWord);

} // namespace game
