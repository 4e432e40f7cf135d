/*
 * Four independent components for creatures: a push away from the player, poison on contact, a
 * skin picked by number, and a boss's health bar. The first two react to the Player tag on area
 * entry, and the skin is applied once at the start. The bar reads its AnimalHealth every tick, so
 * damage code needn't notify it.
 */
#include "game/creatures/creature_parts.h"

#include "engine/core/bounded.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene.h"
#include "game/creatures/animal_health.h"
#include "game/player/player_health_stafs.h"

#include <algorithm>
#include <cmath>

namespace game {

void Pusback::describe(engine::Fields<Pusback> &fields)
{
	fields.add("speed", &Pusback::speed);
}

void Pusback::onAreaEnter(const engine::Contact &contact)
{
	if(contact.otherTag != "Player")
		return;
	engine::GameObject *player = scene().resolve(contact.other);
	auto *body = get<engine::Rigidbody>();
	if(!player || !body)
		return;
	const engine::Vec2 away = object().worldPosition().xy() - player->worldPosition().xy();
	const float length = std::sqrt(away.x * away.x + away.y * away.y);
	// Dividing by the length makes the push equally strong at any distance: with away (3, 4),
	// length 5 and speed 10, the impulse is (6, 8), of length 10. At length 0 there is no
	// direction and the division would fail, so nothing is pushed.
	if(length > 0)
		body->addImpulse(away * (speed / length));
}

void poisnActive::describe(engine::Fields<poisnActive> &fields)
{
	fields.state("plyrHeal", &poisnActive::plyrHeal);
}

void poisnActive::onBegin()
{
	plyrHeal = engine::refTo<PlayerHealthStafs>(scene().findComponent<PlayerHealthStafs>(true));
}

void poisnActive::onAreaEnter(const engine::Contact &contact)
{
	if(contact.otherTag != "Player")
		return;
	if(PlayerHealthStafs *p = plyrHeal.get())
		p->Poisn();
}

void randomSkin::describe(engine::Fields<randomSkin> &fields)
{
	fields.add("sar", &randomSkin::sar);
	fields.add("badn", &randomSkin::badn);
	fields.add("das1", &randomSkin::das1);
	fields.add("das2", &randomSkin::das2);
	fields.add("pa1", &randomSkin::pa1);
	fields.add("pa2", &randomSkin::pa2);
	fields.add("Pelk", &randomSkin::Pelk);
	fields.add("SarS", &randomSkin::SarS);
	fields.add("badnS", &randomSkin::badnS);
	fields.add("das1S", &randomSkin::das1S);
	fields.add("pa1S", &randomSkin::pa1S);
	fields.add("pelka", &randomSkin::pelka);
	fields.add("Rangs", &randomSkin::Rangs);
	fields.add("adad", &randomSkin::adad);
	fields.add("Chshm", &randomSkin::Chshm);
	fields.add("pelk", &randomSkin::pelk);
}

namespace {

void dress(const engine::Ref<engine::Sprite> &part, const std::string *sprite)
{
	// A missing part or a null entry leaves the picture as it was.
	if(engine::Sprite *s = part.get(); s && sprite)
		s->sprite = *sprite;
}

} // namespace

void randomSkin::onBegin()
{
	// One index, adad, picks from every list, so entries at the same position must belong to the
	// same skin. Both das parts share das1S and both pa parts share pa1S.
	dress(sar, engine::entryAt(SarS, adad));
	dress(badn, engine::entryAt(badnS, adad));
	dress(das1, engine::entryAt(das1S, adad));
	dress(das2, engine::entryAt(das1S, adad));
	dress(pa1, engine::entryAt(pa1S, adad));
	dress(pa2, engine::entryAt(pa1S, adad));
	if(Chshm)
		if(const engine::Color *c = engine::entryAt(Rangs, adad); c && Pelk.get())
			Pelk.get()->color = *c;
	if(pelk)
		dress(Pelk, engine::entryAt(pelka, adad));
}

void BossHealBarr::describe(engine::Fields<BossHealBarr> &fields)
{
	fields.add("heal", &BossHealBarr::heal);
	fields.add("Boss", &BossHealBarr::Boss);
}

void BossHealBarr::onTick()
{
	engine::Image *bar = heal.get();
	const AnimalHealth *boss = Boss.get();
	if(!bar || !boss || boss->MaxHealth <= 0)
		return;
	// oneStage can take the health below 0: 10 left of 40 and a blow of 15 gives -0.125, shown as
	// an empty bar. A maximum of 0 is allowed by the field's range, hence the check before the
	// division.
	bar->fill = std::clamp(boss->currentHealth / boss->MaxHealth, 0.0f, 1.0f);
}

} // namespace game
