/*
 * Saves added experience first, then passes the same amount to the scene's reading, and reads the
 * saved level with a floor of 0.
 */
#include "game/core/experience.h"

#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"
#include "engine/store/save_store.h"
#include "game/core/keys.h"

namespace game {

std::int32_t savedLevel(const engine::SaveStore &store)
{
	const std::int32_t level = store.getInt(core_keys::kLevel);
	return level < 0 ? 0 : level;
}

std::int32_t addExperience(engine::Scene &scene, std::int32_t amount)
{
	const std::int32_t xp = scene.engine().store().addInt(core_keys::kXp, amount);
	// A scene without a reading still gets the experience saved.
	if(ExperienceReading *reading = scene.findComponent<ExperienceReading>(true))
		reading->experienceAdded(amount);
	return xp;
}

} // namespace game
