#pragma once
// 2D physics for scene objects: rigid bodies, colliders on named layers, trigger areas and queries.
//
// Bodies and colliders are components; the scene's PhysicsWorld (engine/physics/world.h) runs them.
// After each fixed step (0.02 s) the world moves objects to where their bodies went and delivers,
// to every live component of the colliders' own objects:
//   onAreaExit, then onAreaEnter, then onAreaStay (at every step an overlap exists, the first included),
//   for trigger overlaps where at least one side belongs to a Rigidbody; then onBump when two solid
//   colliders begin to touch. Contact::normal points from the other object towards the receiver,
//   Contact::relativeVelocity is the receiver's velocity minus the other's.
// Turning a collider off (disabled, its object inactive or destroyed) ends its overlaps with an
// onAreaExit at the next step. Queries see colliders where the last step left them.

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PhysicsWorld;

// A body that moves its object: pushed by contacts and forces (dynamic), moved by code (kinematic),
// or fixed (static). Colliders on its object and on descendants without a Rigidbody of their own
// belong to it. Moving the object's transform (or a parent) moves the body.
class Rigidbody final : public Component {
public:
	std::string bodyType = "dynamic"; // "dynamic", "kinematic" or "static"
	bool frozen = false;              // no motion at all: not pushed, velocity ignored
	bool freezeRotation = false;      // contacts never turn it
	float gravityScale = 0;           // share of the world's gravity it feels (the game has none by default)
	float mass = 1;                   // mass units; spread over its solid colliders
	float linearDamping = 0;          // velocity lost per second, as a fraction
	float angularDamping = 0.05f;     // spin lost per second, as a fraction

	// Units per second; zero while frozen or static.
	Vec2 velocity() const;
	void setVelocity(Vec2 velocity);
	// A change of momentum, mass units x units per second (dynamic bodies only).
	void addImpulse(Vec2 impulse);
	// A push during the next step, mass units x units per second squared (dynamic bodies only).
	void addForce(Vec2 force);
	// Moves to a world point during the next step, pushing what is in the way (for kinematic bodies).
	void movePosition(Vec2 position);

	void onCreate() override;
	void onDestroy() override;
	void onShown() override;
	void onHidden() override;

	static void describe(Fields<Rigidbody> &fields);

private:
	friend class PhysicsWorld;

	int slot_ = -1;              // the world's record of this body, or -1
	std::optional<Vec2> moveTo_; // a movePosition target for the next step
	Vec2 pendingVelocity_;       // velocity set before the body existed, units per second
	bool velocitySet_ = false;   // pendingVelocity_ is to be applied
	Vec2 pendingImpulse_;        // impulses given before the body existed
	Vec2 pendingForce_;          // forces given before the body existed
};

// One convex piece of a collider's outline in its object's local space, before scale.
struct ShapePiece {
	static constexpr int kMaxPoints = 8;

	bool circle = false;                   // a circle (centre, radius) or a convex polygon (points)
	Vec2 centre;                           // circle centre, local units
	float radius = 0;                      // circle radius, local units
	int count = 0;                         // polygon corners in use
	std::array<Vec2, kMaxPoints> points{}; // polygon corners, local units
	bool operator==(const ShapePiece &) const = default;
};

// The numbers a collider's shape is made from: equal keys make equal pieces, so an unchanged shape can be
// told without making its pieces again.
struct ShapeKey {
	int kind = 0;                  // which kind of shape the values are for
	std::array<float, 5> values{}; // that kind's numbers (offset, size, radius), local units
	bool operator==(const ShapeKey &) const = default;
};

// The shape part of a collider: lives on its object's `layer`; the component's enabled flag
// turns it on and off; the object's scale scales it.
class Collider : public Component {
public:
	Vec2 offset;            // shape centre from the object's origin, local units
	bool isTrigger = false; // an area: reports overlaps, never blocks
	bool oneWay = false;    // a platform: solid only to things coming from above (its local up)
	float friction = 0.4f;  // sliding resistance, 0 = ice
	float bounciness = 0;   // share of speed kept when bouncing off it, 0..1

	// The convex pieces of the shape in object-local space; false when the shape is unusable.
	virtual bool pieces(std::vector<ShapePiece> &out) const = 0;
	// The numbers pieces() makes its pieces from; false when there are more than a key holds.
	virtual bool shapeKey(ShapeKey &) const { return false; }

	void onCreate() override;
	void onDestroy() override;
	void onShown() override;
	void onHidden() override;

protected:
	template <class T>
	static void describeCommon(Fields<T> &fields);

private:
	friend class PhysicsWorld;

	int slot_ = -1; // the world's record of this collider, or -1
};

// A rectangle.
class BoxCollider final : public Collider {
public:
	Vec2 size{1, 1}; // width and height, local units

	bool pieces(std::vector<ShapePiece> &out) const override;
	bool shapeKey(ShapeKey &out) const override;
	static void describe(Fields<BoxCollider> &fields);
};

