#include "engine/physics/world.h"

#include "engine/core/log.h"
#include "engine/data/content.h"
#include "engine/scene/engine.h"
#include "engine/scene/object.h"
#include "engine/ui/ui.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>

namespace engine {

static_assert(ShapePiece::kMaxPoints == b2_maxPolygonVertices, "a shape piece must fit one Box2D polygon");

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;
constexpr int kVelocityIterations = 8; // Box2D solver passes per step
constexpr int kPositionIterations = 3; // Box2D position correction passes per step
// A transform move longer than this in one step is a jump (a door, a respawn), not a slide that pushes.
constexpr float kTeleportDistance = 2.0f;
// A one-way platform stays solid for things that rise against it slower than this, units per second.
constexpr float kOneWayRiseSpeed = 0.05f;

b2Vec2 toB2(Vec2 v)
{
	return {v.x, v.y};
}
Vec2 fromB2(b2Vec2 v)
{
	return {v.x, v.y};
}
float dot(Vec2 a, Vec2 b)
{
	return a.x * b.x + a.y * b.y;
}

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
};

// An object's own transform: scale, then rotate, then move, as GameObject::localToWorld does.
Affine localOf(const GameObject &o)
{
	const float r = o.localRotation * kDegToRad, cs = std::cos(r), sn = std::sin(r);
	Affine m;
	m.a = cs * o.localScale.x;
	m.b = -sn * o.localScale.y;
	m.c = sn * o.localScale.x;
	m.d = cs * o.localScale.y;
	m.t = o.localPosition.xy();
	return m;
}

// Maps an object's local points into the body frame of `owner` (its position and rotation, not its scale).
Affine toBodyFrame(const GameObject &o, const GameObject &owner)
{
	Affine m;
	for(const GameObject *p = &o; p && p != &owner; p = p->parent())
		m = localOf(*p).after(m);
	Affine scale;
	const Vec2 s = owner.worldScale();
	scale.a = s.x;
	scale.d = s.y;
	return scale.after(m);
}

bool isAncestor(const GameObject *maybe, const GameObject *of)
{
	for(const GameObject *p = of ? of->parent() : nullptr; p; p = p->parent())
		if(p == maybe)
			return true;
	return false;
}

int depthOf(const GameObject &o)
{
	int d = 0;
	for(const GameObject *p = o.parent(); p; p = p->parent())
		++d;
	return d;
}

// Whether Box2D can make a polygon of these corners (enough distinct corners, some area).
bool usablePolygon(const ShapePiece &p)
{
	if(p.count < 3)
		return false;
	const float weld = 0.5f * b2_linearSlop;
	int distinct = 0;
	for(int i = 0; i < p.count; ++i) {
		bool unique = true;
		for(int j = 0; j < i && unique; ++j)
			unique = (p.points[i] - p.points[j]).length() > weld;
		distinct += unique;
	}
	float area = 0;
	for(int i = 0; i < p.count; ++i) {
		const Vec2 u = p.points[i], v = p.points[(i + 1) % p.count];
		area += u.x * v.y - u.y * v.x;
	}
	return distinct >= 3 && std::fabs(area) / 2 > b2_linearSlop * b2_linearSlop;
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
	int layer = 0;                     // layer bit index
	std::string layerName;             // the object's layer name that `layer` was found for
	bool trigger = false;              // built as an area
	bool oneWay = false;               // built as a one-way platform
	float friction = 0;                // as built
	float bounciness = 0;              // as built
	bool reportedShape = false;        // an unusable shape already logged
};

// Which two colliders overlap, with what their objects were at the last step.
struct Overlap {
	std::uint64_t key = 0; // lower serial << 32 | higher serial
	Side a, b;             // a has the lower serial
};

} // namespace

struct PhysicsWorld::Impl final : b2ContactFilter, b2ContactListener {
	explicit Impl(PhysicsWorld &w, Vec2 gravity) : owner(w), world(std::make_unique<b2World>(toB2(gravity)))
	{
		world->SetContactFilter(this);
		world->SetContactListener(this);
		world->SetAllowSleeping(false); // moved transforms must always meet what they touch
	}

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

	static int recordOf(const b2Fixture *f)
	{
		return static_cast<int>(const_cast<b2Fixture *>(f)->GetUserData().pointer) -
		       1; // Box2D has no const form
	}

