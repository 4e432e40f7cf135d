/*
 * Raises the joystick's base speed for a while and starts the button's cool-down at the same
 * moment. A press starts the SpeedTime routine, which starts ColdDown in turn. Both run under
 * fixed names, so a new press or a reset can stop them by name first. ColdDownTime is the scene's
 * setting and the live counter at once, so the full length is kept apart in fullColdDown_.
 */
#include "game/player/boost_activate.h"

#include "engine/core/bounded.h"
#include "engine/scene/scene.h"
#include "engine/store/save_store.h"
#include "game/player/cool_down.h"
#include "game/player/joy_stick2.h"
#include "game/player/keys.h"

#include <string>

namespace game {

void BoostActivate::describe(engine::Fields<BoostActivate> &fields)
{
	fields.add("ColdDownTime", &BoostActivate::ColdDownTime).atLeast(1);
	fields.add("Sec", &BoostActivate::Sec);
	fields.add("prtcl", &BoostActivate::prtcl);
	fields.add("SecSpeed", &BoostActivate::SecSpeed);
	fields.add("BtnAx", &BoostActivate::BtnAx).required();
	fields.state("joy", &BoostActivate::joy);
	fields.action("ActivateBoost", &BoostActivate::ActivateBoost);
	fields.action("reset", &BoostActivate::reset);
	fields.action("Check", &BoostActivate::Check);
}

void BoostActivate::onCreate()
{
	// Has to happen before the first countdown, which lowers ColdDownTime itself.
	fullColdDown_ = ColdDownTime;
}

void BoostActivate::onBegin()
{
	joy = engine::refTo<JoyStick2>(scene().findComponent<JoyStick2>(true));
	// A new scene starts with the button ready and no effect.
	if(engine::Label *label = Sec.get())
		label->setEnabled(false);
	if(engine::ParticleEmitter *effect = prtcl.get())
		effect->object().setActive(false);
	Check();
}

void BoostActivate::Check()
{
	if(engine::Button *button = BtnAx.get())
		button->object().setActive(store().getInt(player_keys::kBoost) > 0);
}

void BoostActivate::ActivateBoost()
{
	// A boost is never stacked on a running one: both routines start afresh.
	routines().stop("SpeedTime");
	routines().stop("ColdDown");
	routines().start("SpeedTime", SpeedTime());
}

void BoostActivate::reset()
{
	// Ready at once means neither the countdown nor the boost's end may come back later.
	routines().stop("SpeedTime");
	routines().stop("ColdDown");
	// A stopped countdown leaves the button greyed and its label showing, so the ready state is
	// set by hand.
	coolDownDone(BtnAx.get(), Sec.get(), ColdDownTime, fullColdDown_);
	setBaseSpeed(kNormalSpeed);
	if(engine::ParticleEmitter *effect = prtcl.get()) {
		effect->stop();
		effect->object().setActive(false);
	}
}

void BoostActivate::setBaseSpeed(float value)
{
	// The joystick copies speedAsli into its speed on its next tick, on foot and not attacking; a
	// ridden horse is unaffected.
	if(JoyStick2 *stick = joy.get())
		stick->speedAsli = value;
}

engine::Routine BoostActivate::SpeedTime()
{
	// A countdown stopped halfway leaves its rest here, say 7 of 15, so the full length is put
	// back first.
	ColdDownTime = fullColdDown_;
	routines().start("ColdDown", coolDown(BtnAx, Sec, ColdDownTime, fullColdDown_));
	setBaseSpeed(kBoostSpeed);
	const float seconds =
	    static_cast<float>(engine::statAt(SecSpeed, store().getInt(player_keys::kBoost), 0));
	if(engine::ParticleEmitter *effect = prtcl.get()) {
		effect->object().setActive(true);
		effect->play();
	}
	// The cool-down runs on beside this wait: with a 5 second boost and a 15 second cool-down, the
	// speed falls back to 6 after 5 seconds and the button stays grey for 10 more.
	co_await engine::WaitSeconds{seconds};
	setBaseSpeed(kNormalSpeed);
	// The reference is resolved again, as the effect may have gone during the wait.
	if(engine::ParticleEmitter *effect = prtcl.get())
		effect->stop();
}

} // namespace game
