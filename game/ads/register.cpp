#include "game/ads/register.h"

#include "engine/scene/fields.h"
#include "game/ads/ad_death.h"

namespace game {

void registerAdsComponents(engine::ComponentRegistry &registry)
{
	registry.add<AdDeath>("AdDeath");
}

} // namespace game
