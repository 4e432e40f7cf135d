#pragma once
// The boy's missions: one a day from his board, back on a later day with what he gathered, his level and
// experience, and the tools bought for him with materials.

#include "engine/audio/audio_source.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"
#include "engine/ui/ui.h"

#include <string>
#include <vector>

namespace game {

// The experience the boy needs for his next level, from level `level`.
int boyXpNeed(int level);
// What mission brings: base + level ÷ divisor + 2 × (tool ÷ divisor), each division by 0 counting as 0.
int missionYield(int base, int level, int divisor, int tool);

// The boy's mission board.
class MissionBache final : public engine::Component {
public:
	static constexpr int kTopLevel = 30;
	static constexpr float kCompletedSeconds = 3; // "Mission Completed" shows this long

	std::vector<std::string> itemName;                 // the item key each mission brings
	std::vector<int> tedad;                            // its base amount
	std::vector<int> lvlTaqsim;                        // the divisor of the level and tool bonuses
	std::vector<int> noeTool;                          // the tool used: 0 none, 1 pickaxe, 2 axe, 3 weapon
	std::vector<int> miXp;                             // the experience it gives the boy
	std::vector<int> lvlNeed;                          // the boy's level it needs
	std::vector<engine::Ref<engine::Button>> Btns;     // the mission buttons
	std::vector<engine::Ref<engine::Label>> Text;      // each mission's status line
	std::vector<engine::Ref<engine::Label>> tedadText; // each mission's yield line
	std::string doing;                                 // the English line while a mission is under way
	engine::Ref<engine::Label> lvlXp;                  // the boy's level line
	engine::ObjectRef paper;                           // the note that the boy is away
	std::vector<engine::ObjectRef> pics;               // a picture per mission, on the note

	int Lvl = 0;         // state: "boy-level"
	int Xp = 0;          // state: "Boy-xp"
	int XpNeed = 50;     // state: experience for the next level
	int Day = 0;         // state: "Day"
	int missionDay = 0;  // state: "boy-mission-day"
	int miAdad = 0;      // state: "boy-mission-num"
	bool Active = false; // state: a mission is under way or waiting to be collected
	int kolangLvl = 0;   // state: "KolangBoy"
	int tabarLvl = 0;    // state: "TabarBoy"
	int selahLvl = 0;    // state: "SelahBoy"
	int tedadToGive = 0; // state: the last mission's yield
	std::string zaban;   // state: the language

	void onBegin() override; // the mission's return, a level-up and the board's lines

	void SelectMission(int adad); // a mission button: the boy leaves on mission `adad`

	static void describe(engine::Fields<MissionBache> &fields);

private:
	engine::Routine complteTxt(); // "Mission Completed", emptied after 3 s
	bool english() const;
	std::string line(const char *id, const char *englishText) const; // a stored text in the language
	void setText(int mission, const std::string &text);
	void disableButtons();
	int toolLevel(int kind) const;
};

// The note that the boy is away, where the board is not.
class paperMissionBoy final : public engine::Component {
public:
	engine::ObjectRef paper;             // the note
	std::vector<engine::ObjectRef> pics; // a picture per mission

	void onBegin() override;

	static void describe(engine::Fields<paperMissionBoy> &fields);
};

// One tool for the boy, bought once with materials.
class BoyCraft final : public engine::Component {
public:
	std::vector<std::string> esmItemLazem;             // the materials' keys
	std::vector<int> tedadItemLazem;                   // how many of each
	std::vector<engine::Ref<engine::Label>> tedadText; // each material's label: held (needed)
	std::string itemName;                              // the tool's key
	int saveNum = 1;                                   // the level written when bought
	int lvlNeed = 0;                                   // the boy's level it needs
	engine::ObjectRef Lock;                            // shown while the boy's level is too low
	engine::ObjectRef Btn;                             // the buy button
	std::vector<engine::ObjectRef> things;             // what goes with the button once bought
	engine::ObjectRef Tik;                             // the owned mark
	engine::Ref<engine::AudioSource> craftSfx;         // the purchase's sound

	std::vector<int> curItems; // state: the materials held
	bool TikKhorde = false;    // state: bought; no more checks
	int tedadOk = 0;           // state: materials held in the needed amount

	void onBegin() override;
	void onLateTick() override; // the labels, and the owned look once bought

	void BUY(); // buys with every material held in the needed amount, else nothing

	static void describe(engine::Fields<BoyCraft> &fields);

private:
	bool enough(); // reads every material; whether each is held in the needed amount
};

} // namespace game