	// Box2D callbacks: read records by the ids in user data, append to the buffers, nothing more.
	bool ShouldCollide(b2Fixture *fa, b2Fixture *fb) override
	{
		if(fa->IsSensor() || fb->IsSensor())
			return false; // areas are found by the overlap pass
		const ColliderRecord &a = colliders[recordOf(fa)], &b = colliders[recordOf(fb)];
		if(!owner.layers_.collides(a.layer, b.layer))
			return false;
		const GameObject *oa = bodies[a.body].owner, *ob = bodies[b.body].owner;
		return !isAncestor(oa, ob) && !isAncestor(ob, oa); // a rider never pushes its horse
	}

	void BeginContact(b2Contact *contact) override
	{
		b2Fixture *fa = contact->GetFixtureA(), *fb = contact->GetFixtureB();
		if(fa->IsSensor() || fb->IsSensor())
			return;
		b2WorldManifold wm;
		contact->GetWorldManifold(&wm);
		b2Body *ba = fa->GetBody(), *bb = fb->GetBody();
		const b2Vec2 at = contact->GetManifold()->pointCount > 0 ? wm.points[0] : ba->GetWorldCenter();
		const Vec2 va = fromB2(ba->GetLinearVelocityFromWorldPoint(at));
		const Vec2 vb = fromB2(bb->GetLinearVelocityFromWorldPoint(at));
		const Vec2 n = fromB2(wm.normal);
		const int ia = recordOf(fa), ib = recordOf(fb);
		auto wrongSide = [&](b2Body *platform, Vec2 towardsOther, Vec2 otherRelative) {
			const Vec2 up = fromB2(platform->GetWorldVector({0, 1}));
			return dot(towardsOther, up) < 0.5f || dot(otherRelative, up) > kOneWayRiseSpeed;
		};
		if((colliders[ia].oneWay && wrongSide(ba, n, vb - va)) ||
		   (colliders[ib].oneWay && wrongSide(bb, n * -1, va - vb))) {
			passThrough.push_back(contact);
			return;
		}
		bumps.push_back({ia, ib, n, va - vb});
	}

	void EndContact(b2Contact *contact) override { std::erase(passThrough, contact); }

	void PreSolve(b2Contact *contact, const b2Manifold *) override
	{
		if(std::find(passThrough.begin(), passThrough.end(), contact) != passThrough.end())
			contact->SetEnabled(false);
	}

	Side sideOf(int index) const
	{
		const ColliderRecord &r = colliders[index];
		const GameObject &o = r.collider->object();
		return {o.id(), o.tag, owner.layers_.names()[static_cast<std::size_t>(r.layer)], index, r.serial};
	}

	Vec2 velocityOf(int colliderIndex) const
	{
		const ColliderRecord &r = colliders[colliderIndex];
		return r.body >= 0 && bodies[r.body].body ? fromB2(bodies[r.body].body->GetLinearVelocity()) : Vec2{};
	}

	void dropFixtures(ColliderRecord &r)
	{
		if(r.body >= 0 && !r.fixtures.empty()) {
			BodyRecord &b = bodies[r.body];
			for(b2Fixture *f : r.fixtures)
				b.body->DestroyFixture(f);
			b.massDirty = true;
		}
		r.fixtures.clear();
		r.built.clear();
	}

	// Takes a collider out of the world: no fixtures, no own body.
	void switchOff(ColliderRecord &r)
	{
		dropFixtures(r);
		if(r.ownBody && r.body >= 0)
			freeBody(r.body);
		r.body = -1;
		r.ownBody = false;
	}

	int newBody()
	{
		int i;
		if(!freeBodies.empty()) {
			i = freeBodies.back();
			freeBodies.pop_back();
		} else {
			i = static_cast<int>(bodies.size());
			bodies.emplace_back();
		}
		bodies[i] = BodyRecord{};
		bodies[i].used = true;
		return i;
	}

	void freeBody(int i)
	{
		BodyRecord &b = bodies[i];
		if(b.body)
			world->DestroyBody(b.body);
		b = BodyRecord{};
		freeBodies.push_back(i);
	}

	void makeB2Body(int index, b2BodyType type)
	{
		BodyRecord &b = bodies[index];
		const GameObject &o = *b.owner;
		b2BodyDef def;
		def.type = type;
		b.lastPosition = o.worldPosition().xy();
		b.lastRotation = o.worldRotation();
		def.position = toB2(b.lastPosition);
		def.angle = b.lastRotation * kDegToRad;
		def.userData.pointer = static_cast<std::uintptr_t>(index) + 1;
		b.body = world->CreateBody(&def);
		b.ownerParent = o.parent() ? o.parent()->id() : ObjectId{};
	}

