/*
 * Enters the component classes of the creatures and pirates in the registry handed in, each under
 * a text name spelled exactly like its class.
 */
#include "game/creatures/register.h"

#include "engine/scene/fields.h"
#include "game/creatures/animal_health.h"
#include "game/creatures/check_animal.h"
#include "game/creatures/creature_parts.h"
#include "game/creatures/dog.h"
#include "game/creatures/pirate_health.h"
#include "game/creatures/random_move.h"

namespace game {

void registerCreaturesComponents(engine::ComponentRegistry &registry)
{
	// The name is a plain string the compiler does not check against the class, so renaming a
	// class leaves its name here unchanged.
	registry.add<AnimalHealth>("AnimalHealth");
	registry.add<PirateHealth>("PirateHealth");
	registry.add<RandomMove>("RandomMove");
	registry.add<AgroAttack>("AgroAttack");
	registry.add<CheckAnimal>("CheckAnimal");
	registry.add<PlayerChckAnimal>("PlayerChckAnimal");
	registry.add<Pusback>("Pusback");
	registry.add<poisnActive>("poisnActive");
	registry.add<randomSkin>("randomSkin");
	registry.add<BossHealBarr>("BossHealBarr");
	registry.add<HapoFollow>("HapoFollow");
	registry.add<sootHapo>("sootHapo");
	registry.add<DogBreath>("DogBreath");
	registry.add<ShowLvlHapo>("ShowLvlHapo");
}

} // namespace game
