#pragma once
// Player: the tool in hand, swings and blows, the gun and its waiting bullet, lamps and sickness.

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/fx/particle_emitter.h"
#include "engine/physics/physics.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "game/core/hurt.h"
#include "game/core/player_state.h"

#include <vector>

namespace game {

class PlayerHealthStafs;
class CheckBtnTbrMabr;

// On the player object. Holding the attack button swings the tool in hand once per "attack speed"
// entry; the animator's swing calls AttackBTN (the blow) and ResetAttack (the end of the swing).
class Player final : public engine::Component, public AttackState {
public:
	// Radius of the axe, pickaxe and fist blows around attckPoint, world units.
	static constexpr float kToolReach = 1.4f;
	// Radius of the sword blow around attckPoint, world units.
	static constexpr float kSwordReach = 2.2f;
	// Damage of a punch (no tool, or the gun in hand).
	static constexpr int kFistDamage = 5;

	bool Tabar = false;       // the axe is in hand
	bool Kolang = false;      // the pickaxe is in hand
	bool Selah = false;       // the sword is in hand
	bool Gun = false;         // the gun is in hand
	bool Attacking = false;   // a swing or shot runs; no new one starts, the joystick is locked
	bool AttackBool = false;  // the attack button is held
	float nextAttackTime = 0; // seconds until the next swing may start (may go below 0)
	int BulletNum = 0;        // bullets carried, a copy of "Bullet"
	bool crona = false;       // the player is sick (halves the sword's damage)
	int lastDamage = 0;       // the damage of the latest blow, for scenarios and tests
	int lastHits = 0;         // targets the latest blow reached, for scenarios and tests

	engine::ObjectRef attckPoint;                 // the point in front of the player where blows land
	engine::physics::LayerMask layer;             // axe targets (trees and rocks)
	engine::physics::LayerMask layer2;            // pickaxe targets (rocks)
	engine::physics::LayerMask layer3;            // creatures
	engine::physics::LayerMask layer4;            // more creatures (the sword hits them too)
	engine::physics::LayerMask LayerPirate;       // pirates
	std::vector<float> AttackSpeed;               // seconds between swings per "attack speed" rank
	std::vector<int> TabarDamage;                 // damage per axe level (the pickaxe level uses it too)
	std::vector<int> SelahDamage;                 // damage per sword level
	std::vector<int> drsadDmage;                  // percent bonus per "AdSkill" rank
	engine::TemplateRef FloatNum;                 // a floating damage number
	engine::ObjectRef TabarG;                     // the axe in hand; its AudioSource is the chop sound
	engine::ObjectRef KolangG;                    // the pickaxe in hand; its AudioSource is the pick sound
	engine::ObjectRef SelahG;                     // the sword in hand
	engine::ObjectRef GunG;                       // the gun in hand
	engine::ObjectRef JaTabar;                    // the axe on the back
	engine::ObjectRef JaKolang;                   // the pickaxe on the back
	engine::ObjectRef JaSelah;                    // the sword on the back
	engine::ObjectRef JaGun;                      // the gun on the back
	engine::Ref<engine::AudioSource> SwipeHand;   // the swing sound
	engine::ObjectRef Lamp;                       // the first lamp's light
	engine::ObjectRef Lamp2;                      // the second lamp's light
	engine::ObjectRef CronaIcon;                  // the sickness icon in the HUD
	engine::ObjectRef CronaPArtcle;               // the sickness effect around the player
	engine::TemplateRef TirObj;                   // the bullet
	engine::ObjectRef Tofng;                      // the gun object the waiting bullet sits in
	engine::ObjectRef PosTir;                     // the muzzle point
	engine::Ref<engine::ParticleEmitter> Partcle; // the muzzle flash
	engine::ObjectRef waitingBullet;              // state: the bullet waiting in the gun, or none

	void onBegin() override;
	void onTick() override;
	// A swing that cannot finish while the player is hidden must not leave him locked.
	void onHidden() override;
	bool attacking() const override { return Attacking; }

	// Puts the four tools in or out of the hand: in-hand objects shown when set, back ones when not.
	void ToggleWeapon(bool tabar, bool kolang, bool selah, bool gun);
	void tabarBTN();    // toggles the axe into or out of the hand
	void kolangBTN();   // toggles the pickaxe
	void selahBTN();    // toggles the sword
	void GunBtn();      // toggles the gun
	void AllGHalaf();   // puts every tool away
	void attackDown();  // the attack button is pressed
	void attackUp();    // the attack button is released
	void AttackBTN();   // the blow, at its frame of the swing
	void SwipeSound();  // the swing's whoosh
	void ResetAttack(); // the swing or shot has ended
	void BulletFire();  // the shot leaves the gun
	void ReloadGun();   // the next bullet waits in the gun

	// Sword damage for base B and bonus percent P, halved (truncated) while sick; never overflows.
	static int swordDamage(int base, int bonusPercent, bool sick);

	static void describe(engine::Fields<Player> &fields);

private:
	// Every collider of the mask within radius of attckPoint whose object a blow of this kind hurts gets
	// damage; returns how many.
	int hit(const engine::physics::LayerMask &mask, float radius, Blow blow, int damage, bool floating);
	// Whether something in reach on the layers of `mask` takes a blow of kind `blow` but not of kind `unless`.
	bool inReach(const engine::physics::LayerMask &mask, float radius, Blow blow, Blow unless) const;
	// A blow that did nothing to a tree or rock in reach says which tool it takes.
	void sayWhichTool();
	void playToolSound(const engine::ObjectRef &tool);
	void showFloat(engine::Vec2 at, int value);
	// A bullet from the template at the muzzle, waiting (not flying) inside the gun.
	engine::GameObject *makeBullet();
	engine::Routine CheckSomeStaf();

	engine::Ref<engine::Animator> anim_;        // the player's animator
	engine::Ref<PlayerHealthStafs> health_;     // the player's meters
	engine::Ref<CheckBtnTbrMabr> attackButton_; // the attack button's picture and label
};

} // namespace game
