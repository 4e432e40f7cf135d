/*
 * Runs one endless routine, started at begin, that alternates two objects and draws a new wait
 * before each swap, so a full cycle takes up to 4 s.
 */
#include "game/core/random_light.h"

#include "engine/core/rng.h"

namespace game {

void RandomLight::describe(engine::Fields<RandomLight> &fields)
{
	fields.add("Sprite", &RandomLight::Sprite);
	fields.add("Sprite2", &RandomLight::Sprite2);
}

void RandomLight::onBegin()
{
	routines().start("LightsOn", LightsOn());
}

void RandomLight::show(const engine::ObjectRef &on, const engine::ObjectRef &off)
{
	if(engine::GameObject *o = on.get())
		o->setActive(true);
	if(engine::GameObject *o = off.get())
		o->setActive(false);
}

engine::Routine RandomLight::LightsOn()
{
	// Runs until the lamp's object is deactivated, which stops its routines.
	for(;;) {
		// The wait comes before the first swap, so until then both objects keep the state they
		// had.
		const float first = rng().range(0.0f, kMaxWait);
		co_await engine::WaitSeconds{first};
		show(Sprite, Sprite2);
		const float second = rng().range(0.0f, kMaxWait);
		co_await engine::WaitSeconds{second};
		show(Sprite2, Sprite);
	}
}

} // namespace game
