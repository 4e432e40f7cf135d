/*
 * Adds the mini-games' component classes to the registry the caller passes in, each under a string
 * spelled like its class. The string is written out separately, so renaming a class leaves the
 * registered name as it was.
 */
#include "game/minigames/register.h"

#include "engine/scene/fields.h"
#include "game/minigames/fruit_catcher.h"
#include "game/minigames/score.h"

namespace game {

void registerMinigamesComponents(engine::ComponentRegistry &registry)
{
	// The fruit catcher.
	registry.add<MiveKhorMovement>("MiveKhorMovement");
	registry.add<MiveComeDown>("MiveComeDown");
	registry.add<XpMiveKhor>("XpMiveKhor");
	registry.add<SpellsMivekhor>("SpellsMivekhor");
	registry.add<SpawnMivePive>("SpawnMivePive");
	registry.add<SpellSpawner>("SpellSpawner");
	registry.add<SpawnChoob>("SpawnChoob");
	registry.add<PlayMiveKhor>("PlayMiveKhor");

	// Shared by the mini-games.
	registry.add<ShowScore>("ShowScore");
	registry.add<RewardMiveKhor>("RewardMiveKhor");
}

} // namespace game
