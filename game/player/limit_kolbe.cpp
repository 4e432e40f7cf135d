/*
 * Starts one routine at begin that waits, tests the player's position once and ends; later
 * movement is not checked.
 */
#include "game/player/limit_kolbe.h"

#include "engine/scene/object.h"

namespace game {

void LimitKolbe::describe(engine::Fields<LimitKolbe> &fields)
{
	fields.add("Plyr", &LimitKolbe::Plyr).required();
	fields.add("chap", &LimitKolbe::chap);
	fields.add("rast", &LimitKolbe::rast);
	fields.add("pain", &LimitKolbe::pain);
	fields.add("bala", &LimitKolbe::bala);
}

void LimitKolbe::onBegin()
{
	routines().start("sabr", sabr());
}

engine::Routine LimitKolbe::sabr()
{
	co_await engine::WaitSeconds{kCheckDelay};
	engine::GameObject *player = Plyr.get();
	if(!player)
		co_return;
	const engine::Vec3 at = player->worldPosition();
	// The bounds are inclusive: with the defaults, x = 100 stays and x = 100.5 is moved. His z is
	// kept.
	if(!(at.x >= chap && at.x <= rast && at.y >= pain && at.y <= bala)) // a NaN is outside too
		player->setWorldPosition(engine::Vec3{0, 0, at.z});
}

} // namespace game
