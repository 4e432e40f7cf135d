#pragma once
// The saved keys of the forge, the crafting benches and the kitchen, spelled once, and the builders of the
// keys made from object names.

#include "game/core/keys.h"

#include <string>
#include <string_view>

namespace game::crafting_keys {

// The shared keys, under the names this folder uses.
inline constexpr const char *kIronIngot = core_keys::kIronIngots;
inline constexpr const char *kGoldIngot = core_keys::kGoldIngots;
inline constexpr const char *kIridiumIngot = core_keys::kIridiumIngots;
inline constexpr const char *kDiamond = core_keys::kDiamonds;
inline constexpr const char *kAxe = core_keys::kTabar;
inline constexpr const char *kPickaxe = core_keys::kKolang;
inline constexpr const char *kWeapon = core_keys::kSelah;
inline constexpr const char *kClothes = core_keys::kLebas;
inline constexpr const char *kShoes = core_keys::kKafsh;
inline constexpr const char *kSouls = core_keys::kRoh;
inline constexpr const char *kCoins = core_keys::kCoin;
inline constexpr const char *kLevel = core_keys::kLevel;
inline constexpr const char *kXp = core_keys::kXp;
inline constexpr const char *kCurWater = core_keys::kCurWater;
inline constexpr const char *kCurFood = core_keys::kCurFood;
inline constexpr const char *kCurEnergy = core_keys::kCurEnergy;
inline constexpr const char *kCurHealth = core_keys::kCurHealth;

// Furnace inputs.
inline constexpr const char *kIronOre = "sang-ahn";  // iron ore carried
inline constexpr const char *kGoldOre = "sang-tala"; // gold ore carried

// Furnace products (the ingots are shared keys, in game/core/keys.h).
inline constexpr const char *kCharcoal = "zoqal"; // charcoal carried

// Basic furnace: items waiting (the one in progress included) and seconds spent on the current item.
inline constexpr const char *kQueueCharcoal = "tedad-zoqal";
inline constexpr const char *kQueueIron = "tedad-ahn";
inline constexpr const char *kQueueGold = "tedad-tala";
inline constexpr const char *kTimeCharcoal = "zoqal-time"; // float seconds
inline constexpr const char *kTimeIron = "ahn-time";       // float seconds
inline constexpr const char *kTimeGold = "tala-time";      // float seconds

// Tech furnace: the same per product, iridium included.
inline constexpr const char *kQueueCharcoalTech = "tedad-zoqal-T";
inline constexpr const char *kQueueIronTech = "tedad-ahn-T";
inline constexpr const char *kQueueGoldTech = "tedad-tala-T";
inline constexpr const char *kQueueIridiumTech = "Tedad-Irad-T";
inline constexpr const char *kTimeCharcoalTech = "zoqal-time-T"; // float seconds
inline constexpr const char *kTimeIronTech = "ahn-time-T";       // float seconds
inline constexpr const char *kTimeGoldTech = "tala-time-T";      // float seconds
inline constexpr const char *kTimeIridiumTech = "Irad-Time-T";   // float seconds

// Ingots made, for the achievements.
inline constexpr const char *kIronAchievement = "iron achiv";
inline constexpr const char *kGoldAchievement = "gold achiv";
inline constexpr const char *kIridiumAchievement = "Iradium achiv";

// Above 0 once the tech furnace's upgrade is built (a decoration the house building sells).
inline constexpr const char *kTechFurnaceUpgrade = core_keys::kKooreTech2;

// Raw meat carried, cooked on the grill.
inline constexpr const char *kRawMeat = "gosht";

// Materials the recipes spend.
inline constexpr const char *kWood = core_keys::kChoob;
inline constexpr const char *kStone = core_keys::kSang;
inline constexpr const char *kHide = core_keys::kPost;
inline constexpr const char *kLeaves = core_keys::kBarg;
inline constexpr const char *kWool = core_keys::kPashm;

// A recipe's "made" flag: its tier key (kAxe ... kShoes) followed by the recipe object's name.
inline std::string madeKey(std::string_view tierKey, std::string_view recipeName)
{
	return std::string(tierKey) + std::string(recipeName);
}

// A product's achievement counter: its item key followed by " Achiv".
inline std::string achievementKey(std::string_view product)
{
	return std::string(product) + " Achiv";
}

} // namespace game::crafting_keys
