#pragma once
// The ranch's saved keys, spelled once, with the builders of the keys formed from animal and trough names;
// shared ones are in game/core/keys.h.

#include "game/core/keys.h"

#include <string>
#include <string_view>

namespace game::ranch_keys {

// The shared keys, under the names this folder uses.
inline constexpr const char *kCoin = core_keys::kCoin;
inline constexpr const char *kDay = core_keys::kDay;
inline constexpr const char *kXp = core_keys::kXp;

// Animals, hives and bees owned.
inline constexpr const char *kGav = "Gav";              // cows
inline constexpr const char *kBoz = "Boz";              // goats
inline constexpr const char *kSheep = "Sheep";          // sheep
inline constexpr const char *kOstrich = "Ostrich";      // ostriches
inline constexpr const char *kKandoAsal = "Kando Asal"; // beehives
inline constexpr const char *kZanbor = "Zanbor";        // bees caught; a hive takes one

// Feed in stock, in portions.
inline constexpr const char *kYonje = "yonje"; // fodder
inline constexpr const char *kDon = "Don";     // grain feed

// The day trough F was last filled.
inline std::string feedDayKey(std::string_view trough)
{
	return std::string(trough) + "feed day";
}
// The day cow A was last milked, and the day it was found without milk (or milked).
inline std::string milkedDayKey(std::string_view cow)
{
	return std::string(cow) + "milked day";
}
inline std::string dryDayKey(std::string_view cow)
{
	return std::string(cow) + "shir ndare day";
}
// Sheep A: 1 while shorn, the days counted towards its wool, the day it last counted one.
inline std::string shornKey(std::string_view sheep)
{
	return std::string(sheep) + "pashmesh";
}
inline std::string woolDaysKey(std::string_view sheep)
{
	return std::string(sheep) + "Pashm Day";
}
inline std::string countedDayKey(std::string_view sheep)
{
	return std::string(sheep) + "Hesab Shode";
}

} // namespace game::ranch_keys
