#pragma once
// The house building's saved keys, each spelled once; the stage keys others read are in game/core/keys.h.

#include "game/core/keys.h"

namespace game::world_keys {

inline constexpr const char *kHome = core_keys::kHome;         // int: the stage standing
inline constexpr const char *kNextHome = core_keys::kNextHome; // int: the highest stage ordered
inline constexpr const char *kHomeDay = "HomeDay";             // int: the day the last stage was ordered
inline constexpr const char *kBuild = "Build";                 // string: the building state below
inline constexpr const char *kIsBuilding = "isBuilding";       // a stage is ordered and not yet standing
inline constexpr const char *kBuilded = "Builded";             // the ordered stage stands

// The tech furnace's upgrade, a decoration that takes the old furnace's place.
inline constexpr const char *kKooreTech2 = core_keys::kKooreTech2;

} // namespace game::world_keys
