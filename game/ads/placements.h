#pragma once
// The rewarded-ad placements with one show button each (interactable while an ad is ready), and the one
// whose buttons are pictures drawn white or grey (AdQlade). Each pays its reward only for an ad it showed
// that finished completed and rewarded.

#include "engine/scene/call.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"
#include "engine/ui/ui.h"
#include "game/ads/placement.h"

#include <string>
#include <vector>

namespace game {

class MissionManager;
class Moshtari;

// A chest opened by an ad: a random coin prize from Jaiize.
class AdChest final : public ButtonPlacement {
public:
	engine::ObjectRef Btns;         // the chest's buttons, hidden once it opens
	std::vector<int> Jaiize;        // the coin prizes, one drawn uniformly
	engine::Ref<engine::Label> txt; // says what was won
	engine::ObjectRef opnChst;      // the open chest, shown
	engine::ObjectRef CloseChst;    // the closed chest, hidden
	engine::ObjectRef opnBtn;       // the open button, hidden
	int won = 0;                    // state: the last prize paid

	void Show(); // the show button

	static void describe(engine::Fields<AdChest> &fields);

protected:
	void reward() override;
};

// The double-collection period: 72 seconds of pick-ups that count twice.
class AdDouble final : public ButtonPlacement {
public:
	engine::ObjectRef safe; // the offer, hidden once it pays

	void Show();

	static void describe(engine::Fields<AdDouble> &fields);

protected:
	void reward() override;
};

// A revival in a mini-game: the fruit eater (no flag), the unicorn (`unicorn`) or the ant smash (`morche`).
class AdMivekhor final : public ButtonPlacement {
public:
	bool morche = false;                     // the ant-smash game's revival
	bool unicorn = false;                    // the unicorn's revival
	std::vector<engine::Call> fruitRevive;   // revives the fruit eater (MiveKhorMovement.RevivePlyr)
	std::vector<engine::Call> unicornRevive; // revives the unicorn (KillUnicorn.Revive)
	std::vector<engine::Call> antsRevive;    // revives the ant-smash game (ReviveMorcheKoshi.Revive)

	void Show();

	static void describe(engine::Fields<AdMivekhor> &fields);

protected:
	void reward() override;
};

// Sets a saved float named in qladeName to 1 (the courtship's affection keys); its buttons are pictures.
class AdQlade final : public Placement {
public:
	std::vector<engine::ObjectRef> btn; // the show buttons' pictures: white while an ad is ready, else grey
	std::vector<std::string> qladeName; // the float keys, chosen by Show's index
	int Num = 0;                        // state: the index the shown ad pays

	void Show(int adad); // Num = adad, then the ad

	static void describe(engine::Fields<AdQlade> &fields);

protected:
	void adState(AdState state, const std::string &text) override;
	void reward() override;
};

// One more space-ship power cell.
class AdPowerCell final : public ButtonPlacement {
public:
	void Show();

	static void describe(engine::Fields<AdPowerCell> &fields);

protected:
	void reward() override;
};

// One more mini-game coin.
class ADMive final : public ButtonPlacement {
public:
	void Show();

	static void describe(engine::Fields<ADMive> &fields);

protected:
	void reward() override;
};

// Doubles a unicorn level's prize.
class AdUnicorn final : public ButtonPlacement {
public:
	std::vector<engine::Call> End; // the level end's doubling (EndLvlUni.Double)

	void Show();

	static void describe(engine::Fields<AdUnicorn> &fields);

protected:
	void reward() override;
};

// Doubles the food stall's takings (Chi "coin") or its experience (Chi "xp"), then shows the summary again.
class ADQorfe final : public Placement {
public:
	engine::ObjectRef btn;             // doubles the coins
	engine::ObjectRef btnXp;           // doubles the experience
	engine::Ref<Moshtari> MoshtriCode; // the stall's sale
	std::string Chi;                   // state: what the shown ad doubles

	void Show(std::string esm); // Chi = esm, then the ad

	static void describe(engine::Fields<ADQorfe> &fields);

protected:
	void adState(AdState state, const std::string &text) override;
	void reward() override;
};

// Revives the dog.
class AdHapo final : public ButtonPlacement {
public:
	engine::ObjectRef hapo; // the dog, whose HapoFollow is revived

	void Show();

	static void describe(engine::Fields<AdHapo> &fields);

protected:
	void reward() override;
};

// Pays a finished delivery's reward a second time.
class AdMission final : public ButtonPlacement {
public:
	engine::Ref<MissionManager> managr; // the giver whose reward panel it is on

	void Show();

	static void describe(engine::Fields<AdMission> &fields);

protected:
	void reward() override;
};

} // namespace game
