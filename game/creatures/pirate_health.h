#pragma once
// PirateHealth: a pirate's health, hurt by the sword and fists.
// Only what a blow needs is here: the health and the TakeDamage entry point. Its own work completes it
// (loading and saving, effects, drops, experience and death).

#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "game/core/hurt.h"

namespace game {

class PirateHealth final : public engine::Component, public Hurtable {
public:
	float MaxHealth = 10;    // health at full strength
	float currentHealth = 0; // state: health left
	int hits = 0;            // state: blows and bullets taken in this scene

	// Starts at full health.
	void onCreate() override;
	// Loses damage points of health (never below zero).
	void TakeDamage(int damage);
	// Hurt by the sword, fist and bite (bullets pass through pirates).
	bool hurtBy(Blow blow) const override
	{
		return blow == Blow::Sword || blow == Blow::Punch || blow == Blow::Bite;
	}
	void hurt(Blow, int damage) override { TakeDamage(damage); }

	static void describe(engine::Fields<PirateHealth> &fields);
};

} // namespace game
