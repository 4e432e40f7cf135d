#include "game/farm/tree_health.h"

#include <algorithm>

namespace game {

void TreeHealth::describe(engine::Fields<TreeHealth> &fields)
{
	fields.add("MaxHealth", &TreeHealth::MaxHealth).atLeast(0);
	fields.state("currentHealth", &TreeHealth::currentHealth);
	fields.state("hits", &TreeHealth::hits);
	fields.action("TakeDamage", &TreeHealth::TakeDamage);
}

void TreeHealth::onCreate()
{
	currentHealth = MaxHealth;
}

void TreeHealth::TakeDamage(int damage)
{
	++hits;
	damage = std::max(damage, 0); // a blow never heals
	currentHealth = std::max<int>(0, currentHealth - static_cast<int>(damage));
}

} // namespace game
