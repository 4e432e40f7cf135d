#pragma once
// The saved keys of the forge, the crafting benches and the kitchen, spelled once, and the builders of the
// keys made from object names.

#include <string>
#include <string_view>

namespace game::crafting_keys {

// Furnace inputs.
inline constexpr const char *kIronOre = "sang-ahn";  // iron ore carried
inline constexpr const char *kGoldOre = "sang-tala"; // gold ore carried

// Furnace products, and what the crafting recipes spend.
inline constexpr const char *kCharcoal = "zoqal";             // charcoal carried
inline constexpr const char *kIronIngot = "shmsh-ahn";        // iron ingots carried
inline constexpr const char *kGoldIngot = "shmsh-tala";       // gold ingots carried
inline constexpr const char *kIridiumIngot = "shmsh-Iradium"; // iridium ingots carried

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

// Above 0 once the tech furnace's upgrade is built (the house building writes it).
inline constexpr const char *kTechFurnaceUpgrade = "Koore Tech 2";

// Equipped tiers (0: none) of the axe, pickaxe, weapon, clothes and shoes.
inline constexpr const char *kAxe = "tabar";
inline constexpr const char *kPickaxe = "kolang";
inline constexpr const char *kWeapon = "selah";
inline constexpr const char *kClothes = "lebas";
inline constexpr const char *kShoes = "kafsh";

// Raw meat carried, cooked on the grill.
inline constexpr const char *kRawMeat = "gosht";

// Keys other subsystems own, read and spent here.
inline constexpr const char *kWood = "choob";          // wood carried
inline constexpr const char *kStone = "sang";          // stone carried
inline constexpr const char *kHide = "post";           // hides carried
inline constexpr const char *kLeaves = "barg";         // leaves carried
inline constexpr const char *kWool = "pashm";          // wool carried
inline constexpr const char *kDiamond = "almas";       // diamonds carried
inline constexpr const char *kSouls = "roh";           // souls collected
inline constexpr const char *kCoins = "Coin";          // coins
inline constexpr const char *kLevel = "level";         // the player's level
inline constexpr const char *kXp = "xp";               // experience towards the next level
inline constexpr const char *kCurWater = "CurWater";   // float: the player's water meter
inline constexpr const char *kCurFood = "Curfood";     // float: food meter
inline constexpr const char *kCurEnergy = "CurEnergy"; // float: energy meter
inline constexpr const char *kCurHealth = "CurHealth"; // float: health meter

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