// A circle.
class CircleCollider final : public Collider {
public:
	float radius = 0.5f; // local units; the larger scale axis scales it

	bool pieces(std::vector<ShapePiece> &out) const override;
	bool shapeKey(ShapeKey &out) const override;
	static void describe(Fields<CircleCollider> &fields);
};

// Any simple polygon, convex or not (split into convex pieces).
class PolygonCollider final : public Collider {
public:
	std::vector<Vec2> points; // corners in order, local units

	bool pieces(std::vector<ShapePiece> &out) const override;
	static void describe(Fields<PolygonCollider> &fields);

private:
	mutable std::vector<Vec2> splitFrom_;   // the points the cached split was made from
	mutable std::vector<ShapePiece> split_; // convex pieces of splitFrom_
	mutable bool splitOk_ = false;          // the split worked
};

// A rectangle with round ends.
class CapsuleCollider final : public Collider {
public:
	Vec2 size{1, 2};                    // overall width and height, local units
	std::string direction = "vertical"; // "vertical" (round top and bottom) or "horizontal"

	bool pieces(std::vector<ShapePiece> &out) const override;
	bool shapeKey(ShapeKey &out) const override;
	static void describe(Fields<CapsuleCollider> &fields);
};

namespace physics {

// A set of layers by name; the default mask is every layer. Names are looked up in the scene's
// layer table when used; unknown names are logged once and match nothing.
class LayerMask {
public:
	LayerMask() = default;
	explicit LayerMask(std::vector<std::string> names) : names_(std::move(names)), all_(false) {}

	bool everything() const { return all_; }
	const std::vector<std::string> &names() const { return names_; }
	bool operator==(const LayerMask &o) const { return all_ == o.all_ && names_ == o.names_; }

private:
	std::vector<std::string> names_; // layer names in the set
	bool all_ = true;                // every layer, whatever the names
};

LayerMask layerMask(std::initializer_list<std::string_view> names);
LayerMask layerMask(const std::vector<std::string> &names);

// Splits a simple polygon (either winding) into convex pieces of at most ShapePiece::kMaxPoints
// corners; false when it is degenerate or crosses itself.
bool splitPolygon(const std::vector<Vec2> &points, std::vector<ShapePiece> &out);

// The first collider a ray meets.
struct RayHit {
	Collider *collider = nullptr; // nullptr: nothing was hit
	Vec2 point;                   // where, world units
	Vec2 normal;                  // surface normal there, unit length
	float distance = 0;           // from the ray's origin, world units
	explicit operator bool() const { return collider != nullptr; }
};

// Every collider on a layer of the mask that overlaps the circle, once each, in scene order.
std::vector<Collider *> overlapCircle(Scene &scene, Vec2 centre, float radius, const LayerMask &mask = {},
                                      bool includeTriggers = false);
// One such collider, or nullptr.
Collider *anyOverlapCircle(Scene &scene, Vec2 centre, float radius, const LayerMask &mask = {},
                           bool includeTriggers = false);
// Every collider that contains the point, once each.
std::vector<Collider *> overlapPoint(Scene &scene, Vec2 point, const LayerMask &mask = {},
                                     bool includeTriggers = false);
// The nearest collider along a ray from origin in direction (any length) up to maxDistance.
RayHit raycast(Scene &scene, Vec2 origin, Vec2 direction, float maxDistance, const LayerMask &mask = {},
               bool includeTriggers = false);

} // namespace physics

template <class T>
void Collider::describeCommon(Fields<T> &fields)
{
	fields.add("offset", static_cast<Vec2 T::*>(&Collider::offset));
	fields.add("isTrigger", static_cast<bool T::*>(&Collider::isTrigger));
	fields.add("oneWay", static_cast<bool T::*>(&Collider::oneWay));
	fields.add("friction", static_cast<float T::*>(&Collider::friction)).atLeast(0);
	fields.add("bounciness", static_cast<float T::*>(&Collider::bounciness)).atLeast(0).atMost(1);
}

namespace detail {
std::string setLayerMask(physics::LayerMask &out, const Value &v, SetContext &ctx);
} // namespace detail

// A layer set in scene data: "Enemy", ["Enemy", "animal"] or "*" (every layer); names are checked
// against physics.json.
template <>
struct FieldTraits<physics::LayerMask> {
	static constexpr FieldType type = FieldType::String;
	static Value get(const physics::LayerMask &m)
	{
		if(m.everything())
			return Value::ofString("*");
		std::vector<Value> names;
		for(const std::string &n : m.names())
			names.push_back(Value::ofString(n));
		return Value::ofList(std::move(names));
	}
	static std::string set(physics::LayerMask &m, const Value &v, SetContext &ctx)
	{
		return detail::setLayerMask(m, v, ctx);
	}
};

} // namespace engine
