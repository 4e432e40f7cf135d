/*
 * Turns the object by the sign of its x scale, comparing its world x with the previous frame's.
 */
#include "game/player/animation_float.h"

#include "engine/scene/object.h"

#include <cmath>

namespace game {

void animationFloat::describe(engine::Fields<animationFloat> &fields)
{
	fields.state("lastX", &animationFloat::lastX);
	fields.state("z", &animationFloat::z);
}

void animationFloat::onBegin()
{
	lastX = object().worldPosition().x;
	z = std::fabs(object().localScale.y);
}

void animationFloat::onTick()
{
	const float x = object().worldPosition().x;
	if(std::fabs(x - lastX) > kMinMove)
		object().localScale = {x > lastX ? z : -z, z};
	// Stored even after a small move, so steps of 0.005 never add up to a turn.
	lastX = x;
}

} // namespace game
