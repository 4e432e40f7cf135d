#pragma once
// CheckAnimal: wakes a creature and puts it to sleep, so creatures run only near the player.
// PlayerChckAnimal: the player's wide area that wakes the creatures it meets and lets go of those it leaves.

#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"

#include <vector>

namespace engine {
class Animator;
}

namespace game {

class RandomMove;
class AnimalHealth;
class animationFloat;

// On each creature, tagged "animal".
class CheckAnimal final : public engine::Component {
public:
	std::vector<engine::ObjectRef> Parts; // the creature's extra pieces (its zone, its effects)
	engine::Ref<RandomMove> move;         // state: its walking, if it has one
	engine::Ref<AnimalHealth> health;     // state: its health, if it has one
	engine::Ref<engine::Animator> anim;   // state: its animator, if it has one
	engine::Ref<animationFloat> facing;   // state: its facing, if it has one
	bool awake = false;                   // state: woken by the player's area

	void onCreate() override;

	// Switches the walking, the health and the animator on and shows the Parts; QeirFaal the reverse.
	void Faal();
	void QeirFaal();

	static void describe(engine::Fields<CheckAnimal> &fields);

private:
	void wake(bool on);
};

// On a wide trigger area carried by the player.
class PlayerChckAnimal final : public engine::Component {
public:
	void onAreaEnter(const engine::Contact &contact) override;
	void onAreaExit(const engine::Contact &contact) override;

	static void describe(engine::Fields<PlayerChckAnimal> &fields);

private:
	CheckAnimal *creature(const engine::Contact &contact) const;
};

} // namespace game
