#pragma once
// AnimalHealth: a creature's health, hurt by the sword, fists and bullets.
// Only what a blow needs is here: the health and the TakeDamage entry point. Its own work completes it
// (loading and saving, effects, drops, experience and death).

#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "game/core/hurt.h"

namespace game {

class AnimalHealth final : public engine::Component, public Hurtable {
public:
	int MaxHealth = 10;    // health at full strength
	int currentHealth = 0; // state: health left
	int hits = 0;          // state: blows and bullets taken in this scene

	// Starts at full health.
	void onCreate() override;
	// Loses damage points of health (never below zero).
	void TakeDamage(int damage);
	// Hurt by the sword, fist, bullet and bite.
	bool hurtBy(Blow blow) const override
	{
		return blow == Blow::Sword || blow == Blow::Punch || blow == Blow::Bullet || blow == Blow::Bite;
	}
	void hurt(Blow, int damage) override { TakeDamage(damage); }

	static void describe(engine::Fields<AnimalHealth> &fields);
};

} // namespace game