	// Brings a Rigidbody's Box2D body in line with the component's settings.
	void applySettings(BodyRecord &b)
	{
		Rigidbody &rb = *b.rigidbody;
		b2BodyType type = b2_dynamicBody;
		if(rb.bodyType == "kinematic")
			type = b2_kinematicBody;
		else if(rb.bodyType == "static")
			type = b2_staticBody;
		else if(rb.bodyType != "dynamic" && b.reportedType != rb.bodyType) {
			b.reportedType = rb.bodyType;
			log::error("object \"" + rb.object().path() + "\": Rigidbody bodyType \"" + rb.bodyType +
			           "\" is not \"dynamic\", \"kinematic\" or \"static\"; it acts as dynamic");
		}
		if(rb.frozen)
			type = b2_staticBody;
		b2Body &body = *b.body;
		if(body.GetType() != type) {
			body.SetType(type);
			b.massDirty = true;
		}
		if(body.IsFixedRotation() != rb.freezeRotation)
			body.SetFixedRotation(rb.freezeRotation);
		body.SetGravityScale(rb.gravityScale);
		body.SetLinearDamping(rb.linearDamping);
		body.SetAngularDamping(rb.angularDamping);
		if(rb.mass != b.appliedMass)
			b.massDirty = true;
		if(b.massDirty && type == b2_dynamicBody) {
			body.ResetMassData();
			b2MassData md;
			body.GetMassData(&md);
			const float mass = std::max(rb.mass, 0.0001f);
			if(md.mass > 0) {
				md.I *= mass / md.mass;
				md.mass = mass;
			}
			body.SetMassData(&md);
			b.appliedMass = rb.mass;
		}
		b.massDirty = false;
	}

	// Velocity, impulses and forces given before the body existed.
	void applyPending(BodyRecord &b)
	{
		Rigidbody &rb = *b.rigidbody;
		b2Body &body = *b.body;
		if(rb.velocitySet_ && body.GetType() != b2_staticBody)
			body.SetLinearVelocity(toB2(rb.pendingVelocity_));
		if(body.GetType() == b2_dynamicBody) {
			if(rb.pendingImpulse_ != Vec2{})
				body.ApplyLinearImpulseToCenter(toB2(rb.pendingImpulse_), true);
			if(rb.pendingForce_ != Vec2{})
				body.ApplyForceToCenter(toB2(rb.pendingForce_), true);
		}
		rb.velocitySet_ = false;
		rb.pendingVelocity_ = rb.pendingImpulse_ = rb.pendingForce_ = Vec2{};
	}

	// The Rigidbody record a collider belongs to, or -1: the nearest on its object or an ancestor.
	int rigidbodyAbove(const GameObject &o) const
	{
		for(const GameObject *p = &o; p; p = p->parent()) {
			auto it = rigidbodyOf.find(p);
			if(it != rigidbodyOf.end() && !bodies[it->second].rigidbody->destroyed())
				return it->second;
		}
		return -1;
	}

	void syncCollider(int index)
	{
		ColliderRecord &r = colliders[index];
		Collider &c = *r.collider;
		GameObject &o = c.object();
		const int above = rigidbodyAbove(o);
		if(!c.live() || (above >= 0 && (!bodies[above].rigidbody->live() || !bodies[above].body))) {
			switchOff(r);
			return;
		}
		if(above >= 0 && (r.ownBody || r.body != above)) {
			switchOff(r);
			r.body = above;
		} else if(above < 0 && !r.ownBody) {
			switchOff(r);
			r.body = newBody();
			r.ownBody = true;
			bodies[r.body].owner = &o;
			makeB2Body(r.body, b2_staticBody);
		}
		BodyRecord &b = bodies[r.body];

		if(r.layerName != o.layer) {
			const int layer = owner.layerOf(o);
			if(layer != r.layer)
				for(b2Fixture *f : r.fixtures)
					f->Refilter();
			r.layer = layer;
			r.layerName = o.layer;
		}

		scratchLocal.clear();
		scratch.clear();
		bool usable = c.pieces(scratchLocal);
		const Affine m = toBodyFrame(o, *b.owner);
		for(ShapePiece p : scratchLocal) {
			if(p.circle) {
				p.centre = m.apply(p.centre);
				p.radius *= m.stretch();
				if(!(p.radius > 0.0001f))
					continue;
			} else {
				for(int i = 0; i < p.count; ++i)
					p.points[i] = m.apply(p.points[i]);
				if(!usablePolygon(p))
					continue;
			}
			scratch.push_back(p);
		}
		usable = usable && !scratch.empty();
		if(!usable && !r.reportedShape)
			log::error("object \"" + o.path() + "\": " + c.type().name +
			           " has no usable shape (zero size or scale, or a polygon that crosses itself); it is "
			           "left out");
		r.reportedShape = !usable;

		// Rebuilt only when something changed: the built pieces are cleared whenever fixtures go.
		if(scratch == r.built && r.trigger == c.isTrigger && r.oneWay == c.oneWay &&
		   r.friction == c.friction && r.bounciness == c.bounciness)
			return;
		dropFixtures(r);
		r.trigger = c.isTrigger;
		r.oneWay = c.oneWay;
		r.friction = c.friction;
		r.bounciness = c.bounciness;
		for(const ShapePiece &p : scratch) {
			b2CircleShape circle;
			b2PolygonShape polygon;
			b2FixtureDef def;
			if(p.circle) {
				circle.m_p = toB2(p.centre);
				circle.m_radius = p.radius;
				def.shape = &circle;
			} else {
				b2Vec2 corners[b2_maxPolygonVertices];
				for(int i = 0; i < p.count; ++i)
					corners[i] = toB2(p.points[i]);
				polygon.Set(corners, p.count);
				def.shape = &polygon;
			}
			def.isSensor = r.trigger;
			def.density = r.trigger ? 0.0f : 1.0f; // areas add no mass
			def.friction = r.friction;
			def.restitution = r.bounciness;
			def.userData.pointer = static_cast<std::uintptr_t>(index) + 1;
			r.fixtures.push_back(b.body->CreateFixture(&def));
		}
		r.built = scratch;
		b.massDirty = true;
	}

