/*
 * Drives the dog from two loops: onTick sets its wandering velocity and raises the animator's
 * "attck" flag when something to bite is near, while onPhysicsTick moves a following dog towards
 * its target. The attack animation then calls AttackBoolT, Attack and AttackBoolF in that order,
 * and a bite passes through reward, which saves experience and level. Range, damage and size are
 * worked out from the saved level. Bemir and Revive mirror each other, down to the panting loop in
 * DogBreath. The whistle steers the dog through its follow flag, and the level panel reads the
 * same saved values.
 */
#include "game/creatures/dog.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/rng.h"
#include "engine/scene/scene.h"
#include "engine/store/save_store.h"
#include "game/core/knocked_out.h"
#include "game/creatures/animal_health.h"
#include "game/creatures/keys.h"
#include "game/creatures/pirate_health.h"
#include "game/creatures/random_move.h"
#include "game/player/animation_float.h"
#include "game/player/joy_stick2.h"
#include "game/player/looks.h"
#include "game/player/player_health_stafs.h"
#include "game/presentation/floating_number.h"
#include "game/presentation/highlights.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace game {

namespace {

// Distance below which the dog has no direction to what it follows.
constexpr float kNear = 0.00001f;
constexpr engine::Color kHurtRed{1, 0, 0, 1};

// The player's meters on an object or the nearest of its parents, or on its top object.
PlayerHealthStafs *metersOf(engine::GameObject *o)
{
	// The walk starts at the object itself and runs through the root, so the top object needs no
	// separate look. A null object gives null.
	for(engine::GameObject *up = o; up; up = up->parent())
		if(auto *p = up->get<PlayerHealthStafs>())
			return p;
	return nullptr;
}

float length(engine::Vec2 v)
{
	return std::sqrt(v.x * v.x + v.y * v.y);
}

// Whether a collider of the creatures' layer is worth a fight: wounded or aggressive.
bool worthBiting(const engine::GameObject &o)
{
	// A creature at 8 of 10 health qualifies, and so does an unhurt one whose RandomMove has Agro
	// set. A peaceful creature at full health is left alone.
	const auto *health = o.get<AnimalHealth>();
	const auto *walk = o.get<RandomMove>();
	return (health && health->currentHealth < health->MaxHealth) || (walk && walk->Agro);
}

bool livingPirate(const engine::GameObject &o)
{
	const auto *p = o.get<PirateHealth>();
	return p && p->currentHealth > 0;
}

} // namespace

int DogLevel::of(int saved)
{
	// A damaged save still gives a usable level: -3 reads as 0 and 25 as 20.
	return std::clamp(saved, 0, kMax);
}

