#pragma once
// Small value types shared by the whole engine.

#include <cmath>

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

} // namespace engine
