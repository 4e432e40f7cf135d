#pragma once
// The rewarded ads' saved keys, each spelled once; shared ones are in game/core/keys.h.

namespace game::ads_keys {

inline constexpr const char *kAdItem2 = "AdItem2"; // string: what the ad being shown rewards

} // namespace game::ads_keys
