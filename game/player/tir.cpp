#include "game/player/tir.h"

#include "engine/core/bounded.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/store/save_store.h"
#include "game/core/hurt.h"
#include "game/player/joy_stick2.h"
#include "game/player/keys.h"
#include "game/presentation/floating_number.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace game {

void Tir::describe(engine::Fields<Tir> &fields)
{
	fields.add("moveSpeed", &Tir::moveSpeed).atLeast(0);
	fields.add("Damages", &Tir::Damages);
	fields.add("drsadDmage", &Tir::drsadDmage);
	fields.add("FloatNum", &Tir::FloatNum);
	fields.state("Damage", &Tir::Damage);
	fields.state("chap", &Tir::chap);
	fields.state("ras", &Tir::ras);
}

void Tir::onBegin()
{
	engine::SaveStore &s = store();
	const long long base = engine::statAt(Damages, s.getInt(player_keys::kGun), 0);
	const long long bonus = engine::statAt(drsadDmage, s.getInt(player_keys::kGunSkill), 0);
	Damage = static_cast<int>(std::clamp<long long>(base + bonus * base / 100, INT_MIN, INT_MAX));

	// The shooter's facing: the horse's while riding, else the player's. The art faces right, so a
	// positive x scale faces right (as the joystick turns the player).
	float facing = 1;
	if(engine::GameObject *player = scene().findByName("PLAYER")) {
		facing = player->worldScale().x;
		if(JoyStick2 *joy = scene().findComponent<JoyStick2>())
			if(joy->Riding)
				if(engine::GameObject *horse = joy->Asb.get())
					facing = horse->worldScale().x;
	}
	ras = facing >= 0;
	chap = !ras;
	// Out of the gun it no longer takes the shooter's flip: point the picture the way it flies.
	const float sx = std::fabs(object().localScale.x);
	object().localScale.x = ras ? sx : -sx;
	routines().start("lifetime", lifetime());
}

void Tir::onTick()
{
	const float step = moveSpeed * time().dt;
	engine::Vec3 p = object().worldPosition();
	p.x += ras ? step : -step;
	object().setWorldPosition(p);
}

void Tir::onAreaEnter(const engine::Contact &contact)
{
	if(spent_ || (contact.otherTag != "animal" && contact.otherTag != "Enemy"))
		return;
	engine::GameObject *target = scene().resolve(contact.other);
	Hurtable *health = target ? hurtableBy(*target, Blow::Bullet) : nullptr;
	if(!health)
		return; // tagged as a creature but nothing a bullet hurts (a pirate): fly on
	health->hurt(Blow::Bullet, Damage);
	if(FloatNum)
		spawnFloatingNumber(scene(), FloatNum, target->worldPosition().xy(), Damage);
	spent_ = true;
	object().destroy();
}

engine::Routine Tir::lifetime()
{
	co_await engine::WaitSeconds{kLifeSeconds};
	object().destroy();
}

} // namespace game
