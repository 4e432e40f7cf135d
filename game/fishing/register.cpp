/*
 * Makes the fishing, shore spot, rod picture, splash and rod upgrade components available to the
 * engine's registry under their own class names.
 */
#include "game/fishing/register.h"

#include "engine/scene/fields.h"
#include "game/fishing/fishing.h"
#include "game/fishing/rod_upgrade.h"

namespace game {

void registerFishingComponents(engine::ComponentRegistry &registry)
{
	registry.add<Fishing>("Fishing");
	registry.add<DecectFishSpot>("DecectFishSpot");
	registry.add<CheckFishingRod>("CheckFishingRod");
	registry.add<FishPartcle>("FishPartcle");
	registry.add<QolabSell>("QolabSell");
}

} // namespace game
