#pragma once
// The inventory's saved keys, each spelled once; shared ones are in game/core/keys.h.

#include "game/core/keys.h"

#include <array>
#include <string>
#include <string_view>

namespace game::inventory_keys {

inline constexpr const char *kItemSelected = "itemSelected"; // string: the item key of the selected slot
inline constexpr const char *kItemSelectedShop = "itemSelected-shop"; // string: the shop button last selected
inline constexpr const char *kQomQome = "QomQome";                    // int: the water bottle's level

// Item keys the inventory treats on its own.
inline constexpr const char *kWater = "water";            // water portions carried
inline constexpr const char *kTomatto = "Tomatto";        // tomatoes
inline constexpr const char *kKhiar = "Khiar";            // cucumbers
inline constexpr const char *kEgg = "Egg";                // hen's eggs
inline constexpr const char *kOstrichEgg = "Ostrich Egg"; // ostrich eggs

// The items the shop's sell page lists, in the order of its buttons.
inline constexpr std::array<const char *, 21> kShopSellKeys = {"ananas",
                                                               "moz",
                                                               "coco",
                                                               core_keys::kPinkFrut,
                                                               core_keys::kGolabi,
                                                               "goshtP",
                                                               "Beet",
                                                               "Carrot",
                                                               kTomatto,
                                                               "ostokhon",
                                                               core_keys::kPost,
                                                               core_keys::kPashm,
                                                               core_keys::kIronIngots,
                                                               core_keys::kGoldIngots,
                                                               core_keys::kDiamonds,
                                                               "SikhFish",
                                                               "PinkFish",
                                                               "BlueFish",
                                                               "GoldFish",
                                                               "EnQarch",
                                                               "HealQarch"};

// The count of an item kept in the storage box.
inline std::string boxKey(std::string_view item)
{
	return "box" + std::string(item);
}

// The day stamp of a day without eggs, under the egg object's name.
inline std::string noEggDayKey(std::string_view name)
{
	return std::string(name) + "Egg ndare day";
}

} // namespace game::inventory_keys
