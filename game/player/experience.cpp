/*
 * Adds experience to the store and mirrors the gain in the level-up component's own count.
 */
#include "game/player/experience.h"

#include "engine/store/save_store.h"
#include "game/core/keys.h"
#include "game/player/level_up.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace game {

std::int32_t addExperience(engine::SaveStore &store, std::int32_t amount, LevelUp *levels)
{
	const std::int32_t xp = store.addInt(core_keys::kXp, amount);
	if(levels) {
		// Summed in 64 bits, so a total beyond the 32-bit range is clamped to its limit instead of
		// overflowing.
		const std::int64_t seen = static_cast<std::int64_t>(levels->currenXp) + amount;
		levels->currenXp = static_cast<int>(std::clamp<std::int64_t>(
		    seen, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
	}
	return xp;
}

} // namespace game
