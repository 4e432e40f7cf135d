#pragma once
// ParticleEmitter: throws short-lived particles from its object in bursts or a steady stream, for hits,
// harvests, rain and smoke. Particles live in a pool fixed at creation, in world space; drawing reads them.

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

// One particle in flight.
struct Particle {
	Vec2 position; // world units
	Vec2 velocity; // world units per second
	float age = 0; // seconds since it was emitted
};

class ParticleEmitter final : public Component {
public:
	int burstCount = 10; // particles play() and burst() throw at once
	float rate = 0;      // particles per second while playing; 0 for bursts only
	float lifetime = 1;  // seconds each particle lives
	float minSpeed = 1;  // slowest launch speed, world units per second
	float maxSpeed = 2;  // fastest launch speed, world units per second
	float angle = 90;    // launch direction, degrees counter-clockwise from the right (90 is up)
	float spread = 360;  // width of the launch cone around `angle`, degrees
	Vec2 area;           // width and height of the box around the object that particles start in, world units
	Vec2 gravity;        // acceleration on every particle, world units per second squared
	Color startColor;    // colour at emission
	Color endColor{1, 1, 1, 0}; // colour at the end of life (blended linearly)
	float size = 0.1f;          // particle size at emission, world units
	float growth = 1;           // size at the end of life as a multiple of `size`
	std::string sprite;         // sprite name drawn for each particle ("" for a plain square)
	int capacity = 64;          // most particles alive at once; more are not emitted
	bool playOnBegin = false;   // plays on the first active frame and whenever shown again
	bool emitting = false;      // state: the stream runs
	int alive = 0;              // state: particles alive now

	void onCreate() override;
	void onBegin() override;
	void onShown() override;
	void onHidden() override;
	void onTick() override;

	// Throws a burst and starts the stream (when rate > 0).
	void play();
	// Ends the stream; particles in flight live out their time.
	void stop();
	// Throws burstCount particles now.
	void burst();
	// Throws `count` particles now, as many as the pool has room for.
	void emit(int count);
	// Removes every particle at once.
	void clear();

	// The particles alive now, in no particular order.
	std::span<const Particle> particles() const
	{
		return {pool_.data(), std::min(pool_.size(), static_cast<std::size_t>(std::max(alive, 0)))};
	}
	Color colorOf(const Particle &p) const;
	float sizeOf(const Particle &p) const;

	static void describe(Fields<ParticleEmitter> &fields);

private:
	float random01();

	std::vector<Particle> pool_; // capacity slots; the first `alive` are in flight
	float owed_ = 0;             // stream particles due but not yet emitted (a fraction of one)
	std::uint64_t seed_ = 0;     // this emitter's own generator, so effects leave the game's randomness alone
	bool begun_ = false;         // onBegin has run (onShown replays after it)
};

} // namespace engine
