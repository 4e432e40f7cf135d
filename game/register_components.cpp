#include "game/register_components.h"

#include "engine/scene/engine_components.h"
#include "engine/scene/fields.h"

// Game clock and day cycle.
// (includes: clock)

// Scenes, language and saved values.
// (includes: scenes)

namespace game {

void registerComponents(engine::ComponentRegistry &registry)
{
	engine::registerEngineComponents(registry);

	// Game clock and day cycle.
	// (registrations: clock)

	// Scenes, language and saved values.
	// (registrations: scenes)
}

} // namespace game
