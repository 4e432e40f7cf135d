/*
 * Keeps a scene's darkness and turns it into a colour multiplier. Each late tick asks targetLevel
 * for the wanted level and moves darkness toward it, and shade reads the result. LightSource only
 * holds settings here.
 */
#include "engine/ui/light.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"

#include <algorithm>

namespace engine {

void AmbientLight::describe(Fields<AmbientLight> &fields)
{
	fields.add("tint", &AmbientLight::tint);
	fields.add("states", &AmbientLight::states);
	fields.add("levels", &AmbientLight::levels);
	fields.add("level", &AmbientLight::level).atLeast(0).atMost(1);
	fields.add("fadeSeconds", &AmbientLight::fadeSeconds).atLeast(0);
	fields.state("darkness", &AmbientLight::darkness);
}

void AmbientLight::onCreate()
{
	// A mismatch is only warned about: targetLevel stops at the end of the shorter list.
	if(states.size() != levels.size())
		warn(std::to_string(states.size()) + " states but " + std::to_string(levels.size()) +
		     " levels; states without a level use \"level\"");
	darkness = std::clamp(level, 0.0f, 1.0f);
	from_ = to_ = darkness;
}

float AmbientLight::targetLevel() const
{
	if(const Animator *animator = get<Animator>())
		for(std::size_t i = 0; i < states.size() && i < levels.size(); ++i)
			if(states[i] == animator->state)
				return std::clamp(levels[i], 0.0f, 1.0f);
	return std::clamp(level, 0.0f, 1.0f);
}

void AmbientLight::onLateTick()
{
	// Late: the animator has taken this frame's triggers, so a scene entered at night starts dark.
	const float target = targetLevel();
	if(!settled_) {
		settled_ = true;
		darkness = from_ = to_ = target;
		return;
	}
	// A target that changes mid-fade starts a new fade from the present darkness, so nothing
	// jumps: at 0.4 on the way to 1, a new target of 0 fades from 0.4 over the full fadeSeconds.
	if(target != to_) {
		from_ = darkness;
		to_ = target;
		fadeTime_ = 0;
	}
	if(darkness == to_)
		return;
	fadeTime_ += time().dt;
	const float t = fadeSeconds <= 0 ? 1 : std::clamp(fadeTime_ / fadeSeconds, 0.0f, 1.0f);
	// Eases in and out: t = 0.25 gives about 0.16, t = 0.5 gives 0.5.
	const float eased = t * t * (3 - 2 * t);
	darkness = from_ + (to_ - from_) * eased;
	// Lands exactly on the target, so the equality test above ends the fade whatever the rounding.
	if(t >= 1)
		darkness = to_;
}

Color AmbientLight::shade() const
{
	const float d = std::clamp(darkness, 0.0f, 1.0f);
	// Blends from white to tint: a channel of 0.12 at d = 0.5 gives 0.56.
	return {1 + (tint.r - 1) * d, 1 + (tint.g - 1) * d, 1 + (tint.b - 1) * d, 1};
}

void LightSource::describe(Fields<LightSource> &fields)
{
	fields.add("radius", &LightSource::radius).atLeast(0);
	fields.add("color", &LightSource::color);
	fields.add("intensity", &LightSource::intensity).atLeast(0).atMost(2);
}

namespace light {

const AmbientLight *ambientOf(const Scene &scene)
{
	for(const AmbientLight *a : scene.findComponents<AmbientLight>())
		if(a->live())
			return a;
	return nullptr;
}

} // namespace light

} // namespace engine