void HapoFollow::describe(engine::Fields<HapoFollow> &fields)
{
	fields.add("speed", &HapoFollow::speed);
	// A negative value would make the two nearer rows of followSpeed negative, and onPhysicsTick
	// treats that as standing.
	fields.add("speedAgro", &HapoFollow::speedAgro).atLeast(0);
	fields.add("plyr", &HapoFollow::plyr);
	fields.add("asb", &HapoFollow::asb);
	fields.add("attckPoint", &HapoFollow::attckPoint);
	fields.add("backpoint", &HapoFollow::backpoint);
	fields.add("layer", &HapoFollow::layer);
	fields.add("layer2", &HapoFollow::layer2);
	fields.add("Khorde", &HapoFollow::Khorde);
	fields.add("FloatNum", &HapoFollow::FloatNum);
	fields.add("dmgFloat", &HapoFollow::dmgFloat);
	fields.add("hitpartcl", &HapoFollow::hitpartcl);
	fields.add("lvlPartcle", &HapoFollow::lvlPartcle);
	fields.add("stars", &HapoFollow::stars);
	fields.add("CollBtn", &HapoFollow::CollBtn);
	fields.add("ReviveBtn", &HapoFollow::ReviveBtn);
	fields.state("rb", &HapoFollow::rb);
	fields.state("Anim", &HapoFollow::Anim);
	fields.state("PlyrHeal", &HapoFollow::PlyrHeal);
	fields.state("joy", &HapoFollow::joy);
	fields.state("Target", &HapoFollow::Target);
	fields.state("Direction", &HapoFollow::Direction);
	fields.state("move", &HapoFollow::move);
	fields.state("S", &HapoFollow::S);
	fields.state("attackRange", &HapoFollow::attackRange);
	fields.state("Damage", &HapoFollow::Damage);
	fields.state("CurHealth", &HapoFollow::CurHealth);
	fields.state("MaxHealth", &HapoFollow::MaxHealth);
	fields.state("follow", &HapoFollow::follow);
	fields.state("attacking", &HapoFollow::attacking);
	fields.state("Bzan", &HapoFollow::Bzan);
	fields.state("poshteshe", &HapoFollow::poshteshe);
	fields.state("DownShod", &HapoFollow::DownShod);
	fields.action("TakeDamage", &HapoFollow::TakeDamage);
	fields.action("Revive", &HapoFollow::Revive);
	fields.action("Bemir", &HapoFollow::Bemir);
	fields.action("AttackBoolT", &HapoFollow::AttackBoolT);
	fields.action("Attack", &HapoFollow::Attack);
	fields.action("AttackBoolF", &HapoFollow::AttackBoolF);
}

// The bounds are exclusive, and beyond 5 units the speed no longer depends on agro. With agro 6, a
// distance of 8 gives 13, 6 gives 11, 3 gives 6, 2 gives 3, and exactly 1.6 gives 0.
float HapoFollow::followSpeed(float d, float agro)
{
	if(d > 7)
		return 13;
	if(d > 5)
		return 11;
	if(d > 2.5f)
		return agro;
	if(d > kStandWithin)
		return agro * 0.5f;
	return 0;
}

// Uses the same distance bounds as followSpeed, so the two must be changed together or the step
// animation stops matching the pace.
float HapoFollow::followMulti(float d)
{
	if(d > 7)
		return 1.7f;
	if(d > 5)
		return 1.5f;
	if(d > 2.5f)
		return 1;
	return 0.5f;
}

int HapoFollow::level() const
{
	// Read from the store on each call, not cached, so a level gained in reward counts from the
	// next call on.
	return DogLevel::of(store().getInt(creatures_keys::kDogLevel));
}

void HapoFollow::setScale(float size)
{
	// The sign of x is the facing; the size is the level's.
	object().localScale = engine::Vec2{object().localScale.x < 0 ? -size : size, size};
	// animationFloat gets the plain positive size, without the facing sign.
	if(auto *facing = get<animationFloat>())
		facing->z = size;
}

// Missing meters count as a dead player: the dog then neither follows nor starts an attack.
bool HapoFollow::playerAlive() const
{
	const PlayerHealthStafs *p = PlyrHeal.get();
	return p && !p->dead;
}

void HapoFollow::setWalk(float multi, float ss)
{
	if(engine::Animator *anim = Anim.get()) {
		anim->setFloat("Multi", multi);
		anim->setFloat("ss", ss);
	}
}

// The references come first because Bemir, at the end, uses the body and the animator. Level 5
// starts with 195 health, a scale of 0.41 and a bite radius of 2.35.
void HapoFollow::onBegin()
{
	rb = engine::refTo<engine::Rigidbody>(get<engine::Rigidbody>());
	routines().start("TimeToChange", TimeToChange());
	Anim = engine::refTo<engine::Animator>(get<engine::Animator>());
	PlyrHeal = engine::refTo<PlayerHealthStafs>(plyr.get() ? metersOf(plyr.get()) : nullptr);
	// The whole scene is searched only when plyr is unset or has no meters on itself or its
	// parents.
	if(!PlyrHeal)
		PlyrHeal = engine::refTo<PlayerHealthStafs>(scene().findComponent<PlayerHealthStafs>(true));
	joy = engine::refTo<JoyStick2>(scene().findComponent<JoyStick2>(true));

	const int l = level();
	setScale(DogLevel::scale(l));
	CurHealth = MaxHealth = DogLevel::startHealth(l);
	attackRange = DogLevel::range(l);
	// A dog saved as dead goes straight into the dead state, so its collider, button and stars
	// match the save from the start.
	if(store().getInt(creatures_keys::kDogDead) > 0)
		Bemir();
}

