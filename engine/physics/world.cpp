#include "engine/physics/world_impl.h"

#include "engine/core/log.h"
#include "engine/data/content.h"
#include "engine/data/load_error.h"
#include "engine/runtime/engine.h"
#include "engine/scene/object.h"

namespace engine {

using namespace physics::detail;

static_assert(ShapePiece::kMaxPoints == b2_maxPolygonVertices, "a shape piece must fit one Box2D polygon");

namespace {

constexpr int kVelocityIterations = 8; // Box2D solver passes per step
constexpr int kPositionIterations = 3; // Box2D position correction passes per step

} // namespace

} // namespace engine

// Box2D times each step and island solve for its profile, reading the clock several times a step;
// nothing reads b2World::GetProfile here, so the timer it calls (through its shared library's symbol
// table) is this one, which reads no clock.
#if defined(__linux__) || defined(__APPLE__)
b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0)
{}
#else
// Box2D's timer has no members of its own where neither clock it knows exists (the web build)
b2Timer::b2Timer()
{}
#endif
void b2Timer::Reset()
{}
float b2Timer::GetMilliseconds() const
{
	return 0;
}

namespace engine {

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
	im.pairsKnown = false;
	changed();
}

void PhysicsWorld::remove(Rigidbody &rb)
{
	if(rb.slot_ < 0)
		return;
	Impl &im = *impl_;
	const int i = rb.slot_;
	if(scene_.tearingDown()) {
		// The Box2D world goes with the scene, and the components are freed only after every onDestroy:
		// the record stays as it is until then.
		im.pairsKnown = false;
		rb.slot_ = -1;
		return;
	}
	for(ColliderRecord &r : im.colliders)
		if(r.used && r.body == i && !r.ownBody) {
			im.dropFixtures(r);
			r.body = -1;
		}
	im.rigidbodyOf.erase(&rb.object());
	im.freeBody(i);
	im.pairsKnown = false;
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
	im.pairsKnown = false;
	changed();
}

void PhysicsWorld::remove(Collider &c)
{
	if(c.slot_ < 0)
		return;
	Impl &im = *impl_;
	ColliderRecord &r = im.colliders[c.slot_];
	if(scene_.tearingDown()) {
		// As for a Rigidbody: nothing in Box2D is taken apart; queries meanwhile no longer find it.
		r.used = false;
		im.pairsKnown = false;
		c.slot_ = -1;
		return;
	}
	im.switchOff(r);
	im.pairsKnown = false;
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
	Impl &im = *impl_;
	// Which body a collider belongs on, and which bodies are on, change only with the scene's tree (objects
	// made, moved, shown, hidden, destroyed) or a join, leave or switch here.
	const bool placed = im.syncedTree == scene_.treeVersion() && im.syncedChanges == changes_;
	im.syncedTree = scene_.treeVersion();
	im.syncedChanges = changes_;
	if(placed) {
		// A collider that is off stays off until something changes the tree or the world: only those on a
		// body are looked at.
		for(const int i : im.onColliders)
			if(im.colliders[i].used && im.colliders[i].body >= 0)
				im.syncCollider(i, true);
		return;
	}
	im.syncBodies();
	im.onColliders.clear();
	for(std::size_t i = 0; i < im.colliders.size(); ++i) {
		const ColliderRecord &r = im.colliders[i];
		if(r.used && (r.body >= 0 || r.collider->live())) // one that is off and hidden stays off
			im.syncCollider(static_cast<int>(i), false);
		if(r.used && r.body >= 0)
			im.onColliders.push_back(static_cast<int>(i));
	}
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
	std::vector<Event> events = std::move(im.spareEvents); // the last step's storage
	events.clear();
	im.findOverlaps(events);
	im.takeBumps(events);
	im.dispatch(events);
	im.spareEvents = std::move(events);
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

std::size_t PhysicsWorld::overlapCount() const
{
	return impl_->overlaps.size();
}

} // namespace engine
