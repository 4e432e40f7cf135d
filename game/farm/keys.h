#pragma once
// The farm's saved keys, each spelled once, with the builders of keys formed from object names;
// shared ones are in game/core/keys.h.

#include <string>
#include <string_view>

namespace game::farm_keys {

// The weather.
inline constexpr const char *kRainChance = "RainChance"; // int: today's weather roll
inline constexpr const char *kRainDay = "RainDay";       // int: the day it was rolled for

// Seed counts and harvest achievements per crop.
inline constexpr const char *kBazreBeet = "BazreBeet";
inline constexpr const char *kBazreHavij = "BazreHavij";
inline constexpr const char *kBazreGoje = "BazreGoje";
inline constexpr const char *kBazreKahoo = "BazreKahoo";
inline constexpr const char *kBazreSibZamini = "BazreSibZamini";
inline constexpr const char *kBazreSir = "BazreSir";
inline constexpr const char *kBazreKhiar = "BazreKhiar";
inline constexpr const char *kBazreWheat = "BazreWheat";
inline constexpr const char *kBazreFelfel = "BazreFelfel";
inline constexpr const char *kBeetAchiv = "beet achiv";
inline constexpr const char *kHavijAchiv = "havij achiv";
inline constexpr const char *kGojeAchiv = "goje achiv";
inline constexpr const char *kKahooAchiv = "kahoo achiv";
inline constexpr const char *kSibZaminiAchiv = "SibZamini achiv";
inline constexpr const char *kSirAchiv = "sir achiv";
inline constexpr const char *kKhiarAchiv = "khiar achiv";
inline constexpr const char *kGandomAchiv = "Gandom achiv";
inline constexpr const char *kFelfelAchiv = "Felfel achiv";

// A plot's keys; the crop sown is saved under the plot's name itself.
inline std::string plotGrowthKey(std::string_view plot)
{
	return "Roshd" + std::string(plot);
}
inline std::string plotDayKey(std::string_view plot)
{
	return "Day" + std::string(plot);
}
inline std::string plotWateredKey(std::string_view plot)
{
	return "Abide" + std::string(plot);
}
inline std::string plotSeededKey(std::string_view plot)
{
	return "Bazride" + std::string(plot);
}
inline std::string plotHarvestsKey(std::string_view plot)
{
	return "Chide" + std::string(plot);
}

// The day a tree's stump broke; its growth state is saved under its name itself.
inline std::string treeFelledDayKey(std::string_view tree)
{
	return "num" + std::string(tree);
}

// Whether a rock is down; the day it broke is saved under its name itself.
inline std::string rockStateKey(std::string_view rock)
{
	return "String" + std::string(rock);
}

} // namespace game::farm_keys
