#pragma once
// PlayerHealthStafs: the player's four meters (food, water, energy, health), their level-based maxima,
// the bars, labels, warning colours, wound overlays and tired indicator, hunger, and the once-a-second save.
// It also takes the hits (TakeDamage, the shield), poison, and the dead state: the fall, the blood, the
// closed eyes, the death screen 2 s later, and the revival on the spot that DeathBtns asks for.

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"
#include "engine/scene/template_ref.h"
#include "engine/ui/ui.h"
#include "game/core/vitals.h"

#include <string>
#include <vector>

namespace engine {
class Rigidbody;
}

namespace game {

// Text of a meter value in the shortest general form: 84, 12.5.
std::string meterText(float value);

// One on the player object in every playable scene.
class PlayerHealthStafs final : public engine::Component, public Vitals {
public:
	// Warning colours of labels, icons, bars and frames.
	static constexpr engine::Color kGreen{0, 1, 0, 1};
	static constexpr engine::Color kWhite{1, 1, 1, 1};
	static constexpr engine::Color kRed{1, 0, 0, 1};

	float MaxFood = 0;   // state: food maximum, recomputed every second
	float MaxWater = 0;  // state: water maximum
	float MaxEnrgy = 0;  // state: energy maximum
	float MaxHealth = 0; // state: health maximum
	float CurFood = 0;   // state: food meter; eating, cooking and ads change it directly
	float CurWater = 0;  // state: water meter
	float Curenrgy = 0;  // state: energy meter; work, attacks and sleep change it directly
	float CurHealth = 0; // state: health meter; clamped to 0..MaxHealth once a second

	bool HungerActive = false; // state: the hunger routine is running
	bool dead = false;         // state: the player lies dead; creatures stop acting against him
	int AddBazo = 0;           // state: the arm-band level, read from "BazoBand" at start

	float interval = 1;     // seconds of game time between two display and save steps
	float warnBelow = 0.2f; // a meter under this fraction of its maximum shows once what to do about it
	float nextTime = 0;     // state: game time of the next display and save step

	float WaterTime = 60;                    // seconds of game time for one unit of water to drain
	float FoodTime = 60;                     // seconds of game time for one unit of food to drain
	std::vector<int> LebasHealth;            // extra health per clothes level ("lebas")
	std::vector<int> EnBazo;                 // extra energy per arm-band level
	engine::Ref<engine::Image> waterBar;     // the water fill bar
	engine::Ref<engine::Image> FoodBar;      // the food fill bar
	engine::Ref<engine::Image> EnergyBar;    // the energy fill bar
	engine::Ref<engine::Image> HealBar;      // the health fill bar
	engine::Ref<engine::Label> FoodTxt;      // "current/max" of food; its parent's image is the icon
	engine::Ref<engine::Label> WaterTxt;     // "current/max" of water
	engine::Ref<engine::Label> HealTxt;      // "current/max" of health
	engine::Ref<engine::Label> EnergyTxt;    // "current/max" of energy
	std::vector<engine::ObjectRef> zakhm;    // the three wound overlays on the character, light to bad
	engine::ObjectRef khaste;                // the tired indicator, shown while energy is below 10
	engine::ObjectRef InvetoryObj;           // the inventory panel; label colours change only while it shows
	engine::Ref<engine::AudioSource> hitSFX; // the hit sound
	engine::TemplateRef DamageFloat;         // floating damage number copied at each hit
	engine::Ref<engine::Image> healimg;      // state: the health icon (the label's parent image)
	engine::Ref<engine::Image> energyimg;    // state: the energy icon
	engine::Ref<engine::Image> foodimg;      // state: the food icon
	engine::Ref<engine::Image> watrimg;      // state: the water icon
	engine::Ref<engine::Image> ZirWaterBar;  // state: the water bar's frame (its first child's image)
	engine::Ref<engine::Image> ZirFoodBar;   // state: the food bar's frame
	engine::Ref<engine::Image> ZirEnergyBar; // state: the energy bar's frame

