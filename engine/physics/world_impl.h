#pragma once
// The inside of PhysicsWorld, shared by its files: the Box2D world, body and collider records, and events.
// world.cpp holds the service's own operations, world_sync.cpp brings bodies and colliders in line with
// their objects, world_contacts.cpp turns contacts and overlaps into events, world_queries.cpp answers
// overlap, ray and tap queries.

#include "engine/physics/world.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

namespace physics::detail {

// The largest coordinate, size, speed or push handed to Box2D: far beyond any world, small enough that the
// areas, masses and inertias Box2D makes of it stay finite.
inline constexpr float kPhysicsLimit = 1e6f;

// A number as Box2D may take it: NaN is 0, the rest is kept within ±kPhysicsLimit. Box2D asserts on a
// non-finite value, so every number handed to it passes here.
inline float physicsSafe(float v)
{
	return std::isnan(v) ? 0.0f : std::clamp(v, -kPhysicsLimit, kPhysicsLimit);
}
inline Vec2 physicsSafe(Vec2 v)
{
	return {physicsSafe(v.x), physicsSafe(v.y)};
}
inline b2Vec2 toB2(Vec2 v)
{
	const Vec2 s = physicsSafe(v);
	return {s.x, s.y};
}
inline Vec2 fromB2(b2Vec2 v)
{
	return {v.x, v.y};
}
inline float dot(Vec2 a, Vec2 b)
{
	return a.x * b.x + a.y * b.y;
}

template <class F>
struct QueryFn final : b2QueryCallback {
	explicit QueryFn(F f) : fn(std::move(f)) {}
	bool ReportFixture(b2Fixture *fixture) override { return fn(fixture); }
	F fn; // called for each fixture; false stops the query
};

template <class F>
struct RayFn final : b2RayCastCallback {
	explicit RayFn(F f) : fn(std::move(f)) {}
	float ReportFixture(b2Fixture *fixture, const b2Vec2 &point, const b2Vec2 &normal,
	                    float fraction) override
	{
		return fn(fixture, point, normal, fraction);
	}
	F fn; // Box2D's rule: -1 skips the fixture, a fraction clips the ray there
};

enum class EventKind { Enter, Stay, Exit, Bump };

// One side of an overlap or contact, as it was when the event was made.
struct Side {
	ObjectId object;          // the collider's object
	std::string tag;          // its tag
	std::string layer;        // its physics layer name
	int collider = -1;        // the collider record
	std::uint32_t serial = 0; // that record's serial, to tell a reused record apart
};

struct Event {
	EventKind kind = EventKind::Enter; // which hook
	Side a, b;                         // the two sides
	Vec2 normalA;                      // contact normal from b towards a
	Vec2 velocityA;                    // a's velocity minus b's, units per second
};

// A Box2D body: a Rigidbody's, or a collider's own when no Rigidbody is above it.
struct BodyRecord {
	bool used = false;              // the slot holds a body
	Rigidbody *rigidbody = nullptr; // the component, or nullptr for a collider's own body
	GameObject *owner = nullptr;    // whose transform the body follows and moves
	ObjectId ownerParent;           // the owner's parent at the last sync, to notice re-parenting
	b2Body *body = nullptr;         // made at the first sync while live
	Vec2 lastPosition;              // owner world position as last synced or written, units
	float lastRotation = 0;         // owner world rotation as last synced or written, degrees
	bool restore = false;           // the step's velocity was a transform follow: put back savedVelocity
	Vec2 savedVelocity;             // velocity given by code, units per second
	float savedSpin = 0;            // spin given by code, radians per second
	bool writeBack = false;         // the step's motion goes back to the object
	float appliedMass = -1;         // the mass last given to Box2D
	bool massDirty = true;          // fixtures or mass changed since
	std::string reportedType;       // a bad bodyType already logged
	b2Transform pairedAt{b2Vec2_zero, b2Rot(0)}; // the Box2D transform at the last overlap pass
	bool pairedMoved = false;                    // that transform changed in the current overlap pass
};

// A 2D affine map: p -> [a b; c d] p + t.
struct Affine {
	float a = 1, b = 0, c = 0, d = 1; // linear part, row by row
	Vec2 t;                           // translation

