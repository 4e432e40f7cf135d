#pragma once
// Courtship's saved keys, each spelled once, with the builders of a person's keys; the house stages
// are shared keys in game/core/keys.h.

#include "game/core/keys.h"

#include <string>
#include <string_view>

namespace game::family_keys {

// The people courted with gifts (each a float affection 0 to 1) and the son, who shares the hearts.
inline constexpr const char *kAngela = "Angela Gift";
inline constexpr const char *kAnna = "Anna Gift";
inline constexpr const char *kKid = "Kid Gift";

inline constexpr const char *kRing = "Ez Ring";                // the engagement ring, the last gift
inline constexpr const char *kDastbandHeart = "DastbandHeart"; // float: a bonus added to every gift
inline constexpr const char *kHome = core_keys::kHome;
inline constexpr const char *kNextHome = core_keys::kNextHome;

// The house stage the ring needs, and the son's fewest hearts.
inline constexpr int kRingHouseStage = 5;
inline constexpr float kKidLeastAffection = 0.6f;

// The married home's scene: this followed by the number "Home" − 1.
inline constexpr const char *kMarriedHomeScene = "Kolbe lvl ";

// The day a person last got a gift: the affection key followed directly by "Day".
inline std::string giftDayKey(std::string_view person)
{
	return std::string(person) + "Day";
}

// 1 once married to her: the affection key followed by " Ezd".
inline std::string marriedKey(std::string_view person)
{
	return std::string(person) + " Ezd";
}

} // namespace game::family_keys
