/*
 * Turns solid contacts and trigger overlaps into events and runs the matching hooks on both
 * objects. During the Box2D step the callbacks only filter pairs and fill buffers: bumps for begun
 * contacts, and passThrough for one-way contacts that must not push. After the step, findOverlaps
 * looks for area pairs itself, because ShouldCollide refuses sensors, and compares them with the
 * overlaps of the step before. takeBumps then appends the solid contacts, and dispatch delivers
 * the whole list last. Hooks may switch colliders off, so each side carries a record index plus a
 * serial that is checked again before delivery.
 */
#include "engine/physics/world_impl.h"

#include "engine/scene/object.h"

#include <algorithm>

namespace engine {

using namespace physics::detail;

namespace {

// A one-way platform stays solid for things that rise against it slower than this, units per second.
constexpr float kOneWayRiseSpeed = 0.05f;

// Walks up from the parent, so an object is not its own ancestor, and a null `of` gives false.
bool isAncestor(const GameObject *maybe, const GameObject *of)
{
	for(const GameObject *p = of ? of->parent() : nullptr; p; p = p->parent())
		if(p == maybe)
			return true;
	return false;
}

} // namespace

PhysicsWorld::Impl::Impl(PhysicsWorld &w, Vec2 gravity)
    : owner(w), world(std::make_unique<b2World>(toB2(gravity)))
{
	world->SetContactFilter(this);
	world->SetContactListener(this);
	// Resting bodies sleep and are left out of the solve; the sync wakes them when their object moves or the
	// world around them changes (world_sync.cpp).
}

bool PhysicsWorld::Impl::ShouldCollide(b2Fixture *fa, b2Fixture *fb)
{
	if(fa->IsSensor() || fb->IsSensor())
		return false; // areas are found by the overlap pass
	const ColliderRecord &a = colliders[recordOf(fa)], &b = colliders[recordOf(fb)];
	if(!owner.layers_.collides(a.layer, b.layer))
		return false;
	// The owners of the bodies are compared, not the colliders' own objects, so a collider on a
	// child counts as part of the Rigidbody object that carries it.
	const GameObject *oa = bodies[a.body].owner, *ob = bodies[b.body].owner;
	return !isAncestor(oa, ob) && !isAncestor(ob, oa); // a rider never pushes its horse
}

void PhysicsWorld::Impl::BeginContact(b2Contact *contact)
{
	b2Fixture *fa = contact->GetFixtureA(), *fb = contact->GetFixtureB();
	if(fa->IsSensor() || fb->IsSensor())
		return;
	b2WorldManifold wm;
	contact->GetWorldManifold(&wm);
	b2Body *ba = fa->GetBody(), *bb = fb->GetBody();
	// Without manifold points wm.points is not filled in, so body A's centre stands in.
	const b2Vec2 at = contact->GetManifold()->pointCount > 0 ? wm.points[0] : ba->GetWorldCenter();
	const Vec2 va = fromB2(ba->GetLinearVelocityFromWorldPoint(at));
	const Vec2 vb = fromB2(bb->GetLinearVelocityFromWorldPoint(at));
	const Vec2 n = fromB2(wm.normal);
	const int ia = recordOf(fa), ib = recordOf(fb);
	// Both vectors are seen from the platform. With up (0, 1), a body landing from above gives a
	// normal of (0, 1) and a relative speed of -3, so it is stopped. Touching the side gives dot
	// 0, below 0.5, and rising at 2 exceeds kOneWayRiseSpeed; both pass through.
	auto wrongSide = [&](b2Body *platform, Vec2 towardsOther, Vec2 otherRelative) {
		const Vec2 up = fromB2(platform->GetWorldVector({0, 1}));
		return dot(towardsOther, up) < 0.5f || dot(otherRelative, up) > kOneWayRiseSpeed;
	};
	if((colliders[ia].oneWay && wrongSide(ba, n, vb - va)) ||
	   (colliders[ib].oneWay && wrongSide(bb, n * -1, va - vb))) {
		// The choice is made once, when the contact begins, and holds until EndContact removes the
		// pointer. Such a contact makes no bump.
		passThrough.push_back(contact);
		return;
	}
	bumps.push_back({ia, ib, n, va - vb});
}

void PhysicsWorld::Impl::PreSolve(b2Contact *contact, const b2Manifold *)
{
	// Box2D enables a contact again at each update, so it has to be disabled in each step, not
	// just once.
	if(std::find(passThrough.begin(), passThrough.end(), contact) != passThrough.end())
		contact->SetEnabled(false);
}

PhysicsWorld::Impl::Side PhysicsWorld::Impl::sideOf(int index) const
{
	const ColliderRecord &r = colliders[index];
	const GameObject &o = r.collider->object();
	// Tag and layer name are copied, so a later exit can still report them when the object has
	// changed or gone.
	return {o.id(), o.tag, owner.layers_.names()[static_cast<std::size_t>(r.layer)], index, r.serial};
}

Vec2 PhysicsWorld::Impl::velocityOf(int colliderIndex) const
{
	const ColliderRecord &r = colliders[colliderIndex];
	return r.body >= 0 && bodies[r.body].body ? fromB2(bodies[r.body].body->GetLinearVelocity()) : Vec2{};
}

// The broad-phase query yields candidates by box, and b2TestOverlap then decides on the real
// shapes. The visitor returns true even for rejected fixtures, since false would end the query.
void PhysicsWorld::Impl::pairsOf(int i, b2Fixture &f, bool moved)
{
	const ColliderRecord &r = colliders[i];
	const b2Transform &xf = f.GetBody()->GetTransform();
	b2AABB box;
	f.GetShape()->ComputeAABB(&box, xf, 0);
	auto visit = [&](b2Fixture *g) {
		const int j = recordOf(g);
		if(g->GetBody() == f.GetBody())
			return true;
		const ColliderRecord &o = colliders[j];
		if(!r.trigger && !o.trigger)
			return true;
		if(!owner.layers_.collides(r.layer, o.layer))
			return true;
		// Pairs are looked for from the side that has a Rigidbody (both, when both have one).
		const b2Transform &gx = g->GetBody()->GetTransform();
		// With `moved` set, the other side's test is made here too: a resting Rigidbody is not
		// looked at in that pass, so an area moved onto it would otherwise be missed.
		const bool overlap =
		    (!r.ownBody && b2TestOverlap(f.GetShape(), 0, g->GetShape(), 0, xf, gx)) ||
		    (moved && !o.ownBody && b2TestOverlap(g->GetShape(), 0, f.GetShape(), 0, gx, xf));
		if(!overlap)
			return true;
		// Ordering by serial gives a pair one key whichever side finds it: serials 7 and 3 always
		// give 3 << 32 | 7.
		const int lo = r.serial < o.serial ? i : j;
		const int hi = lo == j ? i : j;
		found.push_back({(std::uint64_t(colliders[lo].serial) << 32) | colliders[hi].serial, lo, hi});
		return true;
	};
	QueryFn<decltype(visit)> query(visit);
	world->QueryAABB(&query, box);
}

void PhysicsWorld::Impl::pairsOfMoved(b2Body &body)
{
	// One look-up for all the body's fixtures; each fixture then takes the candidates its own box meets.
	movedFixtures.clear();
	b2AABB all;
	for(b2Fixture *f = body.GetFixtureList(); f; f = f->GetNext()) {
		MovedFixture m{f, recordOf(f), {}};
		f->GetShape()->ComputeAABB(&m.box, body.GetTransform(), 0);
		// b2AABB starts uninitialised, so the first box seeds the union.
		if(movedFixtures.empty())
			all = m.box;
		else
			all.Combine(m.box);
		movedFixtures.push_back(m);
	}
	if(movedFixtures.empty())
		return;
	if(movedFixtures.size() == 1) {
		pairsOf(movedFixtures[0].record, *movedFixtures[0].fixture, true);
		return;
	}
	const b2Transform &xf = body.GetTransform();
	auto visit = [&](b2Fixture *g) {
		if(g->GetBody() == &body)
			return true;
		const int j = recordOf(g);
		const ColliderRecord &o = colliders[j];
		const b2Transform &gx = g->GetBody()->GetTransform();
		for(const MovedFixture &m : movedFixtures) {
			const ColliderRecord &r = colliders[m.record];
			// The joint box also brings in fixtures that lie between or beside the pieces, so each
			// piece's own box is tried before the costlier shape test.
			if((!r.trigger && !o.trigger) || !owner.layers_.collides(r.layer, o.layer) ||
			   !b2TestOverlap(m.box, g->GetAABB(0)))
				continue;
			b2Fixture &f = *m.fixture;
			if(!(!r.ownBody && b2TestOverlap(f.GetShape(), 0, g->GetShape(), 0, xf, gx)) &&
			   !(!o.ownBody && b2TestOverlap(g->GetShape(), 0, f.GetShape(), 0, gx, xf)))
				continue;
			const int lo = r.serial < o.serial ? m.record : j;
			const int hi = lo == j ? m.record : j;
			found.push_back({(std::uint64_t(colliders[lo].serial) << 32) | colliders[hi].serial, lo, hi});
		}
		return true;
	};
	QueryFn<decltype(visit)> query(visit);
	world->QueryAABB(&query, all);
}

void PhysicsWorld::Impl::findPairs()
{
	if(!pairsKnown) {
		found.clear();
		for(std::size_t i = 0; i < colliders.size(); ++i) {
			const ColliderRecord &r = colliders[i];
			if(!r.used || r.ownBody || r.fixtures.empty())
				continue; // pairs are looked for from the side that has a Rigidbody
			for(b2Fixture *f : r.fixtures)
				pairsOf(static_cast<int>(i), *f, false);
		}
		// Records the transforms this full pass was made with, which later passes compare against.
		for(BodyRecord &b : bodies)
			if(b.used && b.body)
				b.pairedAt = b.body->GetTransform();
		pairsKnown = true;
	} else {
		// Nothing was made, dropped or given another layer since the last pass: a pair of two bodies that
		// stayed where they were is as it was, and only the fixtures of the bodies that moved are looked
		// at again.
		auto same = [](const b2Transform &x, const b2Transform &y) {
			return x.p.x == y.p.x && x.p.y == y.p.y && x.q.s == y.q.s && x.q.c == y.q.c;
		};
		bool anyMoved = false;
		for(BodyRecord &b : bodies) {
			b.pairedMoved = false;
			if(!b.used || !b.body)
				continue;
			const b2Transform &xf = b.body->GetTransform();
			if(!same(xf, b.pairedAt)) {
				b.pairedMoved = true;
				b.pairedAt = xf;
				anyMoved = true;
			}
		}
		// `found` is still sorted and free of duplicates from the last pass.
		if(!anyMoved)
			return;
		// All pairs of moved bodies go first, then those still overlapping are found again. A
		// moved body that is disabled thus loses its pairs and gains none.
		std::erase_if(found, [&](const FoundPair &p) {
			return bodies[colliders[p.lo].body].pairedMoved || bodies[colliders[p.hi].body].pairedMoved;
		});
		for(BodyRecord &b : bodies)
			if(b.pairedMoved && b.body->IsEnabled())
				pairsOfMoved(*b.body);
	}
	// Several pieces of one collider, or two moved bodies, can report the same pair. Sorting
	// brings equal keys together for unique, and findOverlaps needs the order for its merge.
	std::sort(found.begin(), found.end());
	found.erase(std::unique(found.begin(), found.end(),
	                        [](const FoundPair &x, const FoundPair &y) { return x.key == y.key; }),
	            found.end());
}

// Merges two lists sorted by key. If the last step had keys 10 and 20 and this one has 20 and 30,
// then 10 exits, 20 stays, and 30 both enters and stays. Exits are sent first, then enters, then
// stays.
void PhysicsWorld::Impl::findOverlaps(std::vector<Event> &events)
{
	findPairs();
	// Built in the storage of the lists of the step before.
	std::vector<Overlap> &now = spareOverlaps;
	now.clear();
	enters.clear();
	stays.clear();
	std::size_t k = 0;
	auto trigger = [&](EventKind kind, const Overlap &ov, std::vector<Event> &out) {
		Event e;
		e.kind = kind;
		e.a = ov.a;
		e.b = ov.b;
		// An exit uses the sides stored earlier, whose record slots may since have been freed or
		// reused, so no velocity is read through them.
		if(kind != EventKind::Exit)
			e.velocityA = velocityOf(ov.a.collider) - velocityOf(ov.b.collider);
		out.push_back(std::move(e));
	};
	for(const FoundPair &pair : found) {
		const std::uint64_t key = pair.key;
		while(k < overlaps.size() && overlaps[k].key < key)
			trigger(EventKind::Exit, overlaps[k++], events);
		Overlap ov{key, sideOf(pair.lo), sideOf(pair.hi)};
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
	// The new list must be in place before dispatch, because forget() removes entries from it.
	overlaps.swap(now);
	for(Event &e : enters)
		events.push_back(std::move(e));
	for(Event &e : stays)
		events.push_back(std::move(e));
}

void PhysicsWorld::Impl::takeBumps(std::vector<Event> &events)
{
	for(const Bump &b : bumps) {
		Event e;
		e.kind = EventKind::Bump;
		e.a = sideOf(b.a);
		e.b = sideOf(b.b);
		// A bump's normal points from A to B while an event's points from b to a. For a ball
		// landing on platform A, (0, 1) becomes (0, -1) here, and dispatch flips it back for the
		// ball.
		e.normalA = b.normal * -1;
		e.velocityA = b.velocity;
		events.push_back(std::move(e));
	}
	bumps.clear();
}

bool PhysicsWorld::Impl::stillOn(const Side &s) const
{
	if(s.collider < 0 || static_cast<std::size_t>(s.collider) >= colliders.size())
		return false;
	const ColliderRecord &r = colliders[s.collider];
	// `used` is tested first because a freed record has a null collider. A reused slot has a new
	// serial, so an old event does not match it.
	return r.used && r.serial == s.serial && r.collider->live();
}

void PhysicsWorld::Impl::deliver(EventKind kind, ObjectId to, const Contact &contact)
{
	GameObject *o = owner.scene_.resolve(to);
	if(!o || !o->activeInHierarchy())
		return;
	// The components as they are before the first hook runs (a hook may add some); the list's storage is kept
	// for the next delivery.
	std::vector<Component *> receivers = std::move(spareReceivers);
	receivers.clear();
	for(const auto &c : o->components())
		if(c->live())
			receivers.push_back(c.get());
	for(Component *c : receivers) {
		// A hook that ran earlier in this loop may have switched this component off.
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
	spareReceivers = std::move(receivers);
}

void PhysicsWorld::Impl::forget(const Event &e)
{
	// Side a of an overlap event has the lower serial, so this rebuilds the key the list is sorted
	// by.
	const std::uint64_t key = (std::uint64_t(e.a.serial) << 32) | e.b.serial;
	auto it = std::lower_bound(overlaps.begin(), overlaps.end(), key,
	                           [](const Overlap &o, std::uint64_t k) { return o.key < k; });
	if(it != overlaps.end() && it->key == key)
		overlaps.erase(it);
}

void PhysicsWorld::Impl::dispatch(const std::vector<Event> &events)
{
	for(const Event &e : events) {
		const bool ending = e.kind == EventKind::Exit;
		// Exits skip this test, so the remaining side still hears of an overlap that ended because
		// the other collider was switched off.
		if(!ending && (!stillOn(e.a) || !stillOn(e.b))) {
			if(e.kind == EventKind::Enter)
				forget(e); // never entered, so no exit later either
			continue;
		}
		deliver(e.kind, e.a.object, Contact{e.b.object, e.b.tag, e.b.layer, e.normalA, e.velocityA});
		// The hooks of side a may just have switched off either collider, in which case side b is
		// not told.
		if(!ending && (!stillOn(e.a) || !stillOn(e.b)))
			continue;
		deliver(e.kind, e.b.object,
		        Contact{e.a.object, e.a.tag, e.a.layer, e.normalA * -1, e.velocityA * -1});
	}
}

} // namespace engine
