#pragma once
// Fishing and drinking at the water: the controller on the player's side (cast, bite cycle, reel in, drink),
// the spots along the shore that show its buttons, the rod's tier pictures and a splash effect.

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"
#include "engine/scene/template_ref.h"
#include "engine/ui/ui.h"

#include <string>
#include <vector>

namespace game {

class BoostActivate;
class JoyStick2;
class Player;
class PlayerHealthStafs;

// One per map scene: casting, the bites, reeling a fish in, and drinking at the shore.
class Fishing final : public engine::Component {
public:
	static constexpr double kBiteSeconds = 3.7;         // how long a bite lasts, seconds
	static constexpr double kButtonsBackSeconds = 3.55; // after reeling in, until the buttons return
	static constexpr int kFishXp = 10;                  // experience per fish reeled in
	static constexpr int kCarriedWater = 5;             // water portions carried after a drink

	engine::ObjectRef Bait;                   // the line's end: bites and caught fish appear there
	engine::TemplateRef Partcle;              // the bite effect (ripples), copied at the bait
	engine::ObjectRef FishBtn;                // the fish button a fishing spot shows
	engine::ObjectRef CntrlBtn;               // the control buttons, hidden while fishing
	engine::ObjectRef endBtn;                 // the stop (reel in) button, shown while fishing
	std::vector<engine::ObjectRef> Fish;      // this scene's fish pick-ups; one is handed out per catch
	engine::Ref<engine::AudioSource> FishSFX; // played when a fish bites
	std::vector<int> Min;                     // per rod tier, the shortest wait for a bite, whole seconds
	std::vector<int> Max;                     // per rod tier, one more than the longest wait, whole seconds

	engine::Ref<Player> plyr;               // state: the player
	engine::Ref<engine::Animator> AnimPlyr; // state: the player's animator
	engine::Ref<BoostActivate> bost;        // state: the speed boost, ended when fishing starts
	engine::Ref<JoyStick2> joy;             // state: the joystick
	engine::Ref<PlayerHealthStafs> vitals;  // state: the player's meters, which drinking fills
	int Add = 0;                            // state: the rod tier, read at start
	bool Fishingg = false;                  // state: a line is out
	bool FishIsHere = false;                // state: a fish is biting now
	engine::ObjectRef PrtcleOb;             // state: the bite effect shown now, or none

	// Finds the player's parts, the boost and the joystick, and reads the rod's tier.
	void onBegin() override;

	void StartFishing(); // the fish button: stops the player and casts
	void EndFishing();   // the stop button: reels in, with a fish if one is biting
	void Drink();        // the drink button: fills the water meter and the carried water when thirsty

	// The next wait for a bite at the rod's tier, whole seconds; -1 when this scene gives no bounds.
	int biteWait();

	static void describe(engine::Fields<Fishing> &fields);

private:
	engine::Routine FishingTime(); // one wait, one bite, and the next cycle while the line is out
	engine::Routine TrueBtn();     // brings the fish and control buttons back
	void dropEffect();             // destroys the bite effect shown now, if it is still there
};

// On a fishing or drinking spot (a trigger on the shore): shows its button while the player stands in it.
class DecectFishSpot final : public engine::Component {
public:
	engine::ObjectRef btn;      // the button it shows: the fish button or a drink button
	std::string Tag = "Player"; // the tag of the collider that counts as the player
	bool Dog = false;           // the button shows while riding too
	engine::Ref<JoyStick2> joy; // state: the joystick, read for riding

	void onBegin() override; // finds the joystick
	void onAreaStay(const engine::Contact &contact) override;
	void onAreaExit(const engine::Contact &contact) override;

	static void describe(engine::Fields<DecectFishSpot> &fields);
};

// On the rod's picture: shows the rod and its second part at the saved tier.
class CheckFishingRod final : public engine::Component {
public:
	engine::Ref<engine::Sprite> FishingRod; // the rod
	engine::Ref<engine::Sprite> Gerish;     // the rod's second part (the reel)
	std::vector<std::string> FishingRodUp;  // the rod's picture per tier
	std::vector<std::string> GerdishUp;     // the reel's picture per tier
	int Add = 0;                            // state: the tier shown

	void onBegin() override; // reads the tier; a tier without a picture leaves the picture as it is

	static void describe(engine::Fields<CheckFishingRod> &fields);
};

// A splash copied at a point, from an animation event or a button.
class FishPartcle final : public engine::Component {
public:
	engine::TemplateRef Partcl; // the splash effect
	engine::ObjectRef pos;      // where it appears

	void ShowFishPArt(); // one copy at pos, unrotated

	static void describe(engine::Fields<FishPartcle> &fields);
};

} // namespace game
