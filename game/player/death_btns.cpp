#include "game/player/death_btns.h"

#include "engine/anim/animator.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"
#include "engine/store/save_store.h"
#include "game/core/keys.h"
#include "game/core/save_position.h"
#include "game/player/keys.h"
#include "game/player/player.h"
#include "game/player/player_health_stafs.h"
#include "game/player/roh_death.h"

namespace game {

std::int32_t countAfterRespawn(std::int32_t count)
{
	return count <= 200 ? count / 2 : count - 100;
}

void DeathBtns::describe(engine::Fields<DeathBtns> &fields)
{
	fields.add("LoadingSc", &DeathBtns::LoadingSc);
	fields.add("ItemName", &DeathBtns::ItemName);
	fields.state("Player", &DeathBtns::Player);
	fields.state("Health", &DeathBtns::Health);
	fields.state("SavePos", &DeathBtns::SavePos);
	fields.state("respawning", &DeathBtns::respawning);
	fields.action("Revive", &DeathBtns::Revive);
	fields.action("reviveAD", &DeathBtns::reviveAD);
	fields.action("ResPawn", &DeathBtns::ResPawn);
}

void DeathBtns::onCreate()
{
	// Found when the scene is built, so the buttons work although the screen starts hidden.
	PlayerHealthStafs *vitals = scene().findComponent<PlayerHealthStafs>(true);
	Health = engine::refTo<PlayerHealthStafs>(vitals);
	if(game::Player *player = scene().findComponent<game::Player>(true))
		Player = engine::refTo(&player->object());
	else
		Player = vitals ? engine::refTo(&vitals->object()) : engine::ObjectRef();
	SavePos = engine::refTo<SavePosition>(scene().findComponent<SavePosition>(true));
}

void DeathBtns::Revive()
{
	if(respawning)
		return;
	const std::int32_t price = revivalPrice(store().getInt(core_keys::kLevel));
	const std::int32_t souls = store().getInt(core_keys::kRoh);
	if(souls < price)
		return; // the price label shows red
	store().setInt(core_keys::kRoh, souls - price);
	reviveHere();
}

void DeathBtns::reviveAD()
{
	if(respawning)
		return;
	reviveHere();
}

void DeathBtns::reviveHere()
{
	if(engine::GameObject *player = Player.get())
		if(engine::Animator *anim = player->get<engine::Animator>())
			anim->setTrigger("Revive");
	object().setActive(false);
	if(PlayerHealthStafs *vitals = Health.get())
		vitals->Revive();
}

void DeathBtns::ResPawn()
{
	// One respawn per death: a second press while the map loads would cut the materials again.
	if(respawning)
		return;
	respawning = true;
	engine::SaveStore &s = store();
	s.setInt(core_keys::kRespawned, 1);
	// The keeper would otherwise save the dead player's spot over the origin before the map loads.
	if(SavePosition *keeper = SavePos.get())
		keeper->destroy();
	s.setFloat(player_keys::kMapX, 0);
	s.setFloat(player_keys::kMapY, 0);
	for(const std::string &key : ItemName)
		s.setInt(key, countAfterRespawn(s.getInt(key)));
	routines().start("LevelCo", LevelCo());
}

engine::Routine DeathBtns::LevelCo()
{
	if(engine::GameObject *screen = LoadingSc.get())
		screen->setActive(true);
	// A named awaiter: g++ 12 frees a temporary one twice when the scene change destroys this frame.
	engine::WaitLoad loaded{engine().loadSceneAsync("Map")};
	co_await loaded;
}

} // namespace game
