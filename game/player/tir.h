#pragma once
// Tir: a bullet. It waits in the gun while disabled; enabled, it flies straight for 3 seconds and hurts
// the first creature it enters.

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

#include <vector>

namespace game {

class Tir final : public engine::Component {
public:
	// Seconds a bullet flies before it is destroyed.
	static constexpr float kLifeSeconds = 3;

	float moveSpeed = 12;         // world units per second
	std::vector<int> Damages;     // damage per "Gun" level
	std::vector<int> drsadDmage;  // percent bonus per "GunSkill" rank
	engine::TemplateRef FloatNum; // a floating damage number
	int Damage = 0;               // state: the damage this bullet does, fixed when it starts flying
	bool chap = false;            // state: flying left
	bool ras = false;             // state: flying right

	// Starts the flight: fixes the damage and the direction from the rider's or the player's facing.
	void onBegin() override;
	void onTick() override;
	// A creature ("animal" or "Enemy") that bullets hurt takes the damage and the bullet is gone; others
	// are passed through.
	void onAreaEnter(const engine::Contact &contact) override;

	static void describe(engine::Fields<Tir> &fields);

private:
	engine::Routine lifetime();
	bool spent_ = false; // it has hit something and is being destroyed
};

} // namespace game