	void syncBodies()
	{
		for(std::size_t i = 0; i < bodies.size(); ++i) {
			BodyRecord &b = bodies[i];
			if(!b.used || !b.rigidbody)
				continue;
			const bool live = b.rigidbody->live();
			if(!b.body) {
				if(!live)
					continue;
				makeB2Body(static_cast<int>(i), b2_dynamicBody);
				applySettings(b);
				applyPending(b);
			}
			if(live && !b.body->IsEnabled()) {
				const GameObject &o = *b.owner;
				b.lastPosition = o.worldPosition().xy();
				b.lastRotation = o.worldRotation();
				b.body->SetTransform(toB2(b.lastPosition), b.lastRotation * kDegToRad);
				b.body->SetEnabled(true);
			} else if(!live && b.body->IsEnabled()) {
				b.body->SetEnabled(false);
			}
		}
	}

	// Moves each body to where its object's transform went since the last step (or where code asked).
	void followTransforms(float dt)
	{
		for(BodyRecord &b : bodies) {
			b.restore = false;
			b.writeBack = false;
			if(!b.used || !b.body || !b.body->IsEnabled())
				continue;
			if(b.rigidbody)
				applySettings(b);
			const GameObject &o = *b.owner;
			const ObjectId parent = o.parent() ? o.parent()->id() : ObjectId{};
			if(parent != b.ownerParent) {
				b.ownerParent = parent;
				for(b2Fixture *f = b.body->GetFixtureList(); f; f = f->GetNext())
					f->Refilter(); // who counts as its parent has changed
			}
			const Vec2 pos = o.worldPosition().xy();
			const float rot = o.worldRotation();
			const bool moved = pos != b.lastPosition || rot != b.lastRotation;
			std::optional<Vec2> target;
			if(b.rigidbody && b.rigidbody->moveTo_) {
				target = b.rigidbody->moveTo_;
				b.rigidbody->moveTo_.reset();
			}
			b2Body &body = *b.body;
			if(!b.rigidbody && moved && body.GetType() == b2_staticBody)
				body.SetType(
				    b2_kinematicBody); // a collider's own body that moves follows its object from now on
			const Vec2 at = fromB2(body.GetPosition());
			const float angle = body.GetAngle();
			auto teleport = [&](Vec2 p, float degrees) { body.SetTransform(toB2(p), degrees * kDegToRad); };
			switch(body.GetType()) {
			case b2_dynamicBody:
				if(moved)
					teleport(pos, rot);
				if(target) {
					b.savedVelocity = fromB2(body.GetLinearVelocity());
					b.savedSpin = body.GetAngularVelocity();
					b.restore = true;
					body.SetLinearVelocity(toB2((*target - fromB2(body.GetPosition())) * (1 / dt)));
				}
				b.writeBack = true;
				break;
			case b2_kinematicBody: {
				b.savedVelocity = fromB2(body.GetLinearVelocity());
				b.savedSpin = body.GetAngularVelocity();
				if(target || moved) {
					const Vec2 goal = target ? *target : pos;
					float turn = std::remainder(rot * kDegToRad - angle, 2 * kPi);
					if((goal - at).length() > kTeleportDistance) {
						teleport(goal, rot);
					} else {
						body.SetLinearVelocity(toB2((goal - at) * (1 / dt)));
						body.SetAngularVelocity(turn / dt);
						b.restore = true;
					}
				}
				b.writeBack =
				    b.rigidbody && (target || (!moved && (b.savedVelocity != Vec2{} || b.savedSpin != 0)));
				break;
			}
			case b2_staticBody:
				if(moved || target)
					teleport(target ? *target : pos, rot);
				break;
			}
			b.lastPosition = pos;
			b.lastRotation = rot;
		}
	}

