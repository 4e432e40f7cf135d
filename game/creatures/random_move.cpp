/*
 * Moves a creature and, if it is aggressive, lets it chase and bite. onCreate gathers the
 * references that the rest uses; onTick then wanders, looks for players and dogs within reach and
 * sets the animator's "attck" flag, while onPhysicsTick chases a living player inside the
 * AgroAttack zone. The attack animation calls AttackBoolT, Attack and AttackBoolF in that order,
 * and the attacking flag holds back the chase in between.
 */
#include "game/creatures/random_move.h"

#include "engine/anim/animator.h"
#include "engine/core/rng.h"
#include "engine/scene/scene.h"
#include "game/core/hurt.h"
#include "game/creatures/animal_health.h"
#include "game/player/animation_float.h"
#include "game/player/player_health_stafs.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Distance below which the chase does not move.
constexpr float kNear = 0.00001f;

// The player's meters on an object or the nearest of its parents that has them.
PlayerHealthStafs *metersOf(engine::GameObject *o)
{
	for(; o; o = o->parent())
		if(auto *p = o->get<PlayerHealthStafs>())
			return p;
	return nullptr;
}

void setWalk(engine::Animator *anim, float multi, float ss)
{
	if(!anim)
		return;
	anim->setFloat("Multi", multi);
	anim->setFloat("ss", ss);
}

} // namespace

void AgroAttack::describe(engine::Fields<AgroAttack> &fields)
{
	fields.state("tooshe", &AgroAttack::tooshe);
}

void AgroAttack::onAreaEnter(const engine::Contact &contact)
{
	// Other bodies entering the zone are ignored; chasing() reads this flag.
	if(contact.otherTag == "Player")
		tooshe = true;
}

void AgroAttack::onAreaExit(const engine::Contact &contact)
{
	if(contact.otherTag == "Player")
		tooshe = false;
}

void RandomMove::describe(engine::Fields<RandomMove> &fields)
{
	fields.add("speed", &RandomMove::speed);
	fields.add("speedAgro", &RandomMove::speedAgro).atLeast(0);
	fields.add("Target", &RandomMove::Target);
	fields.add("Agro", &RandomMove::Agro);
	fields.add("agroCode", &RandomMove::agroCode);
	fields.add("attckPoint", &RandomMove::attckPoint);
	fields.add("backpoint", &RandomMove::backpoint);
	fields.add("attackRange", &RandomMove::attackRange).atLeast(0);
	fields.add("layer", &RandomMove::layer);
	fields.add("sagLayer", &RandomMove::sagLayer);
	fields.add("Damage", &RandomMove::Damage).atLeast(0);
	fields.add("Khorde", &RandomMove::Khorde);
	fields.state("rb", &RandomMove::rb);
	fields.state("Anim", &RandomMove::Anim);
	fields.state("Hlth", &RandomMove::Hlth);
	fields.state("PlyrHeal", &RandomMove::PlyrHeal);
	fields.state("zPos", &RandomMove::zPos);
	fields.state("Direction", &RandomMove::Direction);
	fields.state("move", &RandomMove::move);
	fields.state("nextTime", &RandomMove::nextTime);
	fields.state("S", &RandomMove::S);
	fields.state("attacking", &RandomMove::attacking);
	fields.state("Bzan", &RandomMove::Bzan);
	fields.state("sag", &RandomMove::sag);
	fields.state("poshteshe", &RandomMove::poshteshe);
	fields.action("AttackBoolT", &RandomMove::AttackBoolT);
	fields.action("Attack", &RandomMove::Attack);
	fields.action("AttackBoolF", &RandomMove::AttackBoolF);
	fields.action("StartTimeToChange", &RandomMove::StartTimeToChange);
}

