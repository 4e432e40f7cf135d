#include "game/core/vitals.h"

#include "engine/scene/scene.h"

namespace game {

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