	void writeBack()
	{
		std::vector<std::pair<int, BodyRecord *>> order;
		for(BodyRecord &b : bodies) {
			if(!b.used || !b.body)
				continue;
			if(b.restore) {
				b.body->SetLinearVelocity(toB2(b.savedVelocity));
				b.body->SetAngularVelocity(b.savedSpin);
			}
			if(b.writeBack)
				order.emplace_back(depthOf(*b.owner), &b);
		}
		// Parents first, so a child body's own motion is not carried off by its parent's.
		std::stable_sort(order.begin(), order.end(),
		                 [](const auto &x, const auto &y) { return x.first < y.first; });
		for(auto &[depth, b] : order) {
			GameObject &o = *b->owner;
			o.setWorldPosition(fromB2(b->body->GetPosition()));
			if(!b->body->IsFixedRotation()) {
				const float degrees = b->body->GetAngle() * kRadToDeg;
				if(std::fabs(degrees - o.worldRotation()) > 1e-4f)
					o.localRotation = degrees - (o.parent() ? o.parent()->worldRotation() : 0.0f);
			}
			b->lastPosition = o.worldPosition().xy();
			b->lastRotation = o.worldRotation();
		}
	}

	// Finds every trigger overlap now and turns the difference from the last step into events.
	void findOverlaps(std::vector<Event> &events)
	{
		std::vector<std::pair<std::uint64_t, std::pair<int, int>>> found;
		for(std::size_t i = 0; i < colliders.size(); ++i) {
			const ColliderRecord &r = colliders[i];
			if(!r.used || r.ownBody || r.fixtures.empty())
				continue; // pairs are looked for from the side that has a Rigidbody
			for(b2Fixture *f : r.fixtures) {
				const b2Transform &xf = f->GetBody()->GetTransform();
				b2AABB box;
				f->GetShape()->ComputeAABB(&box, xf, 0);
				auto visit = [&](b2Fixture *g) {
					const int j = recordOf(g);
					if(g->GetBody() == f->GetBody())
						return true;
					const ColliderRecord &o = colliders[j];
					if(!r.trigger && !o.trigger)
						return true;
					if(!owner.layers_.collides(r.layer, o.layer))
						return true;
					if(!b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, xf, g->GetBody()->GetTransform()))
						return true;
					const int lo = r.serial < o.serial ? static_cast<int>(i) : j;
					const int hi = lo == j ? static_cast<int>(i) : j;
					found.push_back(
					    {(std::uint64_t(colliders[lo].serial) << 32) | colliders[hi].serial, {lo, hi}});
					return true;
				};
				QueryFn<decltype(visit)> query(visit);
				world->QueryAABB(&query, box);
			}
		}
		std::sort(found.begin(), found.end());
		found.erase(std::unique(found.begin(), found.end(),
		                        [](const auto &x, const auto &y) { return x.first == y.first; }),
		            found.end());

