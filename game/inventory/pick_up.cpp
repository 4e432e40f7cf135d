/*
 * Carries loose items through the world to the pick-up area and turns their arrival into saved
 * counts. Once its wait has run out, an item steers itself each tick towards the area's current
 * position. The contact there leads to collect, which writes to the save store and then
 * deactivates or destroys the item.
 */
#include "game/inventory/pick_up.h"

#include "engine/audio/audio_source.h"
#include "engine/core/rng.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene.h"
#include "engine/store/save_store.h"
#include "game/core/keys.h"
#include "game/core/pick_ups.h"
#include "game/inventory/keys.h"

#include <cmath>

namespace game {

void ItemMove::describe(engine::Fields<ItemMove> &fields)
{
	fields.add("SaveName", &ItemMove::SaveName).required();
	fields.add("speed", &ItemMove::speed).atLeast(0.0);
	fields.add("timeToFollow", &ItemMove::timeToFollow);
	fields.add("Achiv", &ItemMove::Achiv);
	fields.add("AchivName", &ItemMove::AchivName);
	fields.add("Fishe", &ItemMove::Fishe);
	fields.add("mahi", &ItemMove::mahi);
	fields.state("get", &ItemMove::get);
}

void ItemMove::onBegin()
{
	engine::SaveStore &s = store();
	if(Achiv && !mahi && !AchivName.empty())
		s.addInt(AchivName, 1);
	if(SaveName == inventory_keys::kEgg || SaveName == inventory_keys::kOstrichEgg)
		s.setInt(inventory_keys::noEggDayKey(object().name), s.getInt(core_keys::kDay));
	if(GetItems *area = scene().findComponent<GetItems>())
		get = engine::refTo<GetItems>(area);
}

void ItemMove::onTick()
{
	// The tick that spends the last of the wait still returns, so flight begins one tick later:
	// 0.5 s at 0.2 s a tick goes 0.3, 0.1, -0.1, and the fourth tick moves.
	if(timeToFollow > 0) {
		timeToFollow -= time().dt;
		return;
	}
	GetItems *area = get.get();
	if(!area) {
		// The area may have been off when the item appeared (a scene still starting).
		area = scene().findComponent<GetItems>();
		if(!area)
			return;
		get = engine::refTo<GetItems>(area);
	}
	const engine::Vec3 target = area->object().worldPosition();
	const engine::Vec3 here = object().worldPosition();
	const engine::Vec3 d{target.x - here.x, target.y - here.y, target.z - here.z};
	const float dist = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
	const float step = speed * time().dt;
	// Landing exactly on the target avoids overshooting it, and also keeps a distance of 0 out of
	// the division below. At speed 11 and a tick of 0.02 s the step is 0.22, so an item 0.1 away
	// lands.
	if(dist <= step) {
		object().setWorldPosition(target);
		return;
	}
	const float k = step / dist;
	object().setWorldPosition(engine::Vec3{here.x + d.x * k, here.y + d.y * k, here.z + d.z * k});
}

void GetItems::describe(engine::Fields<GetItems> &fields)
{
	fields.state("picked", &GetItems::picked);
}

void GetItems::onAreaEnter(const engine::Contact &contact)
{
	if(contact.otherTag != "Items")
		return;
	if(engine::GameObject *item = scene().resolve(contact.other))
		collect(*item);
}

void GetItems::collect(engine::GameObject &item)
{
	ItemMove *move = item.get<ItemMove>();
	// An item already put away by an earlier contact is refused here, so it cannot be counted
	// twice.
	if(!move || item.destroyed() || !item.activeInHierarchy())
		return;
	if(engine::AudioSource *sound = get<engine::AudioSource>())
		sound->playOneShot({}, rng().range(0.8f, 1.4f));
	engine::SaveStore &s = store();
	s.addInt(move->SaveName, pickUpCount(scene()));
	++picked;
	if(move->Fishe) {
		// The object is kept for reuse with its wait already spent; without a new one it would fly
		// off as soon as it was active again.
		move->timeToFollow = 2;
		if(!move->AchivName.empty())
			s.addInt(move->AchivName, 1);
	}
	if(move->SaveName == inventory_keys::kTomatto || move->SaveName == inventory_keys::kKhiar || move->Fishe)
		item.setActive(false);
	else
		item.destroy();
}

void dropItem::describe(engine::Fields<dropItem> &fields)
{
	fields.add("items", &dropItem::items);
	fields.add("box", &dropItem::box);
	fields.action("instanItems", &dropItem::instanItems);
}

void dropItem::onBegin()
{
	instanItems();
	routines().start("timeFalse", timeFalse());
}

void dropItem::instanItems()
{
	const engine::Vec3 at = object().worldPosition();
	for(const engine::TemplateRef &item : items) {
		const float dx = rng().range(-1.0f, 1.0f);
		const float dy = rng().range(-1.0f, 1.0f);
		scene().instantiate(item, engine::Vec3{at.x + dx, at.y + dy, at.z});
	}
}

engine::Routine dropItem::timeFalse()
{
	co_await engine::WaitSeconds{1};
	// The flag alone picks the collider type: with box set and no box collider present, the circle
	// is not tried.
	if(box) {
		if(auto *c = get<engine::BoxCollider>())
			c->setEnabled(false);
	} else if(auto *c = get<engine::CircleCollider>())
		c->setEnabled(false);
}

} // namespace game
