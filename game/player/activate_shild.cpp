/*
 * Passes a press of the shield button on to the player's health component and runs the button's
 * cool-down. A press does not start the cool-down; that takes a call to ColdDownShild, which runs
 * it as a named routine so that a restart or resetShild can stop it. ColdDownTime is both the
 * scene's setting and the running count, so onCreate has to save the full length before any
 * countdown changes it.
 */
#include "game/player/activate_shild.h"

#include "engine/scene/scene.h"
#include "engine/store/save_store.h"
#include "game/player/cool_down.h"
#include "game/player/keys.h"
#include "game/player/player_health_stafs.h"

#include <string>

namespace game {

void ActivateShild::describe(engine::Fields<ActivateShild> &fields)
{
	fields.add("ColdDownTime", &ActivateShild::ColdDownTime).atLeast(1);
	fields.add("Sec", &ActivateShild::Sec);
	fields.add("AxBtn", &ActivateShild::AxBtn).required();
	fields.add("PlayerHealth", &ActivateShild::PlayerHealth);
	fields.action("ActivaShild", &ActivateShild::ActivaShild);
	fields.action("ColdDownShild", &ActivateShild::ColdDownShild);
	fields.action("resetShild", &ActivateShild::resetShild);
	fields.action("Check", &ActivateShild::Check);
}

void ActivateShild::onCreate()
{
	fullColdDown_ = ColdDownTime;
}

void ActivateShild::onBegin()
{
	if(!PlayerHealth.get())
		PlayerHealth = engine::refTo<PlayerHealthStafs>(scene().findComponent<PlayerHealthStafs>(true));
	// A new scene starts with the button ready.
	if(engine::Label *label = Sec.get())
		label->setEnabled(false);
	Check();
}

void ActivateShild::Check()
{
	if(engine::Button *button = AxBtn.get())
		button->object().setActive(store().getInt(player_keys::kMagicShild) > 0);
}

void ActivateShild::ActivaShild()
{
	if(PlayerHealthStafs *health = PlayerHealth.get())
		health->Shild();
}

void ActivateShild::ColdDownShild()
{
	// Stopping first leaves one countdown at a time working on the shared label, button and
	// ColdDownTime.
	routines().stop("ColdDownShild");
	ColdDownTime = fullColdDown_;
	routines().start("ColdDownShild", coolDown(AxBtn, Sec, ColdDownTime, fullColdDown_));
}

void ActivateShild::resetShild()
{
	// Ready at once means the countdown must not come back and lock the button again.
	routines().stop("ColdDownShild");
	coolDownDone(AxBtn.get(), Sec.get(), ColdDownTime, fullColdDown_);
}

} // namespace game