		std::vector<Overlap> now;
		now.reserve(found.size());
		std::vector<Event> enters, stays;
		std::size_t k = 0;
		auto trigger = [&](EventKind kind, const Overlap &ov, std::vector<Event> &out) {
			Event e;
			e.kind = kind;
			e.a = ov.a;
			e.b = ov.b;
			if(kind != EventKind::Exit)
				e.velocityA = velocityOf(ov.a.collider) - velocityOf(ov.b.collider);
			out.push_back(std::move(e));
		};
		for(const auto &[key, pair] : found) {
			while(k < overlaps.size() && overlaps[k].key < key)
				trigger(EventKind::Exit, overlaps[k++], events);
			Overlap ov{key, sideOf(pair.first), sideOf(pair.second)};
			if(k < overlaps.size() && overlaps[k].key == key) {
				++k;
				trigger(EventKind::Stay, ov, stays);
			} else {
				trigger(EventKind::Enter, ov, enters);
				trigger(EventKind::Stay, ov, stays);
			}
			now.push_back(std::move(ov));
		}
		while(k < overlaps.size())
			trigger(EventKind::Exit, overlaps[k++], events);
		overlaps = std::move(now);
		for(Event &e : enters)
			events.push_back(std::move(e));
		for(Event &e : stays)
			events.push_back(std::move(e));
	}

	void takeBumps(std::vector<Event> &events)
	{
		for(const Bump &b : bumps) {
			Event e;
			e.kind = EventKind::Bump;
			e.a = sideOf(b.a);
			e.b = sideOf(b.b);
			e.normalA = b.normal * -1;
			e.velocityA = b.velocity;
			events.push_back(std::move(e));
		}
		bumps.clear();
	}

	// Whether a side's collider is still on (a handler may have turned it off).
	bool stillOn(const Side &s) const
	{
		if(s.collider < 0 || static_cast<std::size_t>(s.collider) >= colliders.size())
			return false;
		const ColliderRecord &r = colliders[s.collider];
		return r.used && r.serial == s.serial && r.collider->live();
	}

	void deliver(EventKind kind, ObjectId to, const Contact &contact)
	{
		GameObject *o = owner.scene_.resolve(to);
		if(!o || !o->activeInHierarchy())
			return;
		std::vector<Component *> receivers;
		for(const auto &c : o->components())
			if(c->live())
				receivers.push_back(c.get());
		for(Component *c : receivers) {
			if(!c->live())
				continue;
			switch(kind) {
			case EventKind::Enter:
				c->onAreaEnter(contact);
				break;
			case EventKind::Stay:
				c->onAreaStay(contact);
				break;
			case EventKind::Exit:
				c->onAreaExit(contact);
				break;
			case EventKind::Bump:
				c->onBump(contact);
				break;
			}
		}
	}

	void forget(const Event &e)
	{
		const std::uint64_t key = (std::uint64_t(e.a.serial) << 32) | e.b.serial;
		auto it = std::lower_bound(overlaps.begin(), overlaps.end(), key,
		                           [](const Overlap &o, std::uint64_t k) { return o.key < k; });
		if(it != overlaps.end() && it->key == key)
			overlaps.erase(it);
	}

	void dispatch(const std::vector<Event> &events)
	{
		for(const Event &e : events) {
			const bool ending = e.kind == EventKind::Exit;
			if(!ending && (!stillOn(e.a) || !stillOn(e.b))) {
				if(e.kind == EventKind::Enter)
					forget(e); // never entered, so no exit later either
				continue;
			}
			deliver(e.kind, e.a.object, Contact{e.b.object, e.b.tag, e.b.layer, e.normalA, e.velocityA});
			if(!ending && (!stillOn(e.a) || !stillOn(e.b)))
				continue;
			deliver(e.kind, e.b.object,
			        Contact{e.a.object, e.a.tag, e.a.layer, e.normalA * -1, e.velocityA * -1});
		}
	}

	// Whether a fixture may be returned by a query under a mask.
	bool queryable(const b2Fixture *f, std::uint32_t mask, bool includeTriggers) const
	{
		const ColliderRecord &r = colliders[recordOf(f)];
		return r.used && r.collider->live() && (includeTriggers || !r.trigger) && ((mask >> r.layer) & 1u);
	}
};

PhysicsWorld::PhysicsWorld(Scene &scene)
    : scene_(scene), layers_(LayerTable::forContent(scene.engine().content().root())),
      impl_(std::make_unique<Impl>(*this, layers_.gravity))
{}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::add(Rigidbody &rb)
{
	if(rb.slot_ >= 0)
		return;
	Impl &im = *impl_;
	if(im.rigidbodyOf.count(&rb.object())) {
		log::error("object \"" + rb.object().path() +
		           "\" has more than one Rigidbody; only the first moves it");
		return;
	}
	const int i = im.newBody();
	im.bodies[i].rigidbody = &rb;
	im.bodies[i].owner = &rb.object();
	im.rigidbodyOf[&rb.object()] = i;
	rb.slot_ = i;
	changed();
}

void PhysicsWorld::remove(Rigidbody &rb)
{
	if(rb.slot_ < 0)
		return;
	Impl &im = *impl_;
	const int i = rb.slot_;
	for(ColliderRecord &r : im.colliders)
		if(r.used && r.body == i && !r.ownBody) {
			im.dropFixtures(r);
			r.body = -1;
		}
	im.rigidbodyOf.erase(&rb.object());
	im.freeBody(i);
	rb.slot_ = -1;
	changed();
}

