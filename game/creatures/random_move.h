#pragma once
// RandomMove: a creature's walking: wandering in random intervals, panicking once struck, and for an
// aggressive creature the chase inside its zone, the bite through its attack animation and turning about.
// AgroAttack: the aggression zone that tells whether the player is inside.

#include "engine/core/math.h"
#include "engine/physics/physics.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"
#include "game/core/wander.h"

#include <vector>

namespace engine {
class Animator;
}

namespace game {

class AnimalHealth;
class PlayerHealthStafs;
class Hurtable;

// On the aggression zone, a trigger area that is a child of the creature.
class AgroAttack final : public engine::Component {
public:
	bool tooshe = false; // state: the player is inside

	void onAreaEnter(const engine::Contact &contact) override;
	void onAreaExit(const engine::Contact &contact) override;

	static void describe(engine::Fields<AgroAttack> &fields);
};

class RandomMove final : public engine::Component, public Wandering {
public:
	// Speed factor while wandering after an aggressive creature lost the player, and while panicking.
	static constexpr float kAgroWander = 4;
	static constexpr float kPanic = 7;
	// Shortest and longest wander interval, seconds of game time.
	static constexpr float kMinInterval = 1;
	static constexpr float kMaxInterval = 3;

	float speed = 3;                     // wandering speed factor (units per second per unit of direction)
	float speedAgro = 3;                 // chasing speed, units per second
	engine::ObjectRef Target;            // the player (aggressive creatures only)
	bool Agro = false;                   // aggressive: chases and attacks
	engine::Ref<AgroAttack> agroCode;    // the aggression zone around the creature
	engine::ObjectRef attckPoint;        // centre of the bite circle
	engine::ObjectRef backpoint;         // centre of the circle that tells the player is behind
	float attackRange = 0.5f;            // radius of both circles, world units
	engine::physics::LayerMask layer;    // the player's layer
	engine::physics::LayerMask sagLayer; // the dog's layer
	int Damage = 5;                      // damage of one bite, to the player and to the dog
	bool Khorde = false;                 // panicked: moves in every interval
	engine::Ref<engine::Rigidbody> rb;   // state: the creature's body
	engine::Ref<engine::Animator> Anim;  // state: its animator
	engine::Ref<AnimalHealth> Hlth;      // state: its health
	engine::Ref<PlayerHealthStafs> PlyrHeal; // state: the player's meters (aggressive creatures)
	float zPos = 1;                          // state: the creature's normal size (its scale at creation)
	engine::Vec2 Direction;                  // state: the walking direction of this interval, each axis -1..1
	bool move = false;                       // state: walking in this interval
	float nextTime = 0;                      // state: seconds left in this interval
	float S = 0;                             // state: the body's speed over 3, the walk animation's speed
	bool attacking = false;                  // state: inside an attack animation
	bool Bzan = false;                       // state: the player is in bite range
	bool sag = false;                        // state: the dog is in bite range
	bool poshteshe = false;                  // state: the player is behind

	void onCreate() override;      // finds the body, the animator, the health and the player's meters
	void onTick() override;        // wandering, bite check, turning about, the interval timer
	void onPhysicsTick() override; // the chase

	// From the attack animation: the attack starts (standing still), the bite frame, the attack ends.
	void AttackBoolT();
	void Attack();
	void AttackBoolF();
	// One more chain of panic direction changes (each strike of a passive creature starts one).
	void StartTimeToChange();

	void setWanderSpeed(float value) override { speed = value; }

	// Whether the player is inside the zone and alive: the creature chases instead of wandering.
	bool chasing() const;

	static void describe(engine::Fields<RandomMove> &fields);

private:
	engine::Routine TimeToChange();
	// Sets the walk animation from the body's speed and the body's velocity from the direction.
	void wander();
	// A new random direction, and the creature faces its horizontal part.
	void drawDirection();
	void face();
	// The players' meters on colliders of the layer within the circle (each once; on a collider's object
	// or its parents), and what a bite hurts on colliders of the dog's layer (on their own object).
	std::vector<PlayerHealthStafs *> playersAt(const engine::ObjectRef &point) const;
	std::vector<Hurtable *> dogsAt(const engine::ObjectRef &point) const;
	bool playerAlive() const;
};

} // namespace game
