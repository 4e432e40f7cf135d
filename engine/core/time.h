#pragma once
// The time snapshot of the current frame (or fixed physics step).

#include <cstdint>

namespace engine {

struct FrameTime {
	float dt = 0;            // scaled seconds this frame (the fixed step inside onPhysicsTick)
	float unscaledDt = 0;    // real seconds this frame, clamped
	float timeScale = 1;     // game speed; 0 stops scaled time
	double gameTime = 0;     // scaled seconds since the active scene started
	double unscaledTime = 0; // real seconds since the run started
	std::uint64_t frame = 0; // frames since the run started
};

// The clocks of one scene, advanced by the engine each frame; routines wait on them.
struct SceneClock {
	double scaled = 0;       // game time of the scene, seconds
	double unscaled = 0;     // real time, seconds
	std::uint64_t frame = 0; // frame number
};

// Seconds of one fixed physics step.
inline constexpr float kFixedStep = 0.02f;
// At most this many fixed steps run in one frame, so a slow frame cannot spiral.
inline constexpr int kMaxFixedSteps = 5;
// Real frame time is clamped to this, in seconds.
inline constexpr float kMaxFrameDt = 0.1f;
// The fastest the game may run, times real speed (a frame then covers at most 100 game seconds).
inline constexpr float kMaxTimeScale = 1000;

} // namespace engine