void RandomMove::onCreate()
{
	rb = engine::refTo<engine::Rigidbody>(get<engine::Rigidbody>());
	Anim = engine::refTo<engine::Animator>(get<engine::Animator>());
	Hlth = engine::refTo<AnimalHealth>(get<AnimalHealth>());
	// Taken from y because the sign of x carries the facing; face() uses it for both axes.
	zPos = std::fabs(object().localScale.y);
	// A peaceful creature needs neither target nor meters, so both lookups are skipped.
	if(!Agro)
		return;
	if(!Target.get()) // a creature placed from a template finds the player by his tag
		Target = engine::refTo(scene().findByTag("Player"));
	if(engine::GameObject *t = Target.get()) {
		PlayerHealthStafs *p = t->get<PlayerHealthStafs>();
		// Looks on the target, then on its topmost parent; the parents in between are not
		// searched, unlike in metersOf.
		if(!p) {
			engine::GameObject *top = t;
			while(top->parent())
				top = top->parent();
			p = top->get<PlayerHealthStafs>();
		}
		PlyrHeal = engine::refTo<PlayerHealthStafs>(p);
	}
}

// Without meters the player counts as dead, so there is no chase.
bool RandomMove::playerAlive() const
{
	const PlayerHealthStafs *p = PlyrHeal.get();
	return p && !p->dead;
}

bool RandomMove::chasing() const
{
	const AgroAttack *zone = agroCode.get();
	// An aggressive creature with no zone assigned never chases; it only wanders and bites what
	// comes within reach.
	return Agro && zone && zone->tooshe && playerAlive();
}

std::vector<PlayerHealthStafs *> RandomMove::playersAt(const engine::ObjectRef &point) const
{
	std::vector<PlayerHealthStafs *> found;
	engine::GameObject *p = point.get();
	if(!p)
		return found;
	for(engine::Collider *c :
	    engine::physics::overlapCircle(scene(), p->worldPosition().xy(), attackRange, layer)) {
		PlayerHealthStafs *m = metersOf(&c->object());
		// Compared by meters, not by collider, so a player with several colliders takes one hit
		// per Attack.
		if(m && std::find(found.begin(), found.end(), m) == found.end())
			found.push_back(m);
	}
	return found;
}

std::vector<Hurtable *> RandomMove::dogsAt(const engine::ObjectRef &point) const
{
	std::vector<Hurtable *> found;
	engine::GameObject *p = point.get();
	if(!p)
		return found;
	for(engine::Collider *c :
	    engine::physics::overlapCircle(scene(), p->worldPosition().xy(), attackRange, sagLayer)) {
		if(&c->object() == &object())
			continue; // never its own body
		// Keeps only what a bite can hurt. HapoFollow accepts that blow, and its hurt leads to
		// TakeDamage.
		Hurtable *h = hurtableBy(c->object(), Blow::Bite);
		if(h && std::find(found.begin(), found.end(), h) == found.end())
			found.push_back(h);
	}
	return found;
}

void RandomMove::wander()
{
	engine::Rigidbody *body = rb.get();
	const engine::Vec2 v = body ? body->velocity() : engine::Vec2{};
	// The velocity is read before it is replaced below. A pace of 3 units per second plays the
	// walk at 1.
	S = std::sqrt(v.x * v.x + v.y * v.y) / 3;
	setWalk(Anim.get(), S, std::fabs(v.x + v.y));
	if(body)
		body->setVelocity(move ? Direction * speed : engine::Vec2{});
}

void RandomMove::face()
{
	// The art faces right: a positive x scale walks right, a negative one left.
	if(Direction.x < 0)
		object().localScale = engine::Vec2{-zPos, zPos};
	else if(Direction.x > 0)
		object().localScale = engine::Vec2{zPos, zPos};
}

void RandomMove::drawDirection()
{
	// Not normalised, so the length differs from draw to draw and the walking pace with it.
	Direction = engine::Vec2{rng().range(-1.0f, 1.0f), rng().range(-1.0f, 1.0f)};
}

