/*
 * Runs a tree through two rounds of blows and its regrowth over days. TakeDamage wears down the
 * crown until crownDown starts the fall and sets tane, after which blows go to the stump until
 * stumpBroken ends it and saves the day. The felled state is saved by DropItems, which the fall
 * animation calls, or crownDown itself when there is no animator. onBegin rebuilds the tree from
 * the saved state and day, so the strings written by setState must match the cases it tests.
 */
#include "game/farm/tree_health.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene.h"
#include "engine/store/save_store.h"
#include "engine/ui/ui.h"
#include "game/core/experience.h"
#include "game/core/keys.h"
#include "game/farm/coco_fall.h"
#include "game/farm/keys.h"
#include "game/player/joy_stick2.h"

#include <algorithm>
#include <cstdint>

namespace game {

namespace {

// Seconds the fallen crown lies before it fades, and the fade's step and end.
constexpr float kFadeWait = 1;
constexpr float kFadeStep = 0.05f;
constexpr float kFadeEnd = -0.05f;

void remove(const engine::ObjectRef &ref)
{
	if(engine::GameObject *o = ref.get())
		o->destroy();
}

// Where an effect appears: the marker's position, else the tree's own.
engine::Vec3 placeOf(const engine::ObjectRef &marker, const engine::GameObject &fallback)
{
	if(engine::GameObject *o = marker.get())
		return o->worldPosition();
	return fallback.worldPosition();
}

// The first component of type T on an object or below it.
template <class T>
T *findBelow(engine::GameObject &o)
{
	// The object itself is tried first, then each child's whole branch in order, so a match deep
	// under the first child wins over one directly on the second.
	if(T *t = o.get<T>())
		return t;
	for(engine::GameObject *c : o.children())
		if(T *t = findBelow<T>(*c))
			return t;
	return nullptr;
}

// The first sprite showing on an object or below it.
engine::Sprite *shownSprite(engine::GameObject &o)
{
	if(!o.activeInHierarchy())
		return nullptr;
	if(engine::Sprite *s = o.get<engine::Sprite>(); s && s->enabled())
		return s;
	for(engine::GameObject *c : o.children())
		if(engine::Sprite *s = shownSprite(*c))
			return s;
	return nullptr;
}

} // namespace

void TreeHealth::describe(engine::Fields<TreeHealth> &fields)
{
	fields.add("MaxHealth", &TreeHealth::MaxHealth).atLeast(0);
	fields.add("MaxTaneHeal", &TreeHealth::MaxTaneHeal).atLeast(0);
	fields.add("treeXp", &TreeHealth::treeXp).atLeast(0);
	fields.add("taneXp", &TreeHealth::taneXp).atLeast(0);
	fields.add("GrowDays", &TreeHealth::GrowDays).atLeast(0);
	fields.add("Tree", &TreeHealth::Tree);
	fields.add("Saye", &TreeHealth::Saye);
	fields.add("Tane", &TreeHealth::Tane);
	fields.add("SayeTane", &TreeHealth::SayeTane);
	fields.add("collFade", &TreeHealth::collFade);
	fields.add("miniMapIcon", &TreeHealth::miniMapIcon);
	fields.add("particl", &TreeHealth::particl);
	fields.add("particlePos", &TreeHealth::particlePos);
	fields.add("TaneParticle", &TreeHealth::TaneParticle);
	fields.add("TaneParticlePos", &TreeHealth::TaneParticlePos);
	fields.add("treeParticle", &TreeHealth::treeParticle);
	fields.add("itemDropTane", &TreeHealth::itemDropTane);
	fields.add("FullDrop", &TreeHealth::FullDrop);
	fields.add("NimDrop", &TreeHealth::NimDrop);
	fields.add("Pulm", &TreeHealth::Pulm);
	fields.add("coco", &TreeHealth::coco);
	fields.add("sprite", &TreeHealth::sprite);
	fields.add("seda", &TreeHealth::seda);
	fields.state("saveName", &TreeHealth::saveName);
	fields.state("currentHealth", &TreeHealth::currentHealth);
	fields.state("HealthTane", &TreeHealth::HealthTane);
	fields.state("tane", &TreeHealth::tane);
	fields.state("HalfGrow", &TreeHealth::HalfGrow);
	fields.state("FullRiseBool", &TreeHealth::FullRiseBool);
	fields.state("KoleshShode", &TreeHealth::KoleshShode);
	fields.state("hits", &TreeHealth::hits);
	fields.action("TakeDamage", &TreeHealth::TakeDamage);
	fields.action("DropItems", &TreeHealth::DropItems);
	fields.action("DesColl", &TreeHealth::DesColl);
}

void TreeHealth::onCreate()
{
	currentHealth = MaxHealth;
	HealthTane = MaxTaneHeal;
}

std::string TreeHealth::state() const
{
	return store().getString(saveName);
}

void TreeHealth::setState(const std::string &value)
{
	store().setString(saveName, value);
}

// Sets the scale instead of multiplying it, so calling it twice in one onBegin, as when a gone
// tree reaches half size today, still gives 0.5 and not 0.25.
void TreeHealth::scaleHalf()
{
	engine::Vec2 &s = object().localScale;
	s = engine::Vec2{s.x < 0 ? -0.5f : 0.5f, 0.5f}; // a mirrored tree stays mirrored
}

void TreeHealth::onBegin()
{
	saveName = object().name;
	anim = engine::refTo<engine::Animator>(findBelow<engine::Animator>(object()));
	joy = engine::refTo<JoyStick2>(scene().findComponent<JoyStick2>(true));
	HalfGrow = GrowDays / 2;

	engine::SaveStore &s = store();
	const std::int64_t day = s.getInt(core_keys::kDay);
	const std::int64_t broke = s.getInt(farm_keys::treeFelledDayKey(saveName));
	std::string st = state();

	// The stump of a felled tree: what went with the crown is removed, and tane sends the first
	// blow straight to the stump.
	if(st == kTreeFelled || st == kTreeHalfFelled) {
		remove(Tree);
		remove(Saye);
		remove(collFade);
		if(engine::GameObject *stump = Tane.get(); stump && stump->children().size() > 1)
			stump->children()[1]->setActive(true);
		tane = true;
		remove(miniMapIcon);
		// Nothing is left to animate: the crown it moves is gone.
		if(engine::Animator *a = anim.get(); a && &a->object() == &object()) {
			a->destroy();
			anim = {};
		}
		if(st == kTreeHalfFelled)
			scaleHalf();
		if(Pulm)
			for(const engine::ObjectRef &c : coco)
				remove(c);
	}

	// Example with GrowDays 6, so HalfGrow 3, and a stump broken on day 10: on days 10 to 12 the
	// tree is removed again, and on day 13 it is put back at half size.
	if(st == kTreeGone && day == broke + HalfGrow) {
		scaleHalf();
		st = kTreeHalf;
		setState(st);
	} else if(st == kTreeGone && day < broke + GrowDays) {
		remove(miniMapIcon);
		object().destroy(); // not grown back yet
		return;
	}

	// Works on st as changed just above. In the same example a tree saved as half-size stays so on
	// days 14 and 15 and counts as standing from day 16.
	if(st == kTreeHalf && day >= broke + GrowDays) {
		st = kTreeStanding;
		setState(st);
	} else if(st == kTreeHalf) {
		scaleHalf();
	}

	currentHealth = st == kTreeHalf ? MaxHealth / 2 : MaxHealth;
	HealthTane = st == kTreeHalf ? MaxTaneHeal / 2 : MaxTaneHeal;

	if(st == kTreeHalf && Pulm)
		for(const engine::ObjectRef &c : coco)
			remove(c); // a regrowing palm has no coconuts
}

void TreeHealth::TakeDamage(int damage)
{
	// Switched off while out of view, and a broken stump takes nothing more (and gives no more experience).
	if(!enabled() || KoleshShode || object().destroyed())
		return;
	++hits;
	damage = std::max(damage, 0); // a blow never heals
	if(!tane) {
		// Damage beyond the crown's health is not passed on: with 3 left, a blow of 10 gives -7
		// and the stump keeps all its health.
		currentHealth -= damage;
		if(engine::Animator *a = anim.get())
			a->setTrigger("hit");
		if(particl)
			scene().instantiate(particl, placeOf(particlePos, object()));
		if(currentHealth <= 0)
			crownDown();
		return;
	}
	HealthTane -= damage;
	if(HealthTane <= 0)
		stumpBroken();
}

void TreeHealth::crownDown()
{
	routines().start("FadeOut", FadeOut());
	engine::Animator *a = anim.get();
	if(a) {
		a->setBool("fall", true);
		const JoyStick2 *j = joy.get();
		a->setBool("rast", j && j->rast);
	}
	addExperience(scene(), treeXp);
	tane = true;
	remove(miniMapIcon);
	engine::setActive(treeParticle, true);
	if(engine::GameObject *sound = seda.get()) {
		sound->setWorldPosition(object().worldPosition());
		if(engine::AudioSource *src = sound->get<engine::AudioSource>())
			src->play();
	}
	if(Pulm)
		if(CocoFall *palm = findBelow<CocoFall>(object()))
			palm->Farm();
	// DropItems also saves the felled state, so without this call the saved state of a tree with
	// no animator would not change when its crown falls.
	if(!a) {
		// No fall animation to call them: the crown drops and clears at once.
		DesColl();
		DropItems();
	}
}

void TreeHealth::stumpBroken()
{
	// Read before setState overwrites it. The saved state is still standing or half only when the
	// stump breaks before the fall animation has called DropItems; FullRiseBool then keeps the
	// size for that late call.
	const std::string st = state();
	if(st == kTreeStanding)
		FullRiseBool = true;
	else if(st == kTreeHalf)
		FullRiseBool = false;
	// The object itself is not destroyed here, so FadeOut and a late DropItems can still run,
	// while this flag makes TakeDamage ignore further blows.
	KoleshShode = true;
	for(engine::Collider *c : object().getAll<engine::Collider>())
		c->setEnabled(false);
	engine::setActive(itemDropTane, true);
	addExperience(scene(), taneXp);
	if(engine::GameObject *stump = Tane.get())
		stump->setActive(false);
	remove(SayeTane);
	if(TaneParticle)
		scene().instantiate(TaneParticle, placeOf(TaneParticlePos, object()));
	setState(kTreeGone);
	store().setInt(farm_keys::treeFelledDayKey(saveName), store().getInt(core_keys::kDay));
}

void TreeHealth::DropItems()
{
	const std::string st = state();
	// After an early broken stump the state is already kTreeGone: FullRiseBool picks the drop, and
	// neither case below matches, so the gone state is not overwritten by a felled one.
	engine::setActive(st == kTreeStanding || FullRiseBool ? FullDrop : NimDrop, true);
	if(st == kTreeHalf)
		setState(kTreeHalfFelled);
	else if(st == kTreeStanding)
		setState(kTreeFelled);
}

void TreeHealth::DesColl()
{
	remove(collFade);
}

engine::Routine TreeHealth::FadeOut()
{
	co_await engine::WaitSeconds{kFadeWait};
	// Without a picture set, the crown's picture that shows now (the fallen one) fades.
	engine::Ref<engine::Sprite> pic;
	if(engine::GameObject *o = sprite.get())
		pic = engine::refTo<engine::Sprite>(o->get<engine::Sprite>());
	else if(engine::GameObject *crown = Tree.get())
		pic = engine::refTo<engine::Sprite>(shownSprite(*crown));
	// The crown's shadow goes with the crown; the stump keeps its own.
	engine::Ref<engine::Sprite> shadow;
	if(engine::GameObject *o = Saye.get())
		shadow = engine::refTo<engine::Sprite>(o->get<engine::Sprite>());
	// The shadow fades from its own opacity: starting at 0.5, it shows 0.2 when alpha is 0.4.
	const float shadowAlpha = shadow.get() ? shadow.get()->color.a : 1;
	float alpha = 1;
	// The references are looked up anew at every step, because a sprite may be destroyed during a
	// wait.
	auto apply = [&] {
		if(engine::Sprite *p = pic.get())
			p->color.a = std::max(alpha, 0.0f);
		if(engine::Sprite *s = shadow.get())
			s->color.a = shadowAlpha * std::max(alpha, 0.0f);
	};
	apply();
	// Alpha falls by 0.05 every 0.05 seconds, so the fade takes about a second; it runs a little
	// below 0, which apply clamps.
	while(alpha >= kFadeEnd) {
		co_await engine::WaitSeconds{kFadeStep};
		alpha -= kFadeStep;
		apply();
	}
	remove(Saye);
}

} // namespace game
