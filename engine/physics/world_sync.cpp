/*
 * Keeps the Box2D world in step with the scene's objects, and the objects in step with the
 * simulated bodies. Rigidbodies get bodies first; a collider's shapes then become fixtures on the
 * nearest rigidbody at or above it, or on a static body of its own. Before a simulation step,
 * object moves are turned into jumps or temporary velocities; after it, saved velocities are put
 * back and body poses are written to the objects. Records remember what was last applied, so
 * unchanged shapes cost no rebuild, and pairsKnown is cleared when bodies, fixtures or layers
 * change.
 */
#include "engine/physics/world_impl.h"

#include "engine/core/log.h"
#include "engine/scene/object.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine {

using namespace physics::detail;

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;
// A transform move longer than this in one step is a jump (a door, a respawn), not a slide that pushes.
constexpr float kTeleportDistance = 2.0f;

// An object's own transform: scale, then rotate, then move, as GameObject::localToWorld does.
Affine localOf(const GameObject &o)
{
	const float r = o.localRotation * kDegToRad;
	const float cs = r == 0 ? 1.0f : std::cos(r), sn = r == 0 ? 0.0f : std::sin(r);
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
	// Box2D bodies have no scale, so the owner's is baked into the points last: a child at (1, 0)
	// under an owner of world scale (2, 3) ends up at (2, 0). When the object is the owner itself,
	// only this scale applies.
	Affine scale;
	const Vec2 s = owner.worldScale();
	scale.a = s.x;
	scale.d = s.y;
	return scale.after(m);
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
	// b2PolygonShape::Set merges corners closer than this, so they must not count as separate ones
	// here.
	const float weld = 0.5f * b2_linearSlop;
	int distinct = 0;
	for(int i = 0; i < p.count; ++i) {
		bool unique = true;
		for(int j = 0; j < i && unique; ++j)
			unique = (p.points[i] - p.points[j]).length() > weld;
		distinct += unique;
	}
	// Shoelace sum, twice the signed area: a unit square gives 2 or -2 depending on winding, so
	// area 1 after fabs. The two halves of an even bow tie cancel to 0 and it is refused.
	float area = 0;
	for(int i = 0; i < p.count; ++i) {
		const Vec2 u = p.points[i], v = p.points[(i + 1) % p.count];
		area += u.x * v.y - u.y * v.x;
	}
	return distinct >= 3 && std::fabs(area) / 2 > b2_linearSlop * b2_linearSlop;
}

} // namespace

void PhysicsWorld::Impl::wakeNear(const b2AABB &box, const b2Body *except)
{
	auto visit = [&](b2Fixture *f) {
		if(f->GetBody() != except)
			f->GetBody()->SetAwake(true); // a no-op on static bodies
		return true;
	};
	QueryFn<decltype(visit)> query(visit);
	world->QueryAABB(&query, box);
}

// Finds neighbours through the fixtures' broad-phase boxes, so it must run while the fixtures
// exist and the body is enabled: before a removal or switch-off, after a creation or switch-on.
void PhysicsWorld::Impl::wakeAround(b2Body &body)
{
	body.SetAwake(true);
	if(!body.IsEnabled())
		return; // its fixtures are out of the broad phase
	for(b2Fixture *f = body.GetFixtureList(); f; f = f->GetNext())
		for(int i = 0; i < f->GetShape()->GetChildCount(); ++i)
			wakeNear(f->GetAABB(i), &body);
}

void PhysicsWorld::Impl::dropFixtures(ColliderRecord &r)
{
	if(r.body >= 0 && !r.fixtures.empty()) {
		BodyRecord &b = bodies[r.body];
		wakeAround(*b.body); // what rested on these fixtures or against them moves again
		for(b2Fixture *f : r.fixtures)
			b.body->DestroyFixture(f);
		b.massDirty = true;
		pairsKnown = false;
	}
	r.fixtures.clear();
	// With built empty and madeKnown false, the shortcuts in syncCollider cannot mistake the old
	// fixtures for current ones.
	r.built.clear();
	r.madeKnown = false;
}

void PhysicsWorld::Impl::switchOff(ColliderRecord &r)
{
	// Fixtures go first, because destroying the body would free them and leave dangling pointers
	// in the record. A rigidbody's body is only let go, not freed.
	dropFixtures(r);
	if(r.ownBody && r.body >= 0)
		freeBody(r.body);
	r.body = -1;
	r.ownBody = false;
}