void PhysicsWorld::add(Collider &c)
{
	if(c.slot_ >= 0)
		return;
	Impl &im = *impl_;
	int i;
	if(!im.freeColliders.empty()) {
		i = im.freeColliders.back();
		im.freeColliders.pop_back();
	} else {
		i = static_cast<int>(im.colliders.size());
		im.colliders.emplace_back();
	}
	im.colliders[i] = ColliderRecord{};
	im.colliders[i].used = true;
	im.colliders[i].collider = &c;
	im.colliders[i].serial = im.nextSerial++;
	c.slot_ = i;
	changed();
}

void PhysicsWorld::remove(Collider &c)
{
	if(c.slot_ < 0)
		return;
	Impl &im = *impl_;
	ColliderRecord &r = im.colliders[c.slot_];
	im.switchOff(r);
	r = ColliderRecord{};
	im.freeColliders.push_back(c.slot_);
	c.slot_ = -1;
	changed();
}

int PhysicsWorld::layerOf(const GameObject &object)
{
	const int i = layers_.find(object.layer);
	if(i >= 0)
		return i;
	log::error("object \"" + object.path() + "\": no physics layer \"" + object.layer + "\" in physics.json" +
	           didYouMean(object.layer, layers_.names()) + "; it counts as \"Default\"");
	return 0;
}

std::uint32_t PhysicsWorld::bitsOf(const physics::LayerMask &mask)
{
	if(mask.everything())
		return ~0u;
	std::uint32_t bits = 0;
	for(const std::string &name : mask.names()) {
		const int i = layers_.find(name);
		if(i >= 0)
			bits |= 1u << i;
		else if(impl_->reportedMasks.insert(name).second)
			log::error("layer mask names \"" + name + "\", which is not in physics.json" +
			           didYouMean(name, layers_.names()));
	}
	return bits;
}

void PhysicsWorld::syncStructure()
{
	structureChanged_ = false;
	impl_->syncBodies();
	for(std::size_t i = 0; i < impl_->colliders.size(); ++i)
		if(impl_->colliders[i].used)
			impl_->syncCollider(static_cast<int>(i));
}

void PhysicsWorld::fixedStep()
{
	Impl &im = *impl_;
	const float dt = kFixedStep;
	syncStructure();
	im.followTransforms(dt);
	im.bumps.clear();
	im.world->Step(dt, kVelocityIterations, kPositionIterations);
	im.writeBack();
	std::vector<Event> events;
	im.findOverlaps(events);
	im.takeBumps(events);
	im.dispatch(events);
}

Vec2 PhysicsWorld::velocity(const Rigidbody &rb) const
{
	if(rb.slot_ < 0 || !impl_->bodies[rb.slot_].body)
		return rb.velocitySet_ ? rb.pendingVelocity_ : Vec2{};
	const b2Body &body = *impl_->bodies[rb.slot_].body;
	return body.GetType() == b2_staticBody ? Vec2{} : fromB2(body.GetLinearVelocity());
}

void PhysicsWorld::setVelocity(Rigidbody &rb, Vec2 v)
{
	if(rb.slot_ < 0 || !impl_->bodies[rb.slot_].body) {
		rb.pendingVelocity_ = v;
		rb.velocitySet_ = true;
		return;
	}
	b2Body &body = *impl_->bodies[rb.slot_].body;
	if(body.GetType() != b2_staticBody)
		body.SetLinearVelocity(toB2(v));
}

void PhysicsWorld::addImpulse(Rigidbody &rb, Vec2 impulse)
{
	if(rb.slot_ < 0 || !impl_->bodies[rb.slot_].body) {
		rb.pendingImpulse_ = rb.pendingImpulse_ + impulse;
		return;
	}
	b2Body &body = *impl_->bodies[rb.slot_].body;
	if(body.GetType() == b2_dynamicBody)
		body.ApplyLinearImpulseToCenter(toB2(impulse), true);
}

void PhysicsWorld::addForce(Rigidbody &rb, Vec2 force)
{
	if(rb.slot_ < 0 || !impl_->bodies[rb.slot_].body) {
		rb.pendingForce_ = rb.pendingForce_ + force;
		return;
	}
	b2Body &body = *impl_->bodies[rb.slot_].body;
	if(body.GetType() == b2_dynamicBody)
		body.ApplyForceToCenter(toB2(force), true);
}

namespace {

void sortBySerial(std::vector<std::pair<std::uint32_t, Collider *>> &hits, std::vector<Collider *> &out)
{
	std::sort(hits.begin(), hits.end(), [](const auto &x, const auto &y) { return x.first < y.first; });
	hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
	for(const auto &h : hits)
		out.push_back(h.second);
}

} // namespace

