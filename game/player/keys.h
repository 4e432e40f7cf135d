#pragma once
// The player's saved keys, each spelled once; shared ones are in game/core/keys.h.

namespace game::player_keys {

// Wounds: one flag per wound picture.
inline constexpr const char *kWounds[] = {"zakhm0", "zakhm1", "zakhm2"};

// The map's respawn position (floats).
inline constexpr const char *kMapX = "PosXMap";
inline constexpr const char *kMapY = "PosYMap";

inline constexpr const char *kRiding = "savare asb"; // int flag: the player rides the horse

// Gear.
inline constexpr const char *kBazoBand = "BazoBand"; // int: arm-band level 0-7
inline constexpr const char *kBullet = "Bullet";     // int: bullets carried
inline constexpr const char *kGun = "Gun";           // int: gun level, 0 = not owned
inline constexpr const char *kLamp = "Lamp";         // int: lamps bought, 0, 1 or 2

// Skills and boosts (ranks).
inline constexpr const char *kAdSkill = "AdSkill";             // sword damage bonus
inline constexpr const char *kAttackSpeed = "attack speed";    // swing rate
inline constexpr const char *kBoost = "Boost";                 // speed boost
inline constexpr const char *kDoubleSecends = "DoubleSecends"; // seconds of double collection left
inline constexpr const char *kGunSkill = "GunSkill";           // bullet damage bonus
inline constexpr const char *kMagicShild = "MagicShild";       // shield strength
inline constexpr const char *kShildSkill = "ShildSkill";       // shield's share of a blow
inline constexpr const char *kTirSkill = "TirSkill";           // bullet capacity

} // namespace game::player_keys
