/*
 * Stops at the first doubler that agrees, so two of them still give 2, not 4.
 */
#include "game/core/pick_ups.h"

#include "engine/scene/scene.h"

namespace game {

std::int32_t pickUpCount(const engine::Scene &scene)
{
	for(const PickUpDoubler *doubler : scene.findComponents<PickUpDoubler>())
		if(doubler->doublesPickUps())
			return 2;
	return 1;
}

} // namespace game
