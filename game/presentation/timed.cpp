/*
 * Hides, fades, removes or shows objects, either after a delay or on request. The delays run as
 * routines started from onBegin, except that DesFade counts its first wait down in onTick and only
 * then starts its fade.
 */
#include "game/presentation/timed.h"

#include "engine/ui/ui.h"

#include <algorithm>

namespace game {

void OffAfterSec::describe(engine::Fields<OffAfterSec> &fields)
{
	fields.add("Obj", &OffAfterSec::Obj);
}

void OffAfterSec::onBegin()
{
	routines().start("timetofalse", timetofalse());
}

engine::Routine OffAfterSec::timetofalse()
{
	co_await engine::WaitSeconds{kHideAfterSeconds};
	engine::setActive(Obj, false);
}

void disAfterSec::describe(engine::Fields<disAfterSec> &fields)
{
	fields.add("thnig", &disAfterSec::thnig);
}

void disAfterSec::onBegin()
{
	routines().start("SetFalse", SetFalse());
}

engine::Routine disAfterSec::SetFalse()
{
	co_await engine::WaitSeconds{kHideAfterSeconds};
	engine::setActive(thnig, false);
}

void selfDestroy::describe(engine::Fields<selfDestroy> &fields)
{
	fields.action("Des", &selfDestroy::Des);
}

void selfDestroy::Des()
{
	// The whole object goes, not just this component.
	object().destroy();
}

void DesFade::describe(engine::Fields<DesFade> &fields)
{
	fields.add("timeToFade", &DesFade::timeToFade);
	fields.state("fading", &DesFade::fading);
	fields.state("alpha", &DesFade::alpha);
}

void DesFade::onTick()
{
	if(fading)
		return;
	timeToFade -= time().dt;
	if(timeToFade <= 0) {
		// Set before the routine starts, so later ticks return early and a second fade cannot
		// begin.
		fading = true;
		routines().start("FadeOut", FadeOut());
	}
}

engine::Routine DesFade::FadeOut()
{
	alpha = 1;
	showAlpha();
	// Stepping from 1 to below -0.05 takes 21 or 22 steps depending on float rounding, a little
	// over a second.
	while(alpha >= kFadeEnd) {
		co_await engine::WaitSeconds{kFadeStep};
		alpha -= kFadeStep;
		showAlpha();
	}
	co_await engine::WaitSeconds{kLinger};
	object().destroy();
}

void DesFade::showAlpha()
{
	// The fade runs past zero, so the sprite's alpha is held at 0.
	if(engine::Sprite *sprite = get<engine::Sprite>())
		sprite->color.a = std::max(alpha, 0.0f);
}

void Visible::describe(engine::Fields<Visible> &fields)
{
	fields.add("Object", &Visible::Object);
	fields.action("Nshon", &Visible::Nshon);
	fields.action("Qeyb", &Visible::Qeyb);
}

void Visible::onBegin()
{
	engine::setActive(Object, false);
}

void Visible::Nshon()
{
	engine::setActive(Object, true);
}

void Visible::Qeyb()
{
	engine::setActive(Object, false);
}

} // namespace game