// Reuses the last freed slot without shifting the others, since collider records and Box2D user
// data hold indices. The caller must set owner before makeB2Body, which reads it.
int PhysicsWorld::Impl::newBody()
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

void PhysicsWorld::Impl::freeBody(int i)
{
	BodyRecord &b = bodies[i];
	if(b.body) {
		wakeAround(*b.body);
		world->DestroyBody(b.body);
		pairsKnown = false;
	}
	b = BodyRecord{};
	freeBodies.push_back(i);
}

void PhysicsWorld::Impl::makeB2Body(int index, b2BodyType type)
{
	BodyRecord &b = bodies[index];
	const GameObject &o = *b.owner;
	b2BodyDef def;
	def.type = type;
	// Recording the starting pose here keeps followTransforms from taking the creation for a move.
	b.lastPosition = o.worldPosition().xy();
	b.lastRotation = o.worldRotation();
	def.position = toB2(b.lastPosition);
	def.angle = physicsSafe(b.lastRotation * kDegToRad);
	// One higher than the slot, so that slot 0 differs from Box2D's default user data of 0.
	def.userData.pointer = static_cast<std::uintptr_t>(index) + 1;
	b.body = world->CreateBody(&def);
	pairsKnown = false;
	b.ownerParent = o.parent() ? o.parent()->id() : ObjectId{};
}

void PhysicsWorld::Impl::applySettings(BodyRecord &b)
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
	if(const float gravity = physicsSafe(rb.gravityScale); body.GetGravityScale() != gravity) {
		body.SetGravityScale(gravity);
		body.SetAwake(true); // a resting body starts to fall
	}
	body.SetLinearDamping(std::max(0.0f, physicsSafe(rb.linearDamping)));
	body.SetAngularDamping(std::max(0.0f, physicsSafe(rb.angularDamping)));
	if(rb.mass != b.appliedMass)
		b.massDirty = true;
	if(b.massDirty && type == b2_dynamicBody) {
		// Solid fixtures have density 1, so Box2D first computes mass from area; inertia is then
		// scaled by the same factor as mass. Area 4 with rb.mass 2 gives a factor of 0.5. Inertia
		// must be scaled before md.mass is overwritten, and a computed mass of 0 is left alone to
		// avoid dividing by it.
		body.ResetMassData();
		b2MassData md;
		body.GetMassData(&md);
		const float mass = std::max(physicsSafe(rb.mass), 0.0001f);
		if(md.mass > 0) {
			md.I *= mass / md.mass;
			md.mass = mass;
		}
		body.SetMassData(&md);
		body.SetAwake(true);
		b.appliedMass = rb.mass;
	}
	b.massDirty = false;
}

void PhysicsWorld::Impl::applyPending(BodyRecord &b)
{
	Rigidbody &rb = *b.rigidbody;
	b2Body &body = *b.body;
	// Velocity goes first, as setting it after the impulse would wipe the impulse out.
	if(rb.velocitySet_ && body.GetType() != b2_staticBody)
		body.SetLinearVelocity(toB2(rb.pendingVelocity_));
	if(body.GetType() == b2_dynamicBody) {
		if(rb.pendingImpulse_ != Vec2{})
			body.ApplyLinearImpulseToCenter(toB2(rb.pendingImpulse_), true);
		if(rb.pendingForce_ != Vec2{})
			body.ApplyForceToCenter(toB2(rb.pendingForce_), true);
	}
	// Cleared even when the body type kept them from being applied, so nothing old takes effect
	// later.
	rb.velocitySet_ = false;
	rb.pendingVelocity_ = rb.pendingImpulse_ = rb.pendingForce_ = Vec2{};
}

// The search starts at the object itself and the nearest rigidbody wins. One that is not live but
// not destroyed still counts, so placeOnBody switches its colliders off instead of joining them to
// a body further up.
int PhysicsWorld::Impl::rigidbodyAbove(const GameObject &o) const
{
	for(const GameObject *p = &o; p; p = p->parent()) {
		auto it = rigidbodyOf.find(p);
		if(it != rigidbodyOf.end() && !bodies[it->second].rigidbody->destroyed())
			return it->second;
	}
	return -1;
}