	Vec2 apply(Vec2 p) const { return {a * p.x + b * p.y + t.x, c * p.x + d * p.y + t.y}; }
	// How much it stretches lengths at most (for circle radii).
	float stretch() const { return std::max(std::hypot(a, c), std::hypot(b, d)); }
	// This map after `inner`.
	Affine after(const Affine &inner) const
	{
		Affine r;
		r.a = a * inner.a + b * inner.c;
		r.b = a * inner.b + b * inner.d;
		r.c = c * inner.a + d * inner.c;
		r.d = c * inner.b + d * inner.d;
		r.t = apply(inner.t);
		return r;
	}
	bool operator==(const Affine &) const = default;
};

// A collider and the Box2D fixtures made for it.
struct ColliderRecord {
	bool used = false;                 // the slot holds a collider
	Collider *collider = nullptr;      // the component
	std::uint32_t serial = 0;          // unique for the world's life: names the collider in overlap keys
	int body = -1;                     // the body record it is part of, or -1 while off
	bool ownBody = false;              // that body is its own
	std::vector<b2Fixture *> fixtures; // one per convex piece
	std::vector<ShapePiece> built;     // the pieces in the body frame, as last built
	// What `built` was made from, so an unchanged collider is not transformed again each step.
	bool madeKnown = false;           // madeFrom and madeFrame hold the last build's inputs
	bool madeUsable = false;          // the collider called its shape usable
	std::vector<ShapePiece> madeFrom; // its pieces in object space
	bool madeKeyed = false;           // the collider gave madeKey for madeFrom
	ShapeKey madeKey;                 // the numbers madeFrom was made from
	Affine madeFrame;                 // object space to body frame
	int layer = 0;                    // layer bit index
	std::string layerName;            // the object's layer name that `layer` was found for
	bool trigger = false;             // built as an area
	bool oneWay = false;              // built as a one-way platform
	float friction = 0;               // as built
	float bounciness = 0;             // as built
	bool reportedShape = false;       // an unusable shape already logged
};

// Two colliders found overlapping by the overlap pass.
struct FoundPair {
	std::uint64_t key = 0; // lower serial << 32 | higher serial
	int lo = -1, hi = -1;  // collider records of the lower and the higher serial
	bool operator<(const FoundPair &o) const { return key < o.key; }
};

// Which two colliders overlap, with what their objects were at the last step.
struct Overlap {
	std::uint64_t key = 0; // lower serial << 32 | higher serial
	Side a, b;             // a has the lower serial
};

} // namespace physics::detail

struct PhysicsWorld::Impl final : b2ContactFilter, b2ContactListener {
	using Affine = physics::detail::Affine;
	using BodyRecord = physics::detail::BodyRecord;
	using ColliderRecord = physics::detail::ColliderRecord;
	using Event = physics::detail::Event;
	using FoundPair = physics::detail::FoundPair;
	using EventKind = physics::detail::EventKind;
	using Overlap = physics::detail::Overlap;
	using Side = physics::detail::Side;

	Impl(PhysicsWorld &w, Vec2 gravity);

	// A contact that has begun: collider records and what was known at that moment.
	struct Bump {
		int a = -1, b = -1; // collider records (fixture A, fixture B)
		Vec2 normal;        // from A towards B
		Vec2 velocity;      // A's velocity minus B's at the contact point
	};

	PhysicsWorld &owner;                                     // the service this is the inside of
	std::unique_ptr<b2World> world;                          // Box2D's world
	std::vector<BodyRecord> bodies;                          // body records by slot
	std::vector<int> freeBodies;                             // reusable body slots
	std::vector<ColliderRecord> colliders;                   // collider records by slot
	std::vector<int> freeColliders;                          // reusable collider slots
	std::unordered_map<const GameObject *, int> rigidbodyOf; // object -> its Rigidbody's record
	std::uint32_t nextSerial = 1;                            // the next collider serial
	std::vector<Overlap> overlaps;                           // trigger overlaps at the last step, by key
	std::vector<Bump> bumps;                                 // contacts begun during this step
	std::vector<b2Contact *> passThrough;                    // one-way contacts met from the wrong side
	std::set<std::string> reportedMasks;                     // unknown mask names already logged
	std::vector<ShapePiece> scratch;                         // pieces being built
	std::vector<ShapePiece> scratchLocal;                    // pieces in object space
	std::uint64_t syncedTree = 0;    // the scene's tree version at the last structure sync
	std::uint64_t syncedChanges = 0; // the world's change count at the last structure sync
	std::vector<int> onColliders;    // the collider records on a body after the last structure sync
	std::vector<FoundPair> found;    // the overlap pass's pairs, by key
	// `found` holds every overlapping pair of the last pass and no fixture was made, dropped or given another
	// layer since, so only pairs with a body that moved need testing again.
	bool pairsKnown = false;
	// Storage kept from step to step, so a step's lists are made without asking for memory.
	std::vector<Overlap> spareOverlaps;                   // the overlap list being built
	std::vector<Event> enters, stays;                     // the overlap pass's enter and stay events
	std::vector<Event> spareEvents;                       // a step's events
	std::vector<Component *> spareReceivers;              // the components one event goes to
	std::vector<std::pair<int, BodyRecord *>> writeOrder; // bodies whose motion goes back, with their depth
	// A fixture of a body that moved, with its box where the body is now.
	struct MovedFixture {
		b2Fixture *fixture = nullptr; // the fixture
		int record = -1;              // its collider record
		b2AABB box;                   // its box, world units
	};
	std::vector<MovedFixture> movedFixtures; // those of the body being looked at

