/*
 * Takes a rock from full health through blows to breaking, and keeps it away until its days are
 * over. TakeDamage lowers the health and hands over to breakRock, which leaves the drop and
 * effects, gives experience and saves the break day and the broken state before removing the
 * object. When the rock is loaded later, onBegin compares that day with the current one and either
 * removes the rock again or marks it standing.
 */
#include "game/farm/sang_health.h"

#include "engine/anim/animator.h"
#include "engine/core/rng.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene.h"
#include "engine/store/save_store.h"
#include "game/core/experience.h"
#include "game/core/keys.h"
#include "game/farm/keys.h"

#include <algorithm>
#include <cstdint>

namespace game {

namespace {

// Depth of a creature released from a snowy rock.
constexpr float kGolemZ = -2.7f;

} // namespace

void SangHealth::describe(engine::Fields<SangHealth> &fields)
{
	fields.add("MaxHealth", &SangHealth::MaxHealth).atLeast(0);
	fields.add("Xp", &SangHealth::Xp).atLeast(0);
	fields.add("GrowDays", &SangHealth::GrowDays).atLeast(0);
	fields.add("hitParticl", &SangHealth::hitParticl);
	fields.add("SangParticl", &SangHealth::SangParticl);
	fields.add("ItemDrop", &SangHealth::ItemDrop);
	fields.add("particlePos", &SangHealth::particlePos);
	fields.add("snow", &SangHealth::snow);
	fields.add("golem", &SangHealth::golem);
	fields.state("SaveName", &SangHealth::SaveName);
	fields.state("currentHealth", &SangHealth::currentHealth);
	fields.state("broken", &SangHealth::broken);
	fields.state("hits", &SangHealth::hits);
	fields.action("TakeDamage", &SangHealth::TakeDamage);
}

void SangHealth::onCreate()
{
	currentHealth = MaxHealth;
}

void SangHealth::onBegin()
{
	SaveName = object().name;
	currentHealth = MaxHealth;
	anim = engine::refTo<engine::Animator>(get<engine::Animator>());

	engine::SaveStore &s = store();
	const std::int64_t day = s.getInt(core_keys::kDay);
	// The first day the rock may stand again: broken on day 5 with GrowDays 3 gives 8, so it is
	// gone on days 5 to 7. The sum is 64-bit so that it cannot overflow an int.
	const std::int64_t back = static_cast<std::int64_t>(s.getInt(SaveName)) + GrowDays;
	// The day alone does not prove a broken rock, so the state string must agree before the rock
	// is removed.
	if(day < back && s.getString(farm_keys::rockStateKey(SaveName)) == kRockBroken)
		object().destroy(); // still broken today
	else if(day >= back)
		s.setString(farm_keys::rockStateKey(SaveName), kRockStanding);
}

void SangHealth::TakeDamage(int damage)
{
	if(broken || object().destroyed())
		return;
	++hits;
	damage = std::max(damage, 0); // a blow never heals
	currentHealth -= damage;
	if(engine::Animator *a = anim.get())
		a->setTrigger("Hit");
	engine::GameObject *marker = particlePos.get();
	const engine::Vec3 at = marker ? marker->worldPosition() : object().worldPosition();
	if(hitParticl)
		scene().instantiate(hitParticl, at);
	if(currentHealth <= 0)
		breakRock();
}

void SangHealth::breakRock()
{
	broken = true;
	for(engine::Collider *c : object().getAll<engine::Collider>())
		c->setEnabled(false);
	engine::GameObject *marker = particlePos.get();
	const engine::Vec3 at = marker ? marker->worldPosition() : object().worldPosition();
	if(SangParticl)
		scene().instantiate(SangParticl, at, marker ? marker->worldRotation() : 0);
	if(ItemDrop)
		scene().instantiate(ItemDrop, at);
	addExperience(scene(), Xp);
	engine::SaveStore &s = store();
	// Both values are needed: onBegin works out the return day from the first and checks the
	// second.
	s.setInt(SaveName, s.getInt(core_keys::kDay));
	s.setString(farm_keys::rockStateKey(SaveName), kRockBroken);
	// The random number is drawn only for a snowy rock, and before golem is tested, so a snowy
	// rock without a golem still uses up a draw.
	if(snow && rng().range(1, 3) == 2 && golem)
		scene().instantiate(golem, engine::Vec3{at.x, at.y, kGolemZ});
	object().destroy();
}

} // namespace game