engine::Routine HapoFollow::TimeToChange()
{
	for(;;) {
		// Without Khorde the dog walks in about half of the intervals and stands in the rest.
		move = Khorde || rng().range(0.0f, 1.0f) > 0.5f;
		// The axes are drawn separately and not normalised, so the pace varies too: at speed 2 a
		// draw of (1, 1) walks at about 2.83 units per second, (0.3, 0.4) at 1.
		Direction = engine::Vec2{rng().range(-1.0f, 1.0f), rng().range(-1.0f, 1.0f)};
		co_await engine::WaitSeconds{rng().range(kMinInterval, kMaxInterval)};
	}
}

std::vector<engine::GameObject *> HapoFollow::targetsAt(const engine::ObjectRef &point, float radius,
                                                        const engine::physics::LayerMask &mask) const
{
	// A missing point gives an empty list, so a dog without attckPoint finds nothing to bite.
	std::vector<engine::GameObject *> found;
	const engine::GameObject *p = point.get();
	if(!p)
		return found;
	for(engine::Collider *c :
	    engine::physics::overlapCircle(scene(), p->worldPosition().xy(), radius, mask)) {
		engine::GameObject *o = &c->object();
		if(o == &object() || o->destroyed())
			continue; // never its own body
		// The query reports colliders, so an object with several of them would otherwise appear
		// more than once.
		if(std::find(found.begin(), found.end(), o) == found.end())
			found.push_back(o);
	}
	return found;
}

void HapoFollow::onTick()
{
	engine::Rigidbody *body = rb.get();
	const engine::Vec2 v = body ? body->velocity() : engine::Vec2{};
	// While following, onPhysicsTick sets these animator values instead. The velocity is read
	// before it is replaced below, so the animation shows how the body has really been moving.
	if(!follow)
		setWalk(length(v) / 3, std::fabs(v.x + v.y));
	// A following dog is moved by position in onPhysicsTick, so its velocity is held at zero here;
	// a wander speed left in place would add to that movement.
	if(body)
		body->setVelocity(!move || follow || attacking || DownShod ? engine::Vec2{} : Direction * speed);

	// Refreshed each tick, so a level-up widens the circle by 0.05 without a reload.
	attackRange = DogLevel::range(level());

	// Bzan is only raised here; AttackBoolF lowers it. A target that steps out of the circle
	// therefore does not cut short an attack already begun.
	for(engine::GameObject *o : targetsAt(attckPoint, attackRange, layer))
		if(worthBiting(*o))
			Bzan = true;
	for(engine::GameObject *o : targetsAt(attckPoint, attackRange, layer2))
		if(livingPirate(*o))
			Bzan = true;

	if(engine::Animator *anim = Anim.get()) {
		// With the player dead the flag is cleared even if a target is near. During an attack or
		// while down it is left as it was.
		if(Bzan && playerAlive()) {
			if(!attacking && !DownShod)
				anim->setBool("attck", true);
		} else {
			anim->setBool("attck", false);
		}
	}
}

