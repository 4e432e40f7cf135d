#include "game/core/exit.h"

#include "engine/runtime/engine.h"

namespace game {

void Exit::describe(engine::Fields<Exit> &fields)
{
	fields.action("exiting", &Exit::exiting);
}

void Exit::exiting()
{
	engine().quit();
}

} // namespace game
