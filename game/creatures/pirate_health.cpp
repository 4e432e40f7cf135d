/*
 * Fills a pirate's health on creation, then counts blows and lowers the health by their damage.
 */
#include "game/creatures/pirate_health.h"

#include <algorithm>

namespace game {

void PirateHealth::describe(engine::Fields<PirateHealth> &fields)
{
	fields.add("MaxHealth", &PirateHealth::MaxHealth).atLeast(0);
	fields.state("currentHealth", &PirateHealth::currentHealth);
	fields.state("hits", &PirateHealth::hits);
	fields.action("TakeDamage", &PirateHealth::TakeDamage);
}

void PirateHealth::onCreate()
{
	currentHealth = MaxHealth;
}

void PirateHealth::TakeDamage(int damage)
{
	// Counted before the clamp, so a blow of zero damage still adds one.
	++hits;
	damage = std::max(damage, 0); // a blow never heals
	// With 3 left, a blow of 5 stores 0.
	currentHealth = std::max<float>(0, currentHealth - static_cast<float>(damage));
}

} // namespace game
