/*
 * Copies the saved soul count into the Label on its own object every tick, doing nothing without a
 * Label.
 */
#include "game/player/soul_inven.h"

#include "engine/scene/object.h"
#include "engine/store/save_store.h"
#include "engine/ui/ui.h"
#include "game/core/keys.h"

#include <string>

namespace game {

void SoulInven::describe(engine::Fields<SoulInven> &)
{}

void SoulInven::onTick()
{
	if(engine::Label *label = get<engine::Label>())
		label->text = std::to_string(store().getInt(core_keys::kRoh));
}

} // namespace game
