#pragma once
// How large a world may be: content beyond these is refused, a saved position beyond them reads as missing.

#include <cmath>

namespace engine {

// The farthest any position may lie from the origin on either axis, world units.
inline constexpr float kWorldLimit = 100000;
// The largest object scale on either axis, either sign.
inline constexpr float kMaxScale = 10000;
// The largest object rotation either way, degrees (a hundred turns).
inline constexpr float kMaxRotation = 36000;

// Whether a coordinate is finite and inside the world.
inline bool inWorld(double v)
{
	return std::fabs(v) <= kWorldLimit; // false for NaN
}

} // namespace engine
