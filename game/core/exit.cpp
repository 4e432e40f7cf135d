/*
 * Checks canQuit once, at begin; the exiting action itself calls quit without testing it again.
 */
#include "game/core/exit.h"

#include "engine/runtime/engine.h"
#include "engine/scene/object.h"

namespace game {

void Exit::describe(engine::Fields<Exit> &fields)
{
	fields.action("exiting", &Exit::exiting);
}

void Exit::onBegin()
{
	if(!engine().canQuit)
		object().setActive(false);
}

void Exit::exiting()
{
	engine().quit();
}

} // namespace game
