#include "game/creatures/register.h"

#include "engine/scene/fields.h"
#include "game/creatures/animal_health.h"
#include "game/creatures/pirate_health.h"

namespace game {

void registerCreaturesComponents(engine::ComponentRegistry &registry)
{
	registry.add<AnimalHealth>("AnimalHealth");
	registry.add<PirateHealth>("PirateHealth");
}

} // namespace game
