/*
 * Starts a countdown when the component begins; once Secs have passed, the routine destroys the
 * whole object, not just this component.
 */
#include "game/presentation/destroy_after_sec.h"

#include "engine/scene/object.h"

namespace game {

void DestroyAfterSec::describe(engine::Fields<DestroyAfterSec> &fields)
{
	fields.add("Secs", &DestroyAfterSec::Secs).atLeast(0);
}

void DestroyAfterSec::onBegin()
{
	routines().start("timetoDes", timetoDes());
}

engine::Routine DestroyAfterSec::timetoDes()
{
	co_await engine::WaitSeconds{Secs};
	object().destroy();
}

} // namespace game
