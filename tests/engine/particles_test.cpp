// Particle emitters: bursts, streams, lifetimes, the fixed pool, and where particles fly.
#include "engine/fx/particle_emitter.h"
#include "probe.h"

#include <cmath>

namespace enginetest {
namespace {

// Loads one-emitter scenes from JSON settings and checks how many particles live, where they fly
// and how they look. The tests drive the emitter through play, burst, stop or the object's active
// flag, advance the engine by frames or seconds, then read the live count and the particle pool.
// Counts read straight after a call, with no step between, show that the call acts at once; those
// read after stepping depend on rate, lifetime and capacity.
class Particles : public EngineTest {
protected:
	// A scene with one emitter on "Fire" at (2, 3) with these settings.
	engine::ParticleEmitter &emitter(const std::string &settings)
	{
		load(R"({"name": "Camp", "objects": [{"name": "Fire", "position": [2, 3], "components": [
			{"ParticleEmitter": )" +
		     settings + "}]}]}");
		engine::ParticleEmitter *e = component<engine::ParticleEmitter>("Fire");
		EXPECT_NE(e, nullptr);
		return *e;
	}
};

TEST_F(Particles, ABurstThrowsItsCountAndTheyDieAtTheirLifetime)
{
	engine::ParticleEmitter &e =
	    emitter(R"({"burstCount": 12, "lifetime": 0.5, "minSpeed": 1, "maxSpeed": 3})");
	step(1);
	EXPECT_EQ(e.alive, 0) << "nothing without play or playOnBegin";
	e.play();
	EXPECT_EQ(e.alive, 12);
	EXPECT_FALSE(e.emitting) << "a burst-only emitter has no stream";
	e.burst();
	EXPECT_EQ(e.alive, 24);
	// No frame has run since the two bursts, so positions and speeds are still those given at
	// launch.
	for(const engine::Particle &p : e.particles()) {
		EXPECT_EQ(p.position, (engine::Vec2{2, 3}));
		EXPECT_GE(p.velocity.length(), 1 - 1e-4f);
		EXPECT_LE(p.velocity.length(), 3 + 1e-4f);
	}
	step(28); // 0.47 s
	EXPECT_EQ(e.alive, 24);
	// 28 + 3 frames at 60 per second is about 0.52 s, just past the 0.5 s lifetime, so both bursts
	// are gone.
	step(3); // 0.52 s
	EXPECT_EQ(e.alive, 0);
	EXPECT_TRUE(e.particles().empty());
}

TEST_F(Particles, AStreamEmitsAtItsRateUntilStopped)
{
	struct Case {
		float rate;   // particles per second
		double secs;  // how long it streams
		int expected; // particles alive then (none has died yet)
	};
	// Expected is rate times seconds: 30 * 2 = 60. At 0.5 per second, 3 s gives 1.5, which is why
	// the check allows one particle either way.
	const Case cases[] = {{30, 2, 60}, {10, 1.5, 15}, {0.5, 3, 1}, {120, 0.5, 60}};
	for(const Case &c : cases) {
		SCOPED_TRACE(c.rate);
		engine::ParticleEmitter &e = emitter(R"({"burstCount": 0, "rate": )" + std::to_string(c.rate) +
		                                     R"(, "lifetime": 100, "capacity": 500, "playOnBegin": true})");
		seconds(c.secs);
		EXPECT_TRUE(e.emitting);
		EXPECT_NEAR(e.alive, c.expected, 1);
		const int before = e.alive;
		e.stop();
		seconds(1);
		EXPECT_EQ(e.alive, before) << "stopping ends the stream, not the particles in flight";
	}
}

TEST_F(Particles, ThePoolCapsTheParticlesAlive)
{
	engine::ParticleEmitter &e = emitter(R"({"burstCount": 50, "rate": 60, "lifetime": 1, "capacity": 20})");
	step(1);
	e.play();
	EXPECT_EQ(e.alive, 20) << "a burst past the capacity throws what fits";
	seconds(0.5);
	EXPECT_EQ(e.alive, 20) << "the stream waits for room";
	// 1.1 s after play the burst has outlived its 1 s lifetime, so what is alive now came from the
	// stream.
	seconds(0.6);
	EXPECT_GT(e.alive, 0) << "the stream refills the pool as particles die";
	EXPECT_LE(e.alive, 20);
	const engine::Particle *pool = e.particles().data();
	seconds(2);
	EXPECT_EQ(e.particles().data(), pool) << "the pool is not reallocated while running";
}

TEST_F(Particles, ParticlesFlyInTheirConeUnderGravityAndFade)
{
	engine::ParticleEmitter &e = emitter(R"({"burstCount": 40, "lifetime": 2, "minSpeed": 2, "maxSpeed": 2,
		"angle": -90, "spread": 20, "gravity": [0, -10], "startColor": [1, 0, 0, 1], "endColor": [0, 0, 1, 0],
		"size": 0.2, "growth": 3, "area": [4, 0]})");
	step(1);
	e.play();
	for(const engine::Particle &p : e.particles()) {
		EXPECT_LE(std::abs(p.position.x - 2), 2.0f) << "inside the emission box";
		const float degrees = std::atan2(p.velocity.y, p.velocity.x) * 180 / 3.14159265f;
		// A spread of 20 is the full width of the cone, 10 degrees to each side of -90.
		EXPECT_NEAR(degrees, -90, 10.01f) << "inside the cone";
	}
	// One second is half the 2 s lifetime, so nothing dies and index 0 can be compared before and
	// after.
	const float vy = e.particles()[0].velocity.y;
	seconds(1);
	const engine::Particle &p = e.particles()[0];
	EXPECT_NEAR(p.velocity.y, vy - 10, 0.05f);
	const engine::Color half = e.colorOf(p);
	EXPECT_NEAR(half.r, 0.5f, 0.02f);
	EXPECT_NEAR(half.b, 0.5f, 0.02f);
	EXPECT_NEAR(half.a, 0.5f, 0.02f);
	// Growth is the size multiple reached at the end of life: halfway from 1 to 3 is 2, and 0.2 *
	// 2 = 0.4.
	EXPECT_NEAR(e.sizeOf(p), 0.4f, 0.01f);
}

TEST_F(Particles, HidingClearsTheParticlesAndShowingReplays)
{
	engine::ParticleEmitter &e =
	    emitter(R"({"burstCount": 5, "rate": 10, "lifetime": 5, "playOnBegin": true})");
	step(1);
	// In one frame a rate of 10 earns about 0.17 of a particle, so the count is the burst alone.
	EXPECT_EQ(e.alive, 5);
	object("Fire")->setActive(false);
	EXPECT_EQ(e.alive, 0);
	EXPECT_FALSE(e.emitting);
	e.burst();
	EXPECT_EQ(e.alive, 0) << "a hidden emitter throws nothing";
	object("Fire")->setActive(true);
	EXPECT_EQ(e.alive, 5);
	EXPECT_TRUE(e.emitting);
}

TEST_F(Particles, BadSettingsAreLoadErrors)
{
	const std::pair<const char *, const char *> cases[] = {
	    {R"({"capacity": 0})", "ParticleEmitter.capacity: 0 is out of range"},
	    {R"({"lifetime": 0})", "ParticleEmitter.lifetime: 0 is out of range"},
	    {R"({"rate": -1})", "ParticleEmitter.rate: -1 is out of range"},
	    {R"({"spread": 400})", "ParticleEmitter.spread: 400 is out of range"},
	};
	for(const auto &[settings, message] : cases) {
		LogCapture quiet;
		const std::vector<std::string> errors = loadErrors(
		    std::string(
		        R"({"name": "Bad", "objects": [{"name": "Fire", "components": [{"ParticleEmitter": )") +
		    settings + "}]}]}");
		// Stops the test here unless there is exactly one error, since errors[0] is read next.
		ASSERT_EQ(errors.size(), 1u) << settings;
		EXPECT_NE(errors[0].find(message), std::string::npos) << errors[0];
	}
}

} // namespace
} // namespace enginetest
