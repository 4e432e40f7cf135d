// The critically damped follow the cameras use.
#include "engine/core/math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Runs smoothDamp from `from` towards `to` for `seconds` in steps of `dt`; returns the value reached.
float run(float from, float to, float smoothTime, float dt, float seconds, float &velocity, float &highest)
{
	float x = from;
	highest = x;
	for(int i = 0, n = static_cast<int>(std::lround(seconds / dt)); i < n; ++i) {
		x = engine::smoothDamp(x, to, velocity, smoothTime, dt);
		highest = std::max(highest, x);
	}
	return x;
}

// From rest the value follows the critically damped spring x(t) = to - d (1 + wt) e^-wt with w = 2 / smoothTime,
// whatever the frame rate, and never passes the target.
TEST(SmoothDampTest, FollowsACriticallyDampedSpringAtAnyFrameRate)
{
	const float smoothTime = 0.3f;
	for(float dt : {1 / 30.0f, 1 / 60.0f, 1 / 144.0f}) {
		for(float t : {0.15f, 0.3f, 0.9f}) {
			float v = 0, highest = 0;
			const float x = run(0, 10, smoothTime, dt, t, v, highest);
			const float wt = 2 / smoothTime * t;
			EXPECT_NEAR(x, 10 - 10 * (1 + wt) * std::exp(-wt), 0.5f) << "dt " << dt << " t " << t;
		}
		float v = 0, highest = 0;
		EXPECT_NEAR(run(0, 10, smoothTime, dt, 5, v, highest), 10, 1e-3f);
		EXPECT_LE(highest, 10.0f);
	}
}

TEST(SmoothDampTest, StopsAtTheTargetInsteadOfOvershootingAndCapsTheSpeed)
{
	// Racing towards a near target would pass it; it lands on it with no speed left.
	float v = 500;
	EXPECT_FLOAT_EQ(engine::smoothDamp(0, 1, v, 0.3f, 1 / 60.0f), 1);
	EXPECT_FLOAT_EQ(v, 0);
	// Going down works alike.
	v = 0;
	float x = 5;
	for(int i = 0; i < 600; ++i)
		x = engine::smoothDamp(x, -5, v, 0.2f, 1 / 60.0f);
	EXPECT_NEAR(x, -5, 1e-3f);
	// A speed cap of 2 units per second keeps each step within 2 dt.
	v = 0;
	x = 0;
	for(int i = 0; i < 60; ++i) {
		const float next = engine::smoothDamp(x, 100, v, 0.3f, 1 / 60.0f, 2);
		EXPECT_LE(next - x, 2 / 60.0f + 1e-4f);
		x = next;
	}
	EXPECT_NEAR(x, 2, 0.25f);
}

TEST(SmoothDampTest, NoTimeMeansNoMove)
{
	float v = 3;
	EXPECT_FLOAT_EQ(engine::smoothDamp(4, 10, v, 0.3f, 0), 4);
	EXPECT_FLOAT_EQ(v, 3);
}

} // namespace
