#include "engine/core/rng.h"

#include <cmath>

namespace engine {

int Rng::range(int lo, int hi)
{
	if(hi <= lo)
		return lo;
	return std::uniform_int_distribution<int>(lo, hi)(gen_);
}

float Rng::range(float lo, float hi)
{
	if(hi <= lo)
		return lo;
	// uniform_real_distribution excludes hi; step past it so hi itself can come up.
	const float v = std::uniform_real_distribution<float>(lo, std::nextafter(hi, hi + 1.0f))(gen_);
	return v > hi ? hi : v; // rounding can land on the bound stepped past
}

} // namespace engine