std::vector<Collider *> PhysicsWorld::overlapCircle(Vec2 centre, float radius, std::uint32_t mask,
                                                    bool includeTriggers, bool firstOnly)
{
	if(structureChanged_)
		syncStructure();
	std::vector<Collider *> out;
	if(!(radius >= 0) || mask == 0)
		return out;
	Impl &im = *impl_;
	b2CircleShape circle;
	circle.m_p = toB2(centre);
	circle.m_radius = radius;
	b2Transform identity;
	identity.SetIdentity();
	std::vector<std::pair<std::uint32_t, Collider *>> hits;
	auto visit = [&](b2Fixture *f) {
		if(!im.queryable(f, mask, includeTriggers))
			return true;
		if(!b2TestOverlap(&circle, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform()))
			return true;
		const ColliderRecord &r = im.colliders[Impl::recordOf(f)];
		hits.emplace_back(r.serial, r.collider);
		return !firstOnly;
	};
	QueryFn<decltype(visit)> query(visit);
	b2AABB box;
	box.lowerBound = toB2(centre - Vec2{radius, radius});
	box.upperBound = toB2(centre + Vec2{radius, radius});
	im.world->QueryAABB(&query, box);
	sortBySerial(hits, out);
	return out;
}

std::vector<Collider *> PhysicsWorld::overlapPoint(Vec2 point, std::uint32_t mask, bool includeTriggers)
{
	if(structureChanged_)
		syncStructure();
	std::vector<Collider *> out;
	Impl &im = *impl_;
	std::vector<std::pair<std::uint32_t, Collider *>> hits;
	auto visit = [&](b2Fixture *f) {
		if(im.queryable(f, mask, includeTriggers) && f->TestPoint(toB2(point))) {
			const ColliderRecord &r = im.colliders[Impl::recordOf(f)];
			hits.emplace_back(r.serial, r.collider);
		}
		return true;
	};
	QueryFn<decltype(visit)> query(visit);
	b2AABB box;
	box.lowerBound = toB2(point - Vec2{0.001f, 0.001f});
	box.upperBound = toB2(point + Vec2{0.001f, 0.001f});
	im.world->QueryAABB(&query, box);
	sortBySerial(hits, out);
	return out;
}

physics::RayHit PhysicsWorld::raycast(Vec2 origin, Vec2 direction, float maxDistance, std::uint32_t mask,
                                      bool includeTriggers)
{
	if(structureChanged_)
		syncStructure();
	physics::RayHit hit;
	const float len = direction.length();
	if(!(len > 0) || !(maxDistance > 0) || mask == 0)
		return hit;
	Impl &im = *impl_;
	const Vec2 end = origin + direction * (maxDistance / len);
	auto visit = [&](b2Fixture *f, const b2Vec2 &point, const b2Vec2 &normal, float fraction) -> float {
		if(!im.queryable(f, mask, includeTriggers))
			return -1;
		hit.collider = im.colliders[Impl::recordOf(f)].collider;
		hit.point = fromB2(point);
		hit.normal = fromB2(normal);
		hit.distance = fraction * maxDistance;
		return fraction;
	};
	RayFn<decltype(visit)> ray(visit);
	im.world->RayCast(&ray, toB2(origin), toB2(end));
	return hit;
}

GameObject *PhysicsWorld::pick(Vec2 screen)
{
	Camera *camera = ui::mainCamera(scene_);
	if(!camera)
		return nullptr;
	const Vec2 at = camera->screenToWorld(screen, scene_.engine().screenSize);
	GameObject *best = nullptr;
	struct Rank {
		int layer = 0;            // sorting layer rank
		int order = 0;            // order within it
		float nearness = 0;       // minus depth
		std::uint32_t serial = 0; // later colliders on top when all else is equal
		auto operator<=>(const Rank &) const = default;
	} bestRank;
	for(Collider *c : overlapPoint(at, ~0u, true)) {
		GameObject &o = c->object();
		bool handles = false;
		for(const auto &comp : o.components())
			handles = handles || (comp->live() && comp->handlesTap());
		if(!handles)
			continue;
		Rank rank;
		if(const Sprite *sprite = o.get<Sprite>()) {
			rank.layer = layers_.sortingRank(sprite->sortingLayer);
			rank.order = sprite->order;
		}
		rank.nearness = -o.worldPosition().z;
		rank.serial = impl_->colliders[c->slot_].serial;
		if(!best || bestRank < rank) {
			best = &o;
			bestRank = rank;
		}
	}
	return best;
}

std::size_t PhysicsWorld::overlapCount() const
{
	return impl_->overlaps.size();
}

} // namespace engine
