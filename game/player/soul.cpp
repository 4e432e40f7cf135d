/*
 * Adds one to the saved soul count when a Soul begins.
 */
#include "game/player/soul.h"

#include "engine/store/save_store.h"
#include "game/core/keys.h"

namespace game {

void Soul::describe(engine::Fields<Soul> &)
{}

void Soul::onBegin()
{
	store().addInt(core_keys::kRoh, 1);
}

} // namespace game
