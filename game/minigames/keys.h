#pragma once
// The mini-games' saved keys, each spelled once; shared ones are in game/core/keys.h. A reward panel's
// claimed flag is saved under the panel object's own name.

#include "game/core/keys.h"

namespace game::minigames_keys {

// The shared keys, under the names this folder uses.
inline constexpr const char *kCoin = core_keys::kCoin;

inline constexpr const char *kMiveKhorScore = "MiveKhorScore";       // int: the fruit-catcher run's score
inline constexpr const char *kHighScoreMive = "HighScoreMive";       // int: the best fruit-catcher score
inline constexpr const char *kScoreMorcheKoshi = "ScoreMorcheKoshi"; // int: the ant-smash run's score

} // namespace game::minigames_keys
