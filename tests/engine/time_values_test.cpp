// Time values nobody meant: the engine keeps its speed finite and bounded, and animation sampling and
// particles stay in range for any time they can be handed (NaN, infinities, 1e30).
#include "engine/anim/animator.h"
#include "engine/anim/controller.h"
#include "engine/fx/particle_emitter.h"
#include "probe.h"

#include <cmath>
#include <limits>

namespace enginetest {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
const float kOdd[] = {kNaN, kInf, -kInf, 1e30f, -1e30f, std::numeric_limits<float>::max()};

class TimeValues : public EngineTest {};

TEST_F(TimeValues, TheEngineTakesOnlyFiniteSpeedsWithinItsLimit)
{
	struct Case {
		float scale; // asked for
		bool taken;  // taken as given
		float speed; // the speed then
	};
	// The order matters, as the rows share one engine. The values that are not finite leave the
	// speed at the 2 set by the first row, while finite ones out of range are clamped: -3 to 0 and
	// 5000 to the limit. Clamping also returns false.
	const Case cases[] = {{2, true, 2},
	                      {kNaN, false, 2},
	                      {kInf, false, 2},
	                      {-kInf, false, 2},
	                      {-3, false, 0},
	                      {0, true, 0},
	                      {5000, false, engine::kMaxTimeScale},
	                      {1e30f, false, engine::kMaxTimeScale}};
	load(R"({"name": "Empty"})");
	LogCapture quiet;
	engine().setTimeScale(2);
	for(const Case &c : cases) {
		SCOPED_TRACE(c.scale);
		EXPECT_EQ(engine().setTimeScale(c.scale), c.taken);
		EXPECT_EQ(engine().timeScale(), c.speed);
	}
	engine().frame(kNaN);
	EXPECT_EQ(engine().time().unscaledDt, 0) << "a broken clock counts as no time";
}

TEST(AnimSampling, AnyTimeReadsAKeyOrAFrameThatExists)
{
	engine::AnimTrack track;
	// The values lie between 1 and 3, so a sample outside that range was extrapolated.
	track.keys = {{0, 1}, {0.5f, 3}, {1, 2}};
	engine::AnimClip clip;
	clip.frames = {"a", "b", "c"};
	clip.fps = 3;
	clip.length = 1;
	for(const bool loop : {true, false}) {
		clip.loop = loop;
		for(const float t : kOdd) {
			SCOPED_TRACE(::testing::Message() << t << (loop ? " looping" : " once"));
			const float v = track.sample(t);
			// NaN fails both comparisons, so it is caught here too.
			EXPECT_TRUE(v >= 1 && v <= 3) << v;
			const float at = clip.clipTime(t);
			EXPECT_TRUE(at >= 0 && at <= clip.length) << at;
			EXPECT_LT(clip.frameAt(t), clip.frames.size());
			// clipTime may return the length itself, and 1 second at 3 frames a second would be
			// index 3, one past the last frame.
			EXPECT_LT(clip.frameAt(at), clip.frames.size());
		}
	}
}

TEST_F(TimeValues, AnAnimatorAndAnEmitterStayInRangeAtAnyTimeTheyAreGiven)
{
	addAnim("blink", R"({"states": [{"name": "On", "clip": "on"}], "clips": {"on": {"frames": ["a", "b"],
		"fps": 4, "events": [{"time": 0.25, "call": "poke"}],
		"tracks": [{"property": "offsetX", "keys": [[0, 0], [0.5, 2]]}]}}})");
	// With a rate near the largest float and lifetimes far longer than the run, the capacity of 64
	// is what must hold the particle count down.
	load(R"({"name": "Odd", "objects": [{"name": "Hero", "components": [{"Animator": {"controller": "blink"}},
		{"Sprite": {"sprite": "none"}}, {"Probe": {}}]}, {"name": "Fire", "components": [{"ParticleEmitter":
		{"burstCount": 0, "rate": 3e38, "lifetime": 1e30, "capacity": 64, "playOnBegin": true}}]}]})");
	engine::Animator &animator = *component<engine::Animator>("Hero");
	engine::ParticleEmitter &fire = *component<engine::ParticleEmitter>("Fire");
	// The highest speed gives the longest scaled frames on top of the odd state times.
	engine().setTimeScale(engine::kMaxTimeScale);
	LogCapture quiet;
	for(const float t : kOdd) {
		SCOPED_TRACE(t);
		animator.stateTime = t; // as a scenario or a tool may set it
		step(3);
		// An infinite time would pass the second test alone, so both are needed.
		EXPECT_TRUE(std::isfinite(animator.stateTime) && animator.stateTime >= 0) << animator.stateTime;
		EXPECT_TRUE(std::isfinite(object("Hero")->localPosition.x));
		EXPECT_LE(fire.alive, 64);
		// This loop rules out NaN alone; it sets no limit on how far a particle may travel.
		for(const engine::Particle &p : fire.particles())
			EXPECT_FALSE(std::isnan(p.position.x));
	}
}

} // namespace
} // namespace enginetest