	// The collider record a fixture was made for (its user data holds the slot + 1).
	static int recordOf(const b2Fixture *f)
	{
		return static_cast<int>(const_cast<b2Fixture *>(f)->GetUserData().pointer) -
		       1; // Box2D has no const form
	}

	// Box2D callbacks (world_contacts.cpp): read records by the ids in user data, append to the buffers,
	// nothing more.
	bool ShouldCollide(b2Fixture *fa, b2Fixture *fb) override;
	void BeginContact(b2Contact *contact) override;
	void EndContact(b2Contact *contact) override { std::erase(passThrough, contact); }
	void PreSolve(b2Contact *contact, const b2Manifold *) override;

	// Syncing bodies and colliders with their objects (world_sync.cpp).
	// Bodies may sleep; whatever changes the world around one without touching it wakes it here: every
	// body other than `except` with a fixture in the box.
	void wakeNear(const b2AABB &box, const b2Body *except);
	// Wakes a body and every body that touches the boxes of its fixtures where they are now.
	void wakeAround(b2Body &body);
	// Removes a collider's fixtures from its body.
	void dropFixtures(ColliderRecord &r);
	// Takes a collider out of the world: no fixtures, no own body.
	void switchOff(ColliderRecord &r);
	// A fresh body record, reusing a free slot.
	int newBody();
	// Destroys a record's Box2D body and frees the slot.
	void freeBody(int i);
	// Makes the Box2D body of a record at its owner's transform.
	void makeB2Body(int index, b2BodyType type);
	// Brings a Rigidbody's Box2D body in line with the component's settings.
	void applySettings(BodyRecord &b);
	// Velocity, impulses and forces given before the body existed.
	void applyPending(BodyRecord &b);
	// The Rigidbody record a collider belongs to, or -1: the nearest on its object or an ancestor.
	int rigidbodyAbove(const GameObject &o) const;
	// Puts a collider on the right body with the right layer and fixtures, or switches it off. `placed`:
	// nothing that decides which body it belongs on has changed since the last sync.
	void syncCollider(int index, bool placed);
	// Puts a collider on the body of the Rigidbody above it, or on a body of its own; false: it is off.
	bool placeOnBody(ColliderRecord &r);
	// Takes up a change of the object's layer.
	void updateLayer(ColliderRecord &r);
	// The collider's pieces in its body's frame, into scratch, from its pieces in object space (`usable`:
	// what the collider said of them) and the map into the body frame; an unusable shape is logged once.
	void shapeInBodyFrame(ColliderRecord &r, bool usable, const Affine &m);
	// Makes the fixtures again from scratch when the shape or the collider's settings changed.
	void rebuildFixtures(int index);
	// Makes, enables and disables the bodies of Rigidbodies.
	void syncBodies();
	// Moves each body to where its object's transform went since the last step (or where code asked).
	void followTransforms(float dt);
	// Writes the step's motion back to the objects, parents first, and puts followed velocities back.
	void writeBack();

	// Contact and overlap events (world_contacts.cpp).
	// A collider record's side of an event as it is now.
	Side sideOf(int index) const;
	// The velocity of a collider's body, units per second.
	Vec2 velocityOf(int colliderIndex) const;
	// Finds every trigger overlap now and turns the difference from the last step into events.
	void findOverlaps(std::vector<Event> &events);
	// Fills `found` with every pair of colliders that overlap now: at least one of them an area and one on a
	// Rigidbody's body, on layers that meet.
	void findPairs();
	// Adds to `found` the pairs that fixture f of collider record i makes with the fixtures on other bodies;
	// `moved`: f's body moved, so every pair counts that either side would find, not only f's own.
	void pairsOf(int i, b2Fixture &f, bool moved);
	// Adds to `found` the pairs that the fixtures of a body that moved make with those on other bodies.
	void pairsOfMoved(b2Body &body);
	// Turns the step's begun contacts into bump events.
	void takeBumps(std::vector<Event> &events);
	// Whether a side's collider is still on (a handler may have turned it off).
	bool stillOn(const Side &s) const;
	// Runs one hook on the live components of an active object.
	void deliver(EventKind kind, ObjectId to, const Contact &contact);
	// Drops an overlap that a handler ended before it was entered.
	void forget(const Event &e);
	// Delivers events to both sides, skipping sides a handler has switched off meanwhile.
	void dispatch(const std::vector<Event> &events);

	// Whether a fixture may be returned by a query under a mask (world_queries.cpp).
	bool queryable(const b2Fixture *f, std::uint32_t mask, bool includeTriggers) const;
};

} // namespace engine