void RandomMove::onTick()
{
	// Wandering: always for a passive creature, and for an aggressive one that has no live player in its zone.
	if(!Agro) {
		wander();
	} else if(!chasing()) {
		// Overwrites the configured speed, so for an aggressive creature that setting does not
		// last past its first calm tick.
		speed = kAgroWander;
		wander();
	}

	if(Agro) {
		Bzan = !playersAt(attckPoint).empty();
		sag = !dogsAt(attckPoint).empty();
		if(engine::Animator *anim = Anim.get()) {
			// With a living player in reach, the flag is raised outside an attack, or during one
			// if a dog is there too. Otherwise it simply follows whether a dog is in reach, so a
			// dead player is not attacked.
			if(Bzan && playerAlive()) {
				if(!attacking || sag)
					anim->setBool("attck", true);
			} else {
				anim->setBool("attck", sag);
			}
		}
		poshteshe = !playersAt(backpoint).empty();
		// Turns towards a player behind it by flipping only the sign of x. During an attack it
		// keeps its side.
		if(poshteshe && !attacking)
			object().localScale.x = -object().localScale.x;
	}

	if(nextTime > 0)
		nextTime -= time().dt;
	if(nextTime <= 0) {
		move = Khorde || rng().range(0.0f, 1.0f) > 0.5f;
		drawDirection();
		// A creature that will stand in this interval keeps its facing.
		if(move && speed > 0)
			face();
		nextTime = rng().range(kMinInterval, kMaxInterval);
	}
}

void RandomMove::onPhysicsTick()
{
	// AttackBoolT has already zeroed the velocity, and returning here keeps the chase from setting
	// it again during the attack.
	if(!chasing() || attacking)
		return;
	engine::GameObject *target = Target.get();
	engine::Rigidbody *body = rb.get();
	if(!target || !body)
		return;
	const engine::Vec2 to = target->worldPosition().xy() - object().worldPosition().xy();
	const float distance = std::sqrt(to.x * to.x + to.y * to.y);
	const float dt = time().dt;
	// Guards both divisions below: by the distance when on top of the target, and by the step's
	// time when it is zero.
	if(distance < kNear || dt <= 0) {
		body->setVelocity({});
	} else {
		// This step covers speedAgro × dt towards the target, never past it.
		const float stepSpeed = std::min(speedAgro, distance / dt);
		// Dividing by distance turns the offset into a direction. At speedAgro 6 with 0.05 units
		// left and a step of 0.02 s the cap is 2.5, so the step ends on the target.
		body->setVelocity(to * (stepSpeed / distance));
	}
	setWalk(Anim.get(), 1.5f, 1);
}

void RandomMove::AttackBoolT()
{
	if(engine::Rigidbody *body = rb.get()) {
		// Clears the chase speed, which would otherwise carry into the attack.
		body->setVelocity({});
		body->bodyType = "kinematic";
	}
	if(auto *facing = get<animationFloat>())
		facing->setEnabled(false);
	attacking = true;
}

void RandomMove::Attack()
{
	// The circles are queried again at the bite frame, so whoever has moved out since the attack
	// began is spared. Players and dogs in reach are all hurt.
	for(PlayerHealthStafs *p : playersAt(attckPoint))
		p->TakeDamage(Damage);
	for(Hurtable *dog : dogsAt(attckPoint))
		dog->hurt(Blow::Bite, Damage);
}

void RandomMove::AttackBoolF()
{
	if(engine::Rigidbody *body = rb.get())
		body->bodyType = "dynamic";
	attacking = false;
	if(auto *facing = get<animationFloat>())
		facing->setEnabled(true);
}

// Starts a second source of directions beside the nextTime countdown in onTick.
void RandomMove::StartTimeToChange()
{
	routines().start("TimeToChange", TimeToChange());
}

engine::Routine RandomMove::TimeToChange()
{
	for(;;) {
		// Unlike the draw in onTick, this one walks in every interval.
		move = true;
		drawDirection();
		face();
		co_await engine::WaitSeconds{rng().range(kMinInterval, kMaxInterval)};
		const AnimalHealth *h = Hlth.get();
		// Checked only after the wait, so the loop can outlast death by up to one interval.
		// Without an AnimalHealth it does not end by itself.
		if(h && h->dead)
			co_return;
	}
}

} // namespace game
