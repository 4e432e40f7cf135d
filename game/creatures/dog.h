#pragma once
// The dog: it wanders where it is until whistled, then follows the player (or his horse) faster the
// further behind it is; it bites wounded or aggressive creatures and living pirates through its attack
// animation, gains a level from its bites up to 20, and lies dead until revived or the player sleeps.
// sootHapo is the whistle, DogBreath the panting, ShowLvlHapo the level panel.

#include "engine/core/math.h"
#include "engine/physics/physics.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"
#include "engine/scene/template_ref.h"
#include "engine/ui/ui.h"
#include "game/core/hurt.h"

#include <vector>

namespace engine {
class Animator;
class AudioSource;
} // namespace engine

namespace game {

class PlayerHealthStafs;
class JoyStick2;

// What the dog is at a level.
struct DogLevel {
	static constexpr int kMax = 20;   // highest level
	static constexpr int kBiteXp = 5; // experience per bitten target

	// The saved level read within 0..kMax.
	static int of(int saved);
	static float scale(int level) { return 0.36f + 0.01f * static_cast<float>(level); }
	static int startHealth(int level) { return 130 + 13 * level; }
	static int reviveHealth(int level) { return 100 + 12 * level; }
	static int bite(int level) { return 5 + level; }
	static float range(int level) { return 2.1f + 0.05f * static_cast<float>(level); }
	static int need(int level) { return 50 + 80 * level; } // experience for the next level
};

class HapoFollow final : public engine::Component, public Hurtable {
public:
	// Shortest and longest wander interval, game seconds.
	static constexpr float kMinInterval = 1;
	static constexpr float kMaxInterval = 3;
	// Radius of the circle behind the dog that tells a creature is there, world units.
	static constexpr float kBackRadius = 1;
	// Distance to what it follows within which it stands, world units.
	static constexpr float kStandWithin = 1.6f;

	float speed = 2;                         // wandering speed factor
	float speedAgro = 6;                     // base following speed, units per second
	engine::ObjectRef plyr;                  // the player
	engine::ObjectRef asb;                   // the player's horse
	engine::ObjectRef attckPoint;            // centre of the bite circle
	engine::ObjectRef backpoint;             // centre of the circle behind the dog
	engine::physics::LayerMask layer;        // the creatures' layer
	engine::physics::LayerMask layer2;       // the pirates' layer
	bool Khorde = false;                     // walk in every wander interval
	engine::TemplateRef FloatNum;            // the number over a bitten target
	engine::TemplateRef dmgFloat;            // the number over the dog when it is hurt
	engine::TemplateRef hitpartcl;           // the hit effect at the dog when it is hurt
	engine::ObjectRef lvlPartcle;            // the level-up effect, shown at a level-up
	engine::ObjectRef stars;                 // the dizzy stars over the dead dog
	engine::ObjectRef CollBtn;               // the dog's interaction area (its BTNfade shows a button)
	engine::ObjectRef ReviveBtn;             // the revive button (a rewarded video calls Revive)
	engine::Ref<engine::Rigidbody> rb;       // state: the body
	engine::Ref<engine::Animator> Anim;      // state: the animator
	engine::Ref<PlayerHealthStafs> PlyrHeal; // state: the player's meters
	engine::Ref<JoyStick2> joy;              // state: the player's joystick, read for Riding
	engine::ObjectRef Target;                // state: what it follows now
	engine::Vec2 Direction;                  // state: this wander interval's direction, each axis -1..1
	bool move = false;                       // state: walking in this interval
	float S = 0;                             // state: the following speed of the last step, units per second
	float attackRange = 2.1f;                // state: the bite radius of its level, world units
	int Damage = 5;                          // state: the last bite's damage
	int CurHealth = 130;                     // state: health left
	int MaxHealth = 130;                     // state: full health
	bool follow = false;                     // state: following the player
	bool attacking = false;                  // state: inside an attack animation
	bool Bzan = false;                       // state: a target is in bite range
	bool poshteshe = false;                  // state: a creature is behind
	bool DownShod = false;                   // state: dead

	void onBegin() override;       // body, level, health, and death at once when saved dead
	void onTick() override;        // walk animation, wandering, range and the target check
	void onPhysicsTick() override; // the following

	void TakeDamage(int Damage); // from creatures and pirates
	void Revive();               // after the rewarded video
	void Bemir();                // dies
	// From the attack animation: the start, the bite frame, the end.
	void AttackBoolT();
	void Attack();
	void AttackBoolF();

	bool hurtBy(Blow blow) const override { return blow == Blow::Bite; }
	void hurt(Blow, int damage) override { TakeDamage(damage); }

	// The following speed at distance d (0 when it stands) and the "Multi" of that row.
	static float followSpeed(float d, float speedAgro);
	static float followMulti(float d);

	static void describe(engine::Fields<HapoFollow> &fields);

private:
	engine::Routine TimeToChange();
	bool playerAlive() const;
	int level() const;
	void setScale(float size);
	// What a bite on the layer hurts within the circle, each once (a target of several colliders too).
	std::vector<engine::GameObject *> targetsAt(const engine::ObjectRef &point, float radius,
	                                            const engine::physics::LayerMask &mask) const;
	void bite(const engine::physics::LayerMask &mask);
	void reward(engine::GameObject &target);
	void setWalk(float multi, float ss);
	void lifeSigns(bool alive);
};

// The whistle: a dog that follows stops at once; one that stays starts following 0.4 s later.
class sootHapo final : public engine::Component {
public:
	static constexpr float kDelay = 0.4f;      // seconds from the whistle to the start of following
	static constexpr float kStopPitch = 0.8f;  // pitch of the whistle that stops it
	static constexpr float kStartPitch = 1.0f; // pitch of the whistle that calls it

	engine::Ref<HapoFollow> HapoCod;       // the dog
	engine::Ref<engine::AudioSource> seda; // the whistle sound

	void soot(); // the whistle button

	static void describe(engine::Fields<sootHapo> &fields);

private:
	engine::Routine timeFlow();
};

// The panting: the tongue (with its sound) shows for 2 seconds after a random 9 to 23 whole seconds.
class DogBreath final : public engine::Component {
public:
	static constexpr int kMinPause = 9;
	static constexpr int kMaxPause = 23;
	static constexpr float kPant = 2;
	static constexpr float kPitchLow = 0.8f;
	static constexpr float kPitchHigh = 1.1f;

	engine::ObjectRef zabon; // the tongue, with its panting sound
	bool dead = false;       // state: the dog is down

	void onBegin() override;
	void StopCor(); // stops the panting
	void restart(); // pants again (after a revival)

	static void describe(engine::Fields<DogBreath> &fields);

private:
	engine::Routine timesh();
};

// The level panel: "Lvl " and the level, and "Xp " with the experience towards the next level.
class ShowLvlHapo final : public engine::Component {
public:
	engine::Ref<engine::Label> lvl; // the level
	engine::Ref<engine::Label> xp;  // the experience, hidden at the highest level
	int lvlNum = 0;                 // state: the level shown
	int xpNum = 0;                  // state: the experience shown

	void onBegin() override;
	void onShown() override; // the panel shows what is saved each time it opens

	static void describe(engine::Fields<ShowLvlHapo> &fields);

private:
	void show();
};

} // namespace game
