#pragma once
// DeathBtns: the death screen's three ways back: revive on the spot for souls, revive after a reward ad,
// or respawn at the map's origin at the cost of part of the carried materials.

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

class PlayerHealthStafs;
class SavePosition;

// What a respawn leaves of a carried count: half of 200 or less (truncated), 100 less above that.
std::int32_t countAfterRespawn(std::int32_t count);

// On the death screen, which its own buttons hide again after a revival.
class DeathBtns final : public engine::Component {
public:
	engine::ObjectRef LoadingSc;           // the loading screen shown while the map loads after a respawn
	std::vector<std::string> ItemName;     // item keys a respawn reduces
	engine::ObjectRef Player;              // state: the player object (its animator plays the revival)
	engine::Ref<PlayerHealthStafs> Health; // state: the player's meters and dead state
	engine::Ref<SavePosition> SavePos;     // state: the scene's position keeper, destroyed by a respawn
	bool respawning = false;               // state: a respawn was pressed and the map is loading

	void onCreate() override; // finds the player and the position keeper

	void Revive();   // the souls button: level + 15 souls, or nothing when there are too few
	void reviveAD(); // a completed reward ad: the same revival, free
	void ResPawn();  // back on the map at (0, 0) with full meters, fewer materials; acts once

	static void describe(engine::Fields<DeathBtns> &fields);

private:
	void reviveHere();         // the revival animation, the screen hidden, the player back on the spot
	engine::Routine LevelCo(); // the loading screen, then the map
};

} // namespace game