void HapoFollow::onPhysicsTick()
{
	if(!follow || !playerAlive() || DownShod)
		return;
	const JoyStick2 *stick = joy.get();
	// Chosen again each step, so mounting or dismounting switches the target at once. Without a
	// horse object the dog keeps to the player.
	Target = stick && stick->Riding && asb.get() ? asb : plyr;
	const engine::GameObject *target = Target.get();
	engine::Rigidbody *body = rb.get();
	if(!target || !body)
		return;
	const engine::Vec2 here = object().worldPosition().xy();
	const engine::Vec2 to = target->worldPosition().xy() - here;
	const float d = length(to);
	// On top of the target there is no direction, and the guard avoids dividing by zero.
	const engine::Vec2 dir = d > kNear ? to * (1 / d) : engine::Vec2{};
	S = attacking ? 0 : followSpeed(d, speedAgro);
	// Covers both standing close and being in an attack. Only "ss" is zeroed; "Multi" keeps its
	// last value.
	if(S <= 0) {
		if(engine::Animator *anim = Anim.get())
			anim->setFloat("ss", 0);
		return;
	}
	// The step is speed times the step's time: at 6 units per second and 0.02 s it covers 0.12
	// units.
	body->movePosition(here + dir * (S * time().dt));
	setWalk(followMulti(d), 1);
}

// The look behind comes before attacking is set, because the dog may turn only at the start of an
// attack. Only creatures on layer are looked for there, not pirates. The body stays kinematic and
// animationFloat disabled until AttackBoolF, so the animation has to reach its end call.
void HapoFollow::AttackBoolT()
{
	poshteshe = !targetsAt(backpoint, kBackRadius, layer).empty();
	if(poshteshe && !attacking)
		object().localScale.x = -object().localScale.x;
	if(engine::Rigidbody *body = rb.get()) {
		body->setVelocity({});
		body->bodyType = "kinematic";
	}
	if(auto *facing = get<animationFloat>())
		facing->setEnabled(false);
	attacking = true;
}

void HapoFollow::bite(const engine::physics::LayerMask &mask)
{
	// One bite per target and attack: a creature of several colliders, or one found under two of them,
	// is bitten once; colliders with nothing a bite hurts are passed over.
	std::vector<Hurtable *> bitten;
	for(engine::GameObject *o : targetsAt(attckPoint, attackRange, mask)) {
		Hurtable *h = nullptr;
		engine::GameObject *owner = o;
		// Climbs from the collider's object to the nearest parent that a bite can hurt. Once h is
		// found owner stays put, so it names the object that carries h, and reward places the
		// number there.
		for(; owner && !h; owner = h ? owner : owner->parent())
			h = hurtableBy(*owner, Blow::Bite);
		// targetsAt skips the dog's own object but not its children; a collider on a child would
		// lead back up to the dog, hence the test against this.
		if(!h || h == static_cast<Hurtable *>(this) ||
		   std::find(bitten.begin(), bitten.end(), h) != bitten.end())
			continue;
		bitten.push_back(h);
		// Worked out per target: if the first bite brings a level, the next target in the same
		// attack takes one point more.
		Damage = DogLevel::bite(level());
		h->hurt(Blow::Bite, Damage);
		reward(*owner);
	}
}

// The circles are queried anew at the bite frame, so a target that has left since the attack began
// is not hurt.
void HapoFollow::Attack()
{
	bite(layer);
	bite(layer2);
}

void HapoFollow::reward(engine::GameObject &target)
{
	spawnFloatingNumber(scene(), FloatNum, target.worldPosition().xy(), Damage);
	engine::SaveStore &s = store();
	const int l = level();
	// In 64 bits, so a damaged count at the int's end saturates instead of wrapping.
	const std::int64_t xp = std::int64_t{s.getInt(creatures_keys::kDogXp)} + DogLevel::kBiteXp;
	const auto saved = [](std::int64_t v) {
		return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
		                                                 std::numeric_limits<std::int32_t>::max()));
	};
	// At most one level is gained per bite, and what exceeds the need is kept. At level 3 the need
	// is 290: 285 saved plus 5 reaches it, leaving level 4 with 0. At the highest level experience
	// just goes on adding up.
	if(l < DogLevel::kMax && xp >= DogLevel::need(l)) {
		if(engine::GameObject *fx = lvlPartcle.get()) {
			fx->setActive(false); // shown afresh, so its effect plays again
			fx->setActive(true);
		}
		s.setInt(creatures_keys::kDogXp, saved(xp - DogLevel::need(l)));
		s.setInt(creatures_keys::kDogLevel, l + 1);
		// Size changes at once, but health does not: MaxHealth is worked out again only in onBegin
		// and Revive.
		setScale(DogLevel::scale(l + 1));
	} else {
		s.setInt(creatures_keys::kDogXp, saved(xp));
	}
}

