#pragma once
// The creatures' saved keys, spelled once, with the builder of the key formed from a creature's name;
// shared ones are in game/core/keys.h.

#include "game/core/keys.h"

#include <string>
#include <string_view>

namespace game::creatures_keys {

// The shared keys, under the names this folder uses.
inline constexpr const char *kDay = core_keys::kDay;
inline constexpr const char *kXp = core_keys::kXp;
inline constexpr const char *kMarBoss = core_keys::kMarBoss;

// The day a creature was last killed.
inline std::string deadDayKey(std::string_view creature)
{
	return std::string(creature) + "Dead Day";
}

} // namespace game::creatures_keys
