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
inline constexpr const char *kDog = core_keys::kDog;
inline constexpr const char *kDogDead = core_keys::kDogDead;

// The dog's level and its experience towards the next.
inline constexpr const char *kDogLevel = "Dog Level"; // int: 0..20
inline constexpr const char *kDogXp = "Dog Xp";       // int: experience towards the next level

// The day a creature was last killed.
inline std::string deadDayKey(std::string_view creature)
{
	return std::string(creature) + "Dead Day";
}

} // namespace game::creatures_keys
