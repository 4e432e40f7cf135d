/*
 * Switches creatures on and off as the player's wide area reaches and leaves them.
 * PlayerChckAnimal turns a contact into a CheckAnimal and calls Faal on entry or QeirFaal on exit,
 * and both end in wake. The references wake works through are looked up once in onCreate, so
 * components added later aren't picked up.
 */
#include "game/creatures/check_animal.h"

#include "engine/anim/animator.h"
#include "engine/scene/scene.h"
#include "game/creatures/animal_health.h"
#include "game/creatures/random_move.h"
#include "game/player/animation_float.h"

namespace game {

void CheckAnimal::describe(engine::Fields<CheckAnimal> &fields)
{
	fields.add("Parts", &CheckAnimal::Parts);
	fields.state("move", &CheckAnimal::move);
	fields.state("health", &CheckAnimal::health);
	fields.state("anim", &CheckAnimal::anim);
	fields.state("facing", &CheckAnimal::facing);
	fields.state("awake", &CheckAnimal::awake);
	fields.action("Faal", &CheckAnimal::Faal);
	fields.action("QeirFaal", &CheckAnimal::QeirFaal);
}

void CheckAnimal::onCreate()
{
	move = engine::refTo<RandomMove>(get<RandomMove>());
	health = engine::refTo<AnimalHealth>(get<AnimalHealth>());
	anim = engine::refTo<engine::Animator>(get<engine::Animator>());
	facing = engine::refTo<animationFloat>(get<animationFloat>());
}

void CheckAnimal::wake(bool on)
{
	awake = on;
	// Only the parts the creature has: a bat or a snowman may walk on its own or not at all.
	if(RandomMove *m = move.get())
		m->setEnabled(on);
	if(AnimalHealth *h = health.get())
		h->setEnabled(on);
	if(engine::Animator *a = anim.get())
		a->setEnabled(on);
	for(const engine::ObjectRef &p : Parts)
		if(engine::GameObject *o = p.get())
			o->setActive(on);
}

void CheckAnimal::Faal()
{
	wake(true);
}

void CheckAnimal::QeirFaal()
{
	wake(false);
}

void PlayerChckAnimal::describe(engine::Fields<PlayerChckAnimal> &)
{}

// Null for another tag, for an object that no longer resolves and for a tagged object without a
// CheckAnimal; both callers then do nothing. AnimalHealth::Die changes the tag, which keeps a
// corpse out of this switching.
CheckAnimal *PlayerChckAnimal::creature(const engine::Contact &contact) const
{
	if(contact.otherTag != "animal")
		return nullptr;
	engine::GameObject *o = scene().resolve(contact.other);
	return o ? o->get<CheckAnimal>() : nullptr;
}

void PlayerChckAnimal::onAreaEnter(const engine::Contact &contact)
{
	if(CheckAnimal *c = creature(contact))
		c->Faal();
}

void PlayerChckAnimal::onAreaExit(const engine::Contact &contact)
{
	if(CheckAnimal *c = creature(contact))
		c->QeirFaal();
}

} // namespace game