// Skips work at three depths: equal shape keys avoid making pieces, equal pieces avoid
// transforming them, and equal body-frame shapes avoid new fixtures in rebuildFixtures. With
// placed true, the caller vouches that the collider's current body is still the right one.
void PhysicsWorld::Impl::syncCollider(int index, bool placed)
{
	ColliderRecord &r = colliders[index];
	if(!(placed && r.body >= 0 && r.collider->live()) && !placeOnBody(r))
		return;
	updateLayer(r);
	const Collider &c = *r.collider;
	const Affine m = toBodyFrame(c.object(), *bodies[r.body].owner);
	const bool sameFrame = r.madeKnown && m == r.madeFrame && r.trigger == c.isTrigger &&
	                       r.oneWay == c.oneWay && r.friction == c.friction && r.bounciness == c.bounciness;
	ShapeKey key;
	const bool keyed = c.shapeKey(key);
	// The same numbers make the same pieces, without making them.
	if(sameFrame && keyed && r.madeKeyed && key == r.madeKey)
		return;
	scratchLocal.clear();
	const bool usable = c.pieces(scratchLocal);
	// The same pieces in the same frame with the same settings make the fixtures it has.
	if(!(sameFrame && usable == r.madeUsable && scratchLocal == r.madeFrom)) {
		shapeInBodyFrame(r, usable, m);
		rebuildFixtures(index);
		// Set after rebuildFixtures, which may go through dropFixtures and reset it.
		r.madeKnown = true;
		r.madeUsable = usable;
		r.madeFrame = m;
		r.madeFrom = scratchLocal;
	}
	r.madeKeyed = keyed;
	r.madeKey = key;
}

bool PhysicsWorld::Impl::placeOnBody(ColliderRecord &r)
{
	Collider &c = *r.collider;
	GameObject &o = c.object();
	const int above = rigidbodyAbove(o);
	// A rigidbody without a Box2D body yet also leaves the collider off; syncBodies has to make
	// that body first.
	if(!c.live() || (above >= 0 && (!bodies[above].rigidbody->live() || !bodies[above].body))) {
		switchOff(r);
		return false;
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
	return true;
}

void PhysicsWorld::Impl::updateLayer(ColliderRecord &r)
{
	const GameObject &o = r.collider->object();
	if(r.layerName == o.layer)
		return;
	const int layer = owner.layerOf(o);
	if(layer != r.layer) {
		// Box2D does not filter existing contacts again by itself, so it must be told. Two names
		// for the same layer need no refilter.
		for(b2Fixture *f : r.fixtures)
			f->Refilter();
		pairsKnown = false;
	}
	r.layer = layer;
	r.layerName = o.layer;
}

void PhysicsWorld::Impl::shapeInBodyFrame(ColliderRecord &r, bool usable, const Affine &m)
{
	const Collider &c = *r.collider;
	const GameObject &o = c.object();
	scratch.clear();
	for(ShapePiece p : scratchLocal) {
		if(p.circle) {
			p.centre = physicsSafe(m.apply(p.centre));
			p.radius = physicsSafe(p.radius * m.stretch());
			if(!(p.radius > 0.0001f))
				continue;
		} else {
			for(int i = 0; i < p.count; ++i)
				p.points[i] = physicsSafe(m.apply(p.points[i]));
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
	// Cleared once a shape is usable, so a lasting failure is logged once and a later new one is
	// logged again.
	r.reportedShape = !usable;
}

void PhysicsWorld::Impl::rebuildFixtures(int index)
{
	ColliderRecord &r = colliders[index];
	const Collider &c = *r.collider;
	// Rebuilt only when something changed: the built pieces are cleared whenever fixtures go.
	if(scratch == r.built && r.trigger == c.isTrigger && r.oneWay == c.oneWay && r.friction == c.friction &&
	   r.bounciness == c.bounciness)
		return;
	dropFixtures(r);
	r.trigger = c.isTrigger;
	r.oneWay = c.oneWay;
	r.friction = c.friction;
	r.bounciness = c.bounciness;
	BodyRecord &b = bodies[r.body];
	for(const ShapePiece &p : scratch) {
		// Both shapes are declared outside the branches because def.shape points at one of them
		// until CreateFixture has cloned it.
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
		def.friction = physicsSafe(r.friction);
		def.restitution = physicsSafe(r.bounciness);
		def.userData.pointer = static_cast<std::uintptr_t>(index) + 1;
		r.fixtures.push_back(b.body->CreateFixture(&def));
	}
	wakeAround(*b.body);
	r.built = scratch;
	b.massDirty = true;
	pairsKnown = false;
}

void PhysicsWorld::Impl::syncBodies()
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
			// The object may have moved while the body was disabled. Taking its pose before
			// enabling puts the fixtures in the right place, and followTransforms then sees no
			// move to push with.
			b.lastPosition = o.worldPosition().xy();
			b.lastRotation = o.worldRotation();
			b.body->SetTransform(toB2(b.lastPosition), physicsSafe(b.lastRotation * kDegToRad));
			b.body->SetEnabled(true);
			wakeAround(*b.body);
			pairsKnown = false;
		} else if(!live && b.body->IsEnabled()) {
			wakeAround(*b.body);
			b.body->SetEnabled(false);
			pairsKnown = false;
		}
	}
}