void HapoFollow::AttackBoolF()
{
	if(engine::Rigidbody *body = rb.get())
		body->bodyType = "dynamic";
	attacking = false;
	Bzan = false;
	if(auto *facing = get<animationFloat>())
		facing->setEnabled(true);
}

void HapoFollow::TakeDamage(int damage)
{
	CurHealth -= damage;
	const engine::Vec3 at = object().worldPosition();
	if(hitpartcl)
		scene().instantiate(hitpartcl, at);
	spawnFloatingNumber(scene(), dmgFloat, at.xy(), damage, kHurtRed);
	if(CurHealth <= 0) {
		// Saved here and not in Bemir, which onBegin also calls for a dog already saved as dead.
		store().setInt(creatures_keys::kDogDead, 1);
		Bemir();
	}
}

void HapoFollow::lifeSigns(bool alive)
{
	if(auto *breath = get<DogBreath>()) {
		if(alive)
			breath->restart();
		else {
			// Must be set before StopCor, which puts the tongue away only when dead is true.
			breath->dead = true;
			breath->StopCor();
		}
	}
	for(KnockedOut *k : object().getAll<KnockedOut>()) {
		if(alive)
			k->cameRound();
		else
			k->knockedOut();
	}
	if(auto *eyes = get<pelk>()) {
		if(alive) {
			eyes->Dead = false;
			eyes->Shoro();
		} else {
			eyes->shutForGood();
		}
	}
}

// Leaves follow untouched, so a dog that was following when it died follows again once revived.
void HapoFollow::Bemir()
{
	DownShod = true;
	attacking = false;
	if(engine::Animator *anim = Anim.get())
		anim->setTrigger("dead");
	if(engine::Rigidbody *body = rb.get()) {
		body->setVelocity({});
		body->bodyType = "kinematic";
		body->frozen = true;
	}
	if(auto *facing = get<animationFloat>())
		facing->setEnabled(false);
	lifeSigns(false);
	object().layer = "Default"; // creatures no longer find it
	engine::setActive(stars, true);
	if(engine::GameObject *area = CollBtn.get()) {
		if(const auto *fade = area->get<BTNfade>())
			engine::setActive(fade->btnn, false);
		area->setActive(false);
	}
	engine::setActive(ReviveBtn, true);
}

void HapoFollow::Revive()
{
	DownShod = false;
	attacking = false;
	if(engine::Animator *anim = Anim.get())
		anim->setTrigger("revive");
	store().setInt(creatures_keys::kDogDead, 0);
	if(engine::Rigidbody *body = rb.get()) {
		body->bodyType = "dynamic";
		body->frozen = false;
		// The body may move again, but its rotation stays locked.
		body->freezeRotation = true;
	}
	if(auto *facing = get<animationFloat>())
		facing->setEnabled(true);
	lifeSigns(true);
	object().layer = "Pet";
	engine::setActive(stars, false);
	engine::setActive(CollBtn, true);
	engine::setActive(ReviveBtn, false);
	// A revived dog has less than a fresh one: at level 5 it gets 160 instead of 195. MaxHealth
	// drops as well, until onBegin sets it again.
	CurHealth = MaxHealth = DogLevel::reviveHealth(level());
	// Clears a flag left from before death, so the dog does not get up straight into an attack.
	if(engine::Animator *anim = Anim.get())
		anim->setBool("attck", false);
}

