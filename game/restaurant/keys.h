#pragma once
// The food stall's saved keys, each spelled once; shared ones are in game/core/keys.h.

#include "game/core/keys.h"

namespace game::restaurant_keys {

// The shared keys, under the names this folder uses.
inline constexpr const char *kDay = core_keys::kDay;
inline constexpr const char *kCoin = core_keys::kCoin;

// The value of "Day" on which the stall was last opened.
inline constexpr const char *kQorfeDay = "Qorfe Day";

} // namespace game::restaurant_keys
