#include "game/creatures/animal_health.h"

#include <algorithm>

namespace game {

void AnimalHealth::describe(engine::Fields<AnimalHealth> &fields)
{
	fields.add("MaxHealth", &AnimalHealth::MaxHealth).atLeast(0);
	fields.state("currentHealth", &AnimalHealth::currentHealth);
	fields.state("hits", &AnimalHealth::hits);
	fields.action("TakeDamage", &AnimalHealth::TakeDamage);
}

void AnimalHealth::onCreate()
{
	currentHealth = MaxHealth;
}

void AnimalHealth::TakeDamage(int damage)
{
	++hits;
	damage = std::max(damage, 0); // a blow never heals
	currentHealth = std::max<int>(0, currentHealth - static_cast<int>(damage));
}

} // namespace game