void sootHapo::describe(engine::Fields<sootHapo> &fields)
{
	fields.add("HapoCod", &sootHapo::HapoCod);
	fields.add("seda", &sootHapo::seda);
	fields.action("soot", &sootHapo::soot);
}

void sootHapo::soot()
{
	HapoFollow *dog = HapoCod.get();
	engine::AudioSource *whistle = seda.get();
	if(dog && dog->follow) {
		// Stopping has no delay, unlike the call, which goes through timeFlow.
		dog->follow = false;
		if(whistle) {
			whistle->pitch = kStopPitch;
			whistle->play();
		}
		return;
	}
	routines().start("timeFlow", timeFlow());
	if(whistle) {
		whistle->pitch = kStartPitch;
		whistle->play();
	}
}

engine::Routine sootHapo::timeFlow()
{
	co_await engine::WaitSeconds{kDelay};
	// The dog is looked up again after the wait, since it may be gone by then.
	if(HapoFollow *dog = HapoCod.get())
		dog->follow = true;
}

void DogBreath::describe(engine::Fields<DogBreath> &fields)
{
	fields.add("zabon", &DogBreath::zabon);
	fields.state("dead", &DogBreath::dead);
	fields.action("StopCor", &DogBreath::StopCor);
}

void DogBreath::onBegin()
{
	// HapoFollow may already have started the loop through restart; a second one would show and
	// hide the same tongue.
	if(!routines().running("timesh"))
		routines().start("timesh", timesh());
}

engine::Routine DogBreath::timesh()
{
	for(;;) {
		// Also ends a loop started by onBegin after the dog was already marked dead.
		if(dead) {
			engine::setActive(zabon, false);
			co_return;
		}
		co_await engine::WaitSeconds{static_cast<float>(rng().range(kMinPause, kMaxPause))};
		// Death during the pause goes back to the top, which hides the tongue and ends the loop.
		if(dead)
			continue;
		if(engine::GameObject *tongue = zabon.get()) {
			if(auto *sound = tongue->get<engine::AudioSource>())
				sound->pitch = rng().range(kPitchLow, kPitchHigh);
			tongue->setActive(true);
		}
		co_await engine::WaitSeconds{kPant};
		engine::setActive(zabon, false);
	}
}

void DogBreath::StopCor()
{
	routines().stop("timesh");
	if(dead)
		engine::setActive(zabon, false); // a tongue out at the moment of death goes in
}

void DogBreath::restart()
{
	dead = false;
	// The old loop is stopped first, so a revival never leaves two running and the pause starts
	// over.
	routines().stop("timesh");
	routines().start("timesh", timesh());
}

void ShowLvlHapo::describe(engine::Fields<ShowLvlHapo> &fields)
{
	fields.add("lvl", &ShowLvlHapo::lvl);
	fields.add("xp", &ShowLvlHapo::xp);
	fields.state("lvlNum", &ShowLvlHapo::lvlNum);
	fields.state("xpNum", &ShowLvlHapo::xpNum);
}

void ShowLvlHapo::onBegin()
{
	show();
}

void ShowLvlHapo::onShown()
{
	show();
}

void ShowLvlHapo::show()
{
	const engine::SaveStore &s = store();
	lvlNum = std::max(0, s.getInt(creatures_keys::kDogLevel));
	xpNum = s.getInt(creatures_keys::kDogXp);
	if(engine::Label *l = lvl.get())
		l->text = "Lvl " + std::to_string(lvlNum);
	engine::Label *x = xp.get();
	if(!x)
		return;
	// At level 3 with 120 saved the panel reads "Lvl 3" and "Xp 120 / 290". At the top level there
	// is no next need, so the label's object is hidden, and it is shown again below that.
	const bool top = lvlNum >= DogLevel::kMax;
	x->object().setActive(!top);
	if(!top)
		x->text = "Xp " + std::to_string(xpNum) + " / " + std::to_string(DogLevel::need(lvlNum));
}

} // namespace game