	// Hits, shield, poison and death.
	bool ShildIsActive = false;            // state: the magic shield takes the hits
	float CurShildHealth = 0;              // state: the shield's remaining strength
	std::vector<float> MaxShildHealth;     // shield strength per "MagicShild" rank
	std::vector<int> ShildNums;            // percent damage reduction per "ShildSkill" rank
	bool PoisnBool = false;                // state: poisoned
	int TedadPoisn = 0;                    // state: poison ticks so far
	engine::Ref<engine::Animator> RawAnim; // the animator that flashes the character red ("Qrmz")
	engine::TemplateRef hitParticl;        // hit effect copied at HitPos
	engine::ObjectRef HitPos;              // where the hit effect appears; the player when empty
	engine::TemplateRef Blood;             // blood pool copied at DiePos after a bloody death
	engine::ObjectRef DiePos;              // where the blood appears; the player when empty
	engine::ObjectRef Pelk;                // the closed-eyes object, shown while dead
	engine::ObjectRef DeathScreen;         // shown 2 s after death
	engine::ObjectRef PosnIcon;            // the poison icon, shown while poisoned
	engine::ObjectRef ShildObjct;          // the shield's visual
	engine::TemplateRef ShildPartcle;      // the shield-break effect
	engine::ObjectRef DolShok;             // state: the eat and drink button, the object named "Doresh"
	engine::ObjectRef asbCod;              // state: the horse rider (SvarShodnAsb) on the player
	engine::ObjectRef ShildCod;            // state: the shield button (ActivateShild)
	engine::Ref<engine::Animator> AnimP;   // state: the player's animator
	engine::Ref<engine::Rigidbody> RigidP; // state: the player's body

	void onBegin() override; // finds the parts, sets the maxima, starts the drains, loads or fills the meters
	// Shown again after being hidden (the food stall's close-up hides him), which stopped his routines:
	// the drains, a hunger spell and a poisoning start again.
	void onShown() override;
	void onTick() override; // the once-a-second display, clamp, colours and save

	void CheckHealthMealth(); // recomputes the four maxima from the level, clothes and arm band
	void SaveHealthMealth();  // writes the four meters to the store

	// The meters as the rest of the game sees them.
	float meter(Meter which) const override;
	void setMeter(Meter which, float value) override;
	float maximum(Meter which) const override;
	void saveMeters() override { SaveHealthMealth(); }
	void LoadHealthMealth(); // reads the four meters from the store
	void colors();           // warning colours and hiding healed wound overlays
	void fillMeters();       // all four meters to their maxima

	void TakeDamage(int Damage); // the one way creatures hurt the player; the shield takes it first
	void Shild();                // the shield toggle, pressed through the shield button
	void Poisn();                // starts an 11-tick poisoning unless one runs
	void DieWithoutBlood();      // death by hunger, poison or food
	void Revive();               // back to life on the spot with full meters

	static void describe(engine::Fields<PlayerHealthStafs> &fields);

private:
	void dieWithBlood();        // death by a hit
	void enterDead();           // the dead state common to every death
	void breakShield();         // the shield drops: hidden, effect, refilled, cool-down
	void showWounds(int count); // shows the first `count` overlays and saves their flags
	void floatNumber(int number, engine::Color color); // a floating number over the player
	float shieldStrength() const;                      // MaxShildHealth at the saved "MagicShild" rank
	bool begun_ = false;                               // onBegin has run, so the drains are his to restart

	engine::Routine WaterIE();    // drains a unit of water every WaterTime seconds; empty starts the hunger
	engine::Routine FoodIE();     // the same for food with FoodTime
	engine::Routine Hungry();     // 5 or 9 damage every 3 s while food or water is empty
	engine::Routine poisenTime(); // 11 ticks of 5 damage a second apart
	engine::Routine DieRespawn(); // shows the death screen 2 s after a death
	engine::Routine BloodCome();  // the blood pool 0.3 s after a bloody death
	void warnLow();               // a message when a meter runs low, once until it is topped up

	bool warned_[4] = {}; // water, food, health, energy: warned of and still low
};

} // namespace game
