#pragma once
// Something a blow, a bullet or a bite can hurt. The contract sits on the target's components and is
// found the way the engine finds pointer receivers, so whoever strikes (the player, his bullets, the dog,
// a creature) needs to know nothing of what it hits: a new creature, animal or boss implements it and
// is hurt by the kinds of blow it accepts.

namespace engine {
class GameObject;
}

namespace game {

// The kinds of blow.
enum class Blow {
	Axe,     // the axe's swing
	Pickaxe, // the pickaxe's swing
	Sword,   // the sword's swing
	Punch,   // a swing with no tool (or with the gun) in hand
	Bullet,  // a flying bullet
	Bite,    // a creature's or the dog's bite
};

class Hurtable {
public:
	virtual ~Hurtable() = default;
	// Whether a blow of this kind hurts it at all.
	virtual bool hurtBy(Blow blow) const = 0;
	// Takes a blow of a kind it accepts, of `damage` points.
	virtual void hurt(Blow blow, int damage) = 0;
};

// The first live component of the object that a blow of this kind hurts, or nullptr.
Hurtable *hurtableBy(const engine::GameObject &target, Blow blow);

} // namespace game
