/*
 * Adds the food stall's three component types to the registry, each under its own class name.
 */
#include "game/restaurant/register.h"

#include "engine/scene/fields.h"
#include "game/restaurant/stall.h"

namespace game {

void registerRestaurantComponents(engine::ComponentRegistry &registry)
{
	registry.add<OpenQorfe>("OpenQorfe");
	registry.add<Moshtari>("Moshtari");
	registry.add<CheckQorfeQaza>("CheckQorfeQaza");
}

} // namespace game
