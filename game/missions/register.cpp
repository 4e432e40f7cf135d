/*
 * Adds the eight mission components to the engine's registry, pairing each type with a string
 * equal to its class name, by which the registry knows it.
 */
#include "game/missions/register.h"

#include "engine/scene/fields.h"
#include "game/missions/missions.h"

namespace game {

void registerMissionsComponents(engine::ComponentRegistry &registry)
{
	registry.add<TakeMissions>("TakeMissions");
	registry.add<MissionManager>("MissionManager");
	registry.add<CheckMission>("CheckMission");
	registry.add<MissionMenu>("MissionMenu");
	registry.add<OpenMamoriat>("OpenMamoriat");
	registry.add<CheckMiss2>("CheckMiss2");
	registry.add<HapoGir>("HapoGir");
	registry.add<CheckHapoMona>("CheckHapoMona");
}

} // namespace game
