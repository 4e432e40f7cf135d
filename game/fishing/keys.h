#pragma once
// The fishing subsystem's saved keys, each spelled once; shared ones are in game/core/keys.h.

#include "game/core/keys.h"
#include "game/inventory/keys.h"

namespace game::fishing_keys {

// The shared keys, under the names this folder uses.
inline constexpr const char *kLevel = core_keys::kLevel;
inline constexpr const char *kWater = inventory_keys::kWater; // water portions carried, refilled by drinking

// The fishing rod's tier, 0 for the first rod; the upgrade stations raise it.
inline constexpr const char *kFishingRod = "Fishing Rod";

} // namespace game::fishing_keys
