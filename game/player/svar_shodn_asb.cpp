/*
 * Moves the player between walking and riding. SvarSho picks mount or dismount from Savar, and a
 * saved ride goes through Sabr to the same mount. The two mirror each other across the save flag,
 * the body type, the parent, the horse's layer and the joystick's Riding, so a change to one of
 * these on one side usually needs its counterpart on the other.
 */
#include "game/player/svar_shodn_asb.h"

#include "engine/physics/physics.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/store/save_store.h"
#include "game/player/joy_stick2.h"
#include "game/player/keys.h"

#include <cmath>

namespace game {

namespace {

// Saved flag: the player was riding when the scene ended.

} // namespace

void SvarShodnAsb::describe(engine::Fields<SvarShodnAsb> &fields)
{
	fields.state("Savar", &SvarShodnAsb::Savar);
	fields.add("pos", &SvarShodnAsb::pos).required();
	fields.add("Pa", &SvarShodnAsb::Pa);
	fields.add("Plyr", &SvarShodnAsb::Plyr).required();
	fields.add("Btns", &SvarShodnAsb::Btns);
	fields.action("SvarSho", &SvarShodnAsb::SvarSho);
	fields.action("SetPos", &SvarShodnAsb::SetPos);
}

void SvarShodnAsb::onBegin()
{
	joystick_ = engine::refTo<JoyStick2>(scene().findComponent<JoyStick2>());
	if(store().getInt(player_keys::kRiding) > 0)
		routines().start("Sabr", Sabr());
}

engine::Routine SvarShodnAsb::Sabr()
{
	co_await engine::WaitSeconds{kRemountDelay};
	// The player may have mounted by hand during the wait; a second mount is then skipped.
	if(!Savar)
		mount();
}

void SvarShodnAsb::SvarSho()
{
	if(Savar)
		dismount();
	else
		mount();
}

void SvarShodnAsb::mount()
{
	engine::GameObject *player = Plyr.get();
	engine::GameObject *saddle = pos.get();
	// No horse in the scene (or not out yet): nothing to climb on.
	if(!player || !saddle || !saddle->activeInHierarchy() || !saddle->parent())
		return;
	engine::GameObject *horse = saddle->parent();
	JoyStick2 *joystick = joystick_.get();
	// The joystick's horse wins over the saddle's parent when both exist.
	if(joystick && joystick->Asb.get())
		horse = joystick->Asb.get();

	store().setInt(player_keys::kRiding, 1);
	if(auto *body = player->get<engine::Rigidbody>())
		body->bodyType = "kinematic";
	if(joystick)
		joystick->Release();
	Savar = true;
	player->setWorldPosition(saddle->worldPosition());
	player->setParent(horse);
	if(joystick)
		joystick->Riding = true;
	if(engine::GameObject *legs = Pa.get())
		legs->setActive(false);
	horse->layer = "Player";
	// Dropping the signs clears a mirrored scale: an x of -1 becomes 1, so under the horse only
	// the horse's own flip shows.
	player->localScale = {std::fabs(player->localScale.x), std::fabs(player->localScale.y)};
	for(const engine::ObjectRef &b : Btns)
		if(engine::GameObject *o = b.get())
			o->setActive(false);
}

void SvarShodnAsb::dismount()
{
	engine::GameObject *player = Plyr.get();
	JoyStick2 *joystick = joystick_.get();
	engine::GameObject *horse = joystick ? joystick->Asb.get() : nullptr;
	// Must be read before setParent(nullptr) below, while the player still hangs from the horse.
	if(!horse && player)
		horse = player->parent();
	if(horse)
		horse->layer = "Default";
	store().setInt(player_keys::kRiding, 0);
	engine::Rigidbody *body = player ? player->get<engine::Rigidbody>() : nullptr;
	if(body)
		body->bodyType = "dynamic";
	Savar = false;
	if(joystick)
		joystick->Riding = false;
	// The saved flag and the riding states are already cleared by here, even with no player.
	if(!player)
		return;
	player->setParent(nullptr);
	const engine::Vec3 at = player->worldPosition();
	// A player at height 5 ends up at 2.
	player->setWorldPosition(engine::Vec3{at.x, at.y - kDismountDrop, kDismountDepth});
	if(engine::GameObject *legs = Pa.get())
		legs->setActive(true);
	if(body) {
		body->frozen = false;
		body->freezeRotation = true;
	}
}

void SvarShodnAsb::SetPos()
{
	engine::GameObject *player = Plyr.get();
	engine::GameObject *saddle = pos.get();
	if(player && saddle)
		player->setWorldPosition(saddle->worldPosition());
}

} // namespace game
