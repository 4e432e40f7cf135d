/*
 * Tracks a creature's hit points and takes it through wounds, fall and removal. A blow arrives
 * through hurt and TakeDamage, which picks oneStage or twoStage by prande. A two-stage creature
 * first passes through Die, which only makes it a corpse, then Des, which pays out and destroys
 * it. The finished flag stops blows after the payout, while a boss stays in the scene and relies
 * on bossdead. The day of death goes to the save store, where onBegin reads it at a later load.
 */
#include "game/creatures/animal_health.h"

#include "engine/anim/animator.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene.h"
#include "engine/store/save_store.h"
#include "game/core/experience.h"
#include "game/core/knocked_out.h"
#include "game/creatures/check_animal.h"
#include "game/creatures/keys.h"
#include "game/creatures/random_move.h"
#include "game/player/looks.h"
#include "game/presentation/destroy_after_sec.h"

#include <algorithm>

namespace game {

namespace {

// Where a fallen creature lies: behind what stands.
constexpr float kCorpseDepth = 0.5f;

// The first component of type T on an object or below it.
template <class T>
T *findBelow(engine::GameObject &o)
{
	// The object itself comes first, then each child's whole subtree before the next child; null
	// when nothing matches.
	if(T *t = o.get<T>())
		return t;
	for(engine::GameObject *c : o.children())
		if(T *t = findBelow<T>(*c))
			return t;
	return nullptr;
}

} // namespace

void AnimalHealth::describe(engine::Fields<AnimalHealth> &fields)
{
	fields.namesSavedKeys();
	fields.add("MaxHealth", &AnimalHealth::MaxHealth).atLeast(0);
	fields.add("Xp", &AnimalHealth::Xp).atLeast(0);
	fields.add("hitParticl", &AnimalHealth::hitParticl);
	fields.add("DieParticl", &AnimalHealth::DieParticl);
	fields.add("DieParticlObj", &AnimalHealth::DieParticlObj);
	fields.add("ItemDrop", &AnimalHealth::ItemDrop);
	fields.add("Pelk", &AnimalHealth::Pelk);
	fields.add("bleeding", &AnimalHealth::bleeding);
	fields.add("zakhm", &AnimalHealth::zakhm);
	fields.add("blood", &AnimalHealth::blood);
	fields.add("collAzad", &AnimalHealth::collAzad);
	fields.add("prande", &AnimalHealth::prande);
	fields.add("BossFight", &AnimalHealth::BossFight);
	fields.add("animboss", &AnimalHealth::animboss);
	fields.add("AchivName", &AnimalHealth::AchivName);
	fields.add("bossbol", &AnimalHealth::bossbol);
	fields.add("SpawnDay", &AnimalHealth::SpawnDay).atLeast(0);
	fields.add("Snowman", &AnimalHealth::Snowman);
	fields.add("Hamishe", &AnimalHealth::Hamishe);
	fields.add("Coal", &AnimalHealth::Coal);
	fields.state("currentHealth", &AnimalHealth::currentHealth);
	fields.state("dead", &AnimalHealth::dead);
	fields.state("bossdead", &AnimalHealth::bossdead);
	fields.state("finished", &AnimalHealth::finished);
	fields.state("hits", &AnimalHealth::hits);
	fields.action("TakeDamage", &AnimalHealth::TakeDamage);
	fields.action("Die", &AnimalHealth::Die);
	fields.action("Des", &AnimalHealth::Des);
}

void AnimalHealth::onCreate()
{
	currentHealth = MaxHealth;
}

void AnimalHealth::onBegin()
{
	currentHealth = MaxHealth;
	engine::SaveStore &s = store();
	const long long died = s.getInt(creatures_keys::deadDayKey(object().name));
	const long long day = s.getInt(creatures_keys::kDay);
	// Killed on day 10 with SpawnDay 3, it is hidden up to and including day 13 and back on day
	// 14. While the stored day is below 1 the test fails and the creature stays.
	if(died + SpawnDay >= day && day >= 1 && !Hamishe)
		object().setActive(false); // still away after its death
}

void AnimalHealth::spawn(const engine::TemplateRef &what, engine::Vec3 at)
{
	if(what)
		scene().instantiate(what, at);
}

void AnimalHealth::writeDeathDay()
{
	if(!bossbol)
		store().setInt(creatures_keys::deadDayKey(object().name), store().getInt(creatures_keys::kDay));
}

void AnimalHealth::countKill()
{
	if(!AchivName.empty())
		store().addInt(AchivName, 1);
}

void AnimalHealth::TakeDamage(int Damage)
{
	// Once finished off it pays nothing more, however many blows land in the frame it went.
	if(finished || object().destroyed())
		return;
	++hits;
	// A negative amount is cut to 0 so that it can't heal; such a blow still counts in hits and
	// shows the hit effect.
	if(prande)
		oneStage(std::max(Damage, 0));
	else
		twoStage(std::max(Damage, 0));
}

void AnimalHealth::oneStage(int damage)
{
	currentHealth -= static_cast<float>(damage);
	spawn(hitParticl, object().worldPosition());
	if(currentHealth > 0)
		return;
	if(!BossFight) {
		finished = true;
		addExperience(scene(), Xp);
		spawn(DieParticl, object().worldPosition());
		countKill();
		writeDeathDay();
		if(Coal)
			spawn(ItemDrop, object().worldPosition());
		object().destroy();
	} else if(!bossdead) {
		// Later blows still lower the boss's health and show the hit effect, but this flag keeps
		// them from paying experience again.
		bossdead = true;
		addExperience(scene(), Xp);
		if(engine::GameObject *b = animboss.get())
			if(auto *anim = b->get<engine::Animator>())
				anim->setTrigger("die");
		engine::setActive(DieParticlObj, true);
		store().setInt(creatures_keys::kMarBoss, 1);
	}
}

void AnimalHealth::twoStage(int damage)
{
	// This runs before the health is lowered, so every blow restarts the panic of a creature that
	// isn't Agro, even a fatal one; Die then switches the walking off.
	if(auto *walk = get<RandomMove>(); walk && !walk->Agro) {
		walk->Khorde = true;
		walk->speed = RandomMove::kPanic;
		walk->StartTimeToChange();
	}
	currentHealth -= static_cast<float>(damage);
	spawn(hitParticl, object().worldPosition());
	// With MaxHealth 10 this starts at 5. The wound depends on the bleeding object too: without
	// one, zakhm isn't shown here.
	if(currentHealth <= MaxHealth / 2 && bleeding.get() && !Snowman) {
		engine::setActive(bleeding, true);
		engine::setActive(zakhm, true);
	}
	if(currentHealth > 0)
		return;
	// Example with 10 health and blows of 6: the first leaves 4, the second leaves -2 and calls
	// Die, and the third, of whatever size, ends in Des because the health stays below 0. A
	// snowman goes to Des at its first fatal blow.
	if(!dead && !Snowman) {
		Die();
	} else {
		Des();
		countKill();
	}
}

void AnimalHealth::Die()
{
	if(dead || finished)
		return;
	if(auto *check = get<CheckAnimal>())
		check->setEnabled(false);
	// PlayerChckAnimal looks for the tag "animal". Without this change, the player walking off and
	// back would switch the corpse's walking on again.
	object().tag = "Untagged";
	if(auto *body = get<engine::Rigidbody>())
		body->frozen = true;
	engine::Vec3 bloodAt = object().worldPosition();
	if(engine::GameObject *b = bleeding.get()) {
		if(auto *timer = b->get<DestroyAfterSec>())
			timer->setEnabled(true);
		// Detached, the effect no longer goes with the body when Des destroys it, and its own
		// timer is now running. The pool is then placed where the effect lies, or at the creature
		// when there is none.
		b->setParent(nullptr);
		b->localScale = engine::Vec2{1, 0.5f};
		bloodAt = b->worldPosition();
	}
	if(!collAzad)
		if(auto *c = get<engine::CircleCollider>())
			c->isTrigger = true;
	if(auto *walk = get<RandomMove>())
		walk->setEnabled(false);
	if(auto *anim = get<engine::Animator>())
		anim->setTrigger("die");
	if(auto *blink = findBelow<pelk>(object()))
		blink->destroy();
	// A fallen creature falls quiet: no growl from a corpse.
	for(KnockedOut *k : object().getAll<KnockedOut>())
		k->knockedOut();
	engine::setActive(Pelk, true);
	object().localPosition.z = kCorpseDepth;
	spawn(blood, bloodAt);
	// Die leaves currentHealth alone: if it is called with health left, blows must use that up
	// before Des follows.
	dead = true;
}

void AnimalHealth::Des()
{
	if(finished)
		return;
	finished = true;
	spawn(ItemDrop, object().worldPosition());
	// A snowman's blows skip Die, where other creatures get this effect, so it is created here.
	if(Snowman)
		spawn(blood, object().worldPosition());
	addExperience(scene(), Xp);
	writeDeathDay();
	object().destroy();
}

} // namespace game
