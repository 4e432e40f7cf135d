#pragma once
// The ranch's saved keys, spelled once, with the builders of the keys formed from animal and trough names;
// shared ones are in game/core/keys.h.

#include "game/core/keys.h"
#include "game/inventory/keys.h"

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
inline constexpr const char *kMorq = "Morq";            // hens

// Honey and the slime pen.
inline constexpr const char *kAsal = "Asal";                 // jars of honey carried
inline constexpr const char *kAsalAchiv = "Asal achiv";      // honey ever collected, for the achievements
inline constexpr const char *kSlimePet = "SlimePet";         // slime pets owned
inline constexpr const char *kSlimePetDay = "SlimePetDay";   // the day the pen last left slime meat
inline constexpr const char *kAbdooniSlime = "AbdooniSlime"; // water bowls in the slime pen

// Feed in stock, in portions.
inline constexpr const char *kYonje = "yonje"; // fodder
inline constexpr const char *kDon = "Don";     // grain feed

// The day an egg was collected, or its nest found without one, under the egg's or the nest's name.
inline std::string noEggDayKey(std::string_view name)
{
	return inventory_keys::noEggDayKey(name);
}
// The day hive H last gave its honey.
inline std::string hiveDayKey(std::string_view hive)
{
	return std::string(hive) + "Day";
}

// A wild bee B: 1 once caught, under the bee's own name.
inline std::string caughtBeeKey(std::string_view bee)
{
	return std::string(bee);
}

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
