/*
 * Adds the house, decoration and door components to the engine's registry, each under a text name
 * equal to its class name.
 */
#include "game/world/register.h"

#include "game/world/doors.h"
#include "game/world/house.h"

namespace game {

void registerWorldComponents(engine::ComponentRegistry &registry)
{
	registry.add<BuildHouse>("BuildHouse");
	registry.add<BuildDecors>("BuildDecors");
	registry.add<HomeCheck>("HomeCheck");
	registry.add<DecorCheck>("DecorCheck");
	registry.add<DoorHome>("DoorHome");
	registry.add<OneBtnDoor>("OneBtnDoor");
}

} // namespace game
