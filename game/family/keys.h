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

// The wife's meals and greetings.
inline constexpr const char *kDay = core_keys::kDay;
inline constexpr const char *kHours = core_keys::kHours;
inline constexpr const char *kLanguage = core_keys::kLanguage;
inline constexpr const char *kSoboneDay = "SoboneDay"; // int: the "Day" breakfast was last served
inline constexpr const char *kNaharDay = "NaharDay";   // int: the "Day" lunch was last served

// The "Day" of a greeting object's last morning and evening greeting: its name followed directly by these.
inline std::string morningGreetingKey(std::string_view name)
{
	return std::string(name) + "Sob";
}
inline std::string eveningGreetingKey(std::string_view name)
{
	return std::string(name) + "Shab";
}

// The baby and the boy.
inline constexpr const char *kBabyDayCount = "BabyDayCount";   // int: days counted towards the birth
inline constexpr const char *kCurBabyDay = "CurBabyDay";       // int: the "Day" last counted towards it
inline constexpr const char *kKidBorn = "Kid";                 // int: 1 once the baby is born
inline constexpr const char *kKidDayCount = "KidDayCount";     // int: days counted towards growing up
inline constexpr const char *kCurKidGrowDay = "CurKidGrowDay"; // int: the "Day" last counted towards it
inline constexpr const char *kKidGrow = "KidGrow";             // int: 1 once the baby has grown into the boy
inline constexpr int kBirthStage = 6;                          // the house stage the birth needs

// The boy's missions and tools.
inline constexpr const char *kBoyLevel = "boy-level";            // int: 0 to 30
inline constexpr const char *kBoyXp = "Boy-xp";                  // int: experience towards the next level
inline constexpr const char *kActiveMission = "active-mission";  // int: 1 while the boy is away
inline constexpr const char *kBoyMissionDay = "boy-mission-day"; // int: the "Day" the mission began
inline constexpr const char *kBoyMissionNum = "boy-mission-num"; // int: the mission chosen
inline constexpr const char *kKolangBoy = "KolangBoy";           // int: the boy's pickaxe level
inline constexpr const char *kTabarBoy = "TabarBoy";             // int: the boy's axe level
inline constexpr const char *kSelahBoy = "SelahBoy";             // int: the boy's weapon level

} // namespace game::family_keys
