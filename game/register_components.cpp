/*
 * Fills one component registry for the whole game, calling the engine's registration first and
 * then one function per game folder. The calls are written out by hand, so a new folder's
 * components stay out of the registry until its header is included and its function is called
 * here.
 */
#include "game/register_components.h"

#include "engine/runtime/engine_components.h"
#include "game/ads/register.h"
#include "game/core/register.h"
#include "game/crafting/register.h"
#include "game/creatures/register.h"
#include "game/family/register.h"
#include "game/farm/register.h"
#include "game/fishing/register.h"
#include "game/inventory/register.h"
#include "game/minigames/register.h"
#include "game/missions/register.h"
#include "game/player/register.h"
#include "game/presentation/register.h"
#include "game/ranch/register.h"
#include "game/restaurant/register.h"
#include "game/world/register.h"

namespace game {

void registerComponents(engine::ComponentRegistry &registry)
{
	engine::registerEngineComponents(registry);
	registerCoreComponents(registry);
	registerPresentationComponents(registry);
	registerPlayerComponents(registry);
	registerInventoryComponents(registry);
	registerFarmComponents(registry);
	registerCreaturesComponents(registry);
	registerRanchComponents(registry);
	// This one lacks the Components ending of its neighbours but takes the same registry in the
	// same way.
	registerCrafting(registry);
	registerFishingComponents(registry);
	registerRestaurantComponents(registry);
	registerWorldComponents(registry);
	registerFamilyComponents(registry);
	registerMinigamesComponents(registry);
	registerMissionsComponents(registry);
	registerAdsComponents(registry);
}

} // namespace game
