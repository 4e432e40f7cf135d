#pragma once
// The one random generator of a run: seeded once, never reseeded by a scene load.

#include <cstdint>
#include <random>

namespace engine {

class Rng {
public:
	explicit Rng(std::uint64_t seed = 1) : gen_(seed) {}
	void seed(std::uint64_t seed) { gen_.seed(seed); }
	// Uniform integer in [lo, hi], both ends included; hi < lo gives lo.
	int range(int lo, int hi);
	// Uniform float in [lo, hi], both ends included.
	float range(float lo, float hi);
	// Uniform float in [0, 1].
	float unit() { return range(0.0f, 1.0f); }

private:
	std::mt19937_64 gen_; // the generator state
};

} // namespace engine
