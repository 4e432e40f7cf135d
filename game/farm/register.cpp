/*
 * Fills the engine's component registry with the farm's component types, each under a text name
 * equal to its class name. It is one flat list that creates no components itself.
 */
#include "game/farm/register.h"

#include "engine/scene/fields.h"
#include "game/farm/check_tree.h"
#include "game/farm/coco_fall.h"
#include "game/farm/delete_tree.h"
#include "game/farm/farm_cursor.h"
#include "game/farm/farm_things.h"
#include "game/farm/may_rain.h"
#include "game/farm/open_farm.h"
#include "game/farm/sang_health.h"
#include "game/farm/tree_health.h"

namespace game {

// The name strings match the class names letter for letter, odd spelling included; renaming a
// class does not change its string.
void registerFarmComponents(engine::ComponentRegistry &registry)
{
	// Trees and rocks.
	registry.add<TreeHealth>("TreeHealth");
	registry.add<SangHealth>("SangHealth");
	registry.add<CocoFall>("CocoFall");
	registry.add<CheckTree>("CheckTree");
	registry.add<CheckShowObjct>("CheckShowObjct");
	registry.add<DeleteTree>("DeleteTree");

	// Farm plots.
	registry.add<FarmThings>("FarmThings");
	registry.add<CheckSeeds>("CheckSeeds");
	registry.add<BazrSelect>("BazrSelect");
	registry.add<spinkler>("spinkler");
	registry.add<OpenFarm>("OpenFarm");
	registry.add<FarmCursor>("FarmCursor");
	registry.add<OneBtnFarm>("OneBtnFarm");
	registry.add<MayRain>("MayRain");
	registry.add<Unpack>("Unpack");
}

} // namespace game
