#include "game/player/soul.h"

#include "engine/store/save_store.h"

namespace game {

void Soul::describe(engine::Fields<Soul> &)
{}

void Soul::onBegin()
{
	store().addInt("roh", 1);
}

} // namespace game