// Needs dt above 0, since distances are divided by it. The restore and writeBack flags set here
// are read by writeBack after the step.
void PhysicsWorld::Impl::followTransforms(float dt)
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
		Vec3 world;
		float rot;
		o.worldPose(world, rot);
		const Vec2 pos = world.xy();
		// Compared exactly with the pose last recorded, so even a tiny difference counts as a
		// move.
		const bool moved = pos != b.lastPosition || rot != b.lastRotation;
		std::optional<Vec2> target;
		if(b.rigidbody && b.rigidbody->moveTo_) {
			target = b.rigidbody->moveTo_;
			b.rigidbody->moveTo_.reset();
		}
		b2Body &body = *b.body;
		if(!b.rigidbody && moved && body.GetType() == b2_staticBody)
			body.SetType(b2_kinematicBody); // a collider's own body that moves follows its object from now on
		const Vec2 at = fromB2(body.GetPosition());
		const float angle = body.GetAngle();
		auto teleport = [&](Vec2 p, float degrees) {
			wakeAround(body); // what it leaves
			body.SetTransform(toB2(p), physicsSafe(degrees * kDegToRad));
			wakeAround(body); // what it lands on
		};
		switch(body.GetType()) {
		case b2_dynamicBody:
			if(moved)
				teleport(pos, rot);
			if(target) {
				b.savedVelocity = fromB2(body.GetLinearVelocity());
				b.savedSpin = body.GetAngularVelocity();
				b.restore = true;
				// A velocity rather than a jump, so the body can collide on the way: from 1 to 1.5
				// with dt 0.02 needs 25 units per second.
				body.SetLinearVelocity(toB2((*target - fromB2(body.GetPosition())) * (1 / dt)));
			}
			b.writeBack = true;
			break;
		case b2_kinematicBody: {
			b.savedVelocity = fromB2(body.GetLinearVelocity());
			b.savedSpin = body.GetAngularVelocity();
			if(target || moved) {
				const Vec2 goal = target ? *target : pos;
				// Takes the shortest way round: from 350 to 10 degrees, remainder turns -340 into
				// +20.
				float turn = std::remainder(rot * kDegToRad - angle, 2 * kPi);
				if((goal - at).length() > kTeleportDistance) {
					teleport(goal, rot);
				} else {
					body.SetLinearVelocity(toB2((goal - at) * (1 / dt)));
					body.SetAngularVelocity(physicsSafe(turn / dt));
					b.restore = true;
				}
			}
			// A pose set on the object is already there and is not overwritten; a moveTo_ or the
			// body's own velocity is what gets carried back.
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

void PhysicsWorld::Impl::writeBack()
{
	std::vector<std::pair<int, BodyRecord *>> &order = writeOrder;
	order.clear();
	for(BodyRecord &b : bodies) {
		if(!b.used || !b.body)
			continue;
		// Without this, the velocity that carried the body to its target would go on in later
		// steps.
		if(b.restore) {
			b.body->SetLinearVelocity(toB2(b.savedVelocity));
			b.body->SetAngularVelocity(physicsSafe(b.savedSpin));
		}
		if(b.writeBack)
			order.emplace_back(depthOf(*b.owner), &b);
	}
	// Parents first, so a child body's own motion is not carried off by its parent's.
	auto shallower = [](const auto &x, const auto &y) { return x.first < y.first; };
	if(!std::is_sorted(order.begin(), order.end(), shallower)) // most scenes' bodies are all roots
		std::stable_sort(order.begin(), order.end(), shallower);
	for(auto &[depth, b] : order) {
		GameObject &o = *b->owner;
		o.setWorldPosition(fromB2(b->body->GetPosition()));
		if(!b->body->IsFixedRotation()) {
			const float degrees = b->body->GetAngle() * kRadToDeg;
			if(std::fabs(degrees - o.worldRotation()) > 1e-4f)
				o.localRotation = degrees - (o.parent() ? o.parent()->worldRotation() : 0.0f);
		}
		Vec3 world;
		// Read back from the object, not the body: conversions round, and followTransforms would
		// take the smallest difference for a move.
		o.worldPose(world, b->lastRotation);
		b->lastPosition = world.xy();
	}
}

} // namespace engine
