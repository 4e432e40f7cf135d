#pragma once
// The delivery missions' saved keys, each spelled once; shared ones are in game/core/keys.h.

#include <string>
#include <string_view>

namespace game::missions_keys {

// How many missions of giver N's chain were taken; also the index of the one in progress.
inline std::string activeMissionKey(std::string_view giver)
{
	return std::string(giver) + "ActiveMission";
}
// 1 while a mission of giver N is taken and not delivered, else 0.
inline std::string takenKey(std::string_view giver)
{
	return std::string(giver) + "Bardashte";
}

inline constexpr const char *kLostDog = "Hapo Mona"; // int: the lost dog's errand item, 3 once found
inline constexpr const char *kLostDogHome = "Hapo Mona kolbe"; // int flag: the lost dog is back home
inline constexpr const char *kCronaKill = "crona kill";        // int: a kill counter a delivery only reads
inline constexpr const char *kCronaKing = "crona king";        // int: a kill counter a delivery only reads

} // namespace game::missions_keys
