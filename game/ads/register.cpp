/*
 * Enters the rewarded-ad components, from the player panel to the placements, in the registry it
 * is given, each under a text name spelled exactly like its class. It keeps no state, so a new
 * component here needs its own add line.
 */
#include "game/ads/register.h"

#include "engine/scene/fields.h"
#include "game/ads/ad_death.h"
#include "game/ads/ad_panel.h"
#include "game/ads/ad_player.h"
#include "game/ads/placements.h"

namespace game {

void registerAdsComponents(engine::ComponentRegistry &registry)
{
	registry.add<AdPlayer>("AdPlayer");
	registry.add<ad>("ad");
	registry.add<LvlCoinShow>("LvlCoinShow");
	registry.add<AdChest>("AdChest");
	registry.add<AdDeath>("AdDeath");
	registry.add<AdDouble>("AdDouble");
	registry.add<AdMivekhor>("AdMivekhor");
	registry.add<AdQlade>("AdQlade");
	registry.add<AdPowerCell>("AdPowerCell");
	registry.add<ADMive>("ADMive");
	registry.add<AdUnicorn>("AdUnicorn");
	registry.add<ADQorfe>("ADQorfe");
	registry.add<AdHapo>("AdHapo");
	registry.add<AdMission>("AdMission");
}

} // namespace game
