#pragma once
// The rewarded ads' saved keys, each spelled once; shared ones are in game/core/keys.h.

#include "game/player/keys.h"

namespace game::ads_keys {

inline constexpr const char *kAdItem = "AdItem"; // string: the general panel's reward: coin, roh, xp, energy
inline constexpr const char *kAdItem2 =
    "AdItem2"; // string: "revive" while a revival ad shows, "khali" once paid
inline constexpr const char *kPowerCell = "PowerCell"; // int: the space ship's power cells
inline constexpr const char *kGameCoin = "Game Coin";  // int: the mini-games' coins for looks
inline constexpr const char *kDoubleSecends = player_keys::kDoubleSecends; // int: double collection left, s

// The values of "AdItem2".
inline constexpr const char *kRevive = "revive"; // a revival ad is being shown
inline constexpr const char *kKhali = "khali";   // the revival was paid

} // namespace game::ads_keys
