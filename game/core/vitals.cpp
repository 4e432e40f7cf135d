/*
 * Helpers that let callers use the player's meters without checking first whether any exist, and
 * that read saved values defensively.
 */
#include "game/core/vitals.h"

#include "engine/scene/scene.h"
#include "engine/store/save_store.h"

#include <cmath>

namespace game {

float savedMeter(const engine::SaveStore &store, std::string_view key, float max)
{
	const float v = store.getFloat(key);
	if(std::isnan(v))
		return 0;
	if(std::isinf(v))
		return v > 0 ? max : 0;
	// Finite values are returned as saved, not limited to 0..max.
	return v;
}

Vitals *findVitals(const engine::Scene &scene, const engine::GameObject *player)
{
	if(player)
		if(Vitals *v = player->get<Vitals>())
			return v;
	return scene.findComponent<Vitals>(true);
}

bool hasEnergy(const Vitals *vitals)
{
	return vitals && vitals->meter(Meter::Energy) > 0;
}

void spendEnergy(Vitals *vitals, float amount)
{
	if(vitals)
		vitals->setMeter(Meter::Energy, vitals->meter(Meter::Energy) - amount);
}

} // namespace game
