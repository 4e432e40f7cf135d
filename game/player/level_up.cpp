#include "game/player/level_up.h"

#include "engine/fx/particle_emitter.h"
#include "engine/scene/scene.h"
#include "engine/store/save_store.h"
#include "game/core/keys.h"
#include "game/player/player_health_stafs.h"

#include <algorithm>
#include <limits>
#include <string>

namespace game {

std::int32_t xpNeedFor(std::int32_t level)
{
	// Levels count from 0; a negative one from a damaged save needs what level 0 needs.
	const std::int64_t need = static_cast<std::int64_t>(std::max(level, 0)) * 215 + 50;
	return static_cast<std::int32_t>(std::clamp<std::int64_t>(need, std::numeric_limits<std::int32_t>::min(),
	                                                          std::numeric_limits<std::int32_t>::max()));
}

void LevelUp::describe(engine::Fields<LevelUp> &fields)
{
	fields.add("lvlText", &LevelUp::lvlText);
	fields.add("lvlTextGame", &LevelUp::lvlTextGame);
	fields.add("xpText", &LevelUp::xpText);
	fields.add("Particl", &LevelUp::Particl);
	fields.add("PlayerHealth", &LevelUp::PlayerHealth);
	fields.add("interval", &LevelUp::interval).atLeast(0.01);
	fields.state("index", &LevelUp::index);
	fields.state("currenXp", &LevelUp::currenXp);
	fields.state("XpNeed", &LevelUp::XpNeed);
	fields.state("nextTime", &LevelUp::nextTime);
}

void LevelUp::onBegin()
{
	index = savedLevel(store());
	if(!PlayerHealth.get())
		PlayerHealth = engine::refTo<PlayerHealthStafs>(scene().findComponent<PlayerHealthStafs>(true));
	// Checks count from the first frame this component runs, whenever its object appears.
	nextTime = static_cast<float>(scene().gameTime());
}

void LevelUp::onTick()
{
	// A hair of slack so the float schedule never slips a frame against the scene's double clock.
	if(scene().gameTime() + 1e-4 < nextTime)
		return;
	check();
	nextTime += interval;
}

void LevelUp::experienceAdded(std::int32_t amount)
{
	const std::int64_t seen = static_cast<std::int64_t>(currenXp) + amount;
	currenXp = static_cast<int>(std::clamp<std::int64_t>(seen, std::numeric_limits<std::int32_t>::min(),
	                                                     std::numeric_limits<std::int32_t>::max()));
}

void LevelUp::check()
{
	XpNeed = xpNeedFor(index);
	if(engine::Label *label = xpText.get())
		label->text = std::to_string(currenXp) + " / " + std::to_string(XpNeed);

	// The decision uses last second's reading (the label's), but the threshold comes off the store's
	// current value in one step, so experience added during that second is never overwritten.
	if(currenXp >= XpNeed && store().getInt(core_keys::kXp) >= XpNeed) {
		store().addInt(core_keys::kXp, -XpNeed);
		if(index < std::numeric_limits<int>::max())
			++index;
		store().setInt(core_keys::kLevel, index);
		store().addInt(core_keys::kPoint, 1);
		if(PlayerHealthStafs *health = PlayerHealth.get())
			health->CheckHealthMealth();
		if(engine::GameObject *effect = Particl.get()) {
			effect->setActive(true);
			if(auto *emitter = effect->get<engine::ParticleEmitter>())
				emitter->play();
		}
	}

	const std::string level = std::to_string(index);
	if(engine::Label *label = lvlText.get())
		label->text = level;
	if(engine::Label *label = lvlTextGame.get())
		label->text = level;
	currenXp = store().getInt(core_keys::kXp);
}

} // namespace game
