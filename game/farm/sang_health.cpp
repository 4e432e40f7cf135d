#include "game/farm/sang_health.h"

#include <algorithm>

namespace game {

void SangHealth::describe(engine::Fields<SangHealth> &fields)
{
	fields.add("MaxHealth", &SangHealth::MaxHealth).atLeast(0);
	fields.state("currentHealth", &SangHealth::currentHealth);
	fields.state("hits", &SangHealth::hits);
	fields.action("TakeDamage", &SangHealth::TakeDamage);
}

void SangHealth::onCreate()
{
	currentHealth = MaxHealth;
}

void SangHealth::TakeDamage(int damage)
{
	++hits;
	damage = std::max(damage, 0); // a blow never heals
	currentHealth = std::max<int>(0, currentHealth - static_cast<int>(damage));
}

} // namespace game
