/*
 * Settles hens and eggs at load and frees a held item when the player comes near. The egg already
 * lies in the scene, and EggHen removes it when the day stamps say none is due.
 */
#include "game/ranch/poultry.h"

#include "engine/physics/physics.h"
#include "engine/scene/scene.h"
#include "engine/store/save_store.h"
#include "game/inventory/pick_up.h"
#include "game/ranch/keys.h"

#include <cstdint>

namespace game {

void CoopManage::describe(engine::Fields<CoopManage> &fields)
{
	fields.add("Morq", &CoopManage::Morq);
	fields.add("adad", &CoopManage::adad);
}

void CoopManage::onBegin()
{
	if(store().getInt(ranch_keys::kMorq) >= adad)
		engine::setActive(Morq, true);
}

void EggHen::describe(engine::Fields<EggHen> &fields)
{
	fields.add("Egg", &EggHen::Egg);
	fields.add("yonje", &EggHen::yonje);
	fields.namesSavedKeys();
}

// On day 5, fed on day 4 and last collected on day 3 gives an egg. Fed on day 3 fails the first
// test, and fed on day 5 fails the last, as today's feed does not count yet.
bool EggHen::laid(int day, int fed, int collected)
{
	// In 64 bits, so a damaged stamp at the int's end does not wrap.
	return std::int64_t{fed} + 1 >= day && collected != day && fed != day;
}

void EggHen::onBegin()
{
	engine::SaveStore &s = store();
	const int day = s.getInt(ranch_keys::kDay);
	const engine::GameObject *trough = yonje.get();
	const int fed = trough ? s.getInt(ranch_keys::feedDayKey(trough->name)) : 0;
	engine::GameObject *egg = Egg.get();
	const int collected = egg ? s.getInt(ranch_keys::noEggDayKey(egg->name)) : day;
	if(egg && laid(day, fed, collected))
		return;
	if(egg)
		egg->destroy();
	// Stamped under the nest's name, while the collected day above is read under the egg's.
	s.setInt(ranch_keys::noEggDayKey(object().name), day);
}

void EggOstich::describe(engine::Fields<EggOstich> &)
{}

void JamKon::describe(engine::Fields<JamKon> &fields)
{
	fields.add("item", &JamKon::item).required();
	fields.state("released", &JamKon::released);
	fields.action("release", &JamKon::release);
}

void JamKon::onAreaEnter(const engine::Contact &contact)
{
	if(contact.otherTag == "Player")
		release();
}

void JamKon::release()
{
	if(released)
		return;
	engine::GameObject *it = item.get();
	if(!it || it->destroyed())
		return;
	// Set only once the item is found, so a call without one can be repeated.
	released = true;
	if(auto *move = it->get<ItemMove>())
		move->setEnabled(true);
	for(engine::Collider *c : it->getAll<engine::Collider>())
		c->setEnabled(true);
	// When this component sits on the item itself, its collider was just enabled above and must
	// stay on.
	if(auto *own = get<engine::Collider>(); own && &own->object() != it)
		own->setEnabled(false);
}

} // namespace game
