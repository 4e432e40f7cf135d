#pragma once
// Small value types shared by the whole engine.

#include <cmath>
#include <limits>

namespace engine {

// A 2D vector in world units (or canvas units for UI).
struct Vec2 {
	float x = 0; // right
	float y = 0; // up

	Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
	Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
	Vec2 operator*(float k) const { return {x * k, y * k}; }
	bool operator==(const Vec2 &) const = default;
	float length() const { return std::sqrt(x * x + y * y); }
};

// A position with depth: z orders drawing and keeps the camera in front.
struct Vec3 {
	float x = 0; // right
	float y = 0; // up
	float z = 0; // depth (smaller is nearer the viewer)

	Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
	Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
	bool operator==(const Vec3 &) const = default;
	Vec2 xy() const { return {x, y}; }
};

// A colour with straight alpha, each channel 0..1.
struct Color {
	float r = 1; // red
	float g = 1; // green
	float b = 1; // blue
	float a = 1; // opacity
	bool operator==(const Color &) const = default;
};

// An axis-aligned rectangle: lower-left corner and size.
struct Rect {
	float x = 0; // left edge
	float y = 0; // bottom edge
	float w = 0; // width
	float h = 0; // height
	bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
	Vec2 center() const { return {x + w / 2, y + h / 2}; }
};

// Moves `current` towards `target` like a critically damped spring that settles in about `smoothTime`
// seconds, never overshooting; `velocity` (units per second) is carried from call to call by the caller.
// `maxSpeed` caps the speed; a step `dt` of 0 or less changes nothing.
inline float smoothDamp(float current, float target, float &velocity, float smoothTime, float dt,
                        float maxSpeed = std::numeric_limits<float>::infinity())
{
	if(dt <= 0)
		return current;
	smoothTime = smoothTime < 0.0001f ? 0.0001f : smoothTime;
	const float omega = 2 / smoothTime;
	const float x = omega * dt;
	const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
	const float maxChange = maxSpeed * smoothTime;
	float change = current - target;
	if(change > maxChange)
		change = maxChange;
	else if(change < -maxChange)
		change = -maxChange;
	const float goal = current - change; // the target as far as the speed cap allows
	const float temp = (velocity + omega * change) * dt;
	velocity = (velocity - omega * temp) * decay;
	float output = goal + (change + temp) * decay;
	// Arriving past the real target means the spring would overshoot: stop there instead.
	if((target - current > 0) == (output > target)) {
		output = target;
		velocity = 0;
	}
	return output;
}

} // namespace engine
