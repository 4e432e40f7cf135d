/*
 * Finds which colliders lie in a circle, under a point, along a ray or under a screen position.
 * The world queries first run syncStructure if the structure has changed, then let Box2D propose
 * fixtures and pass each one through a shared filter. Overlap hits are gathered with their serials
 * and sorted, so a full result does not depend on how Box2D walks its tree. The screen pick builds
 * on the point query and ranks what it finds by drawing order.
 */
#include "engine/physics/world_impl.h"

#include "engine/data/content.h"
#include "engine/runtime/engine.h"
#include "engine/scene/object.h"
#include "engine/ui/ui.h"

#include <algorithm>

namespace engine {

using namespace physics::detail;

// Trigger flag and layer come from the record as last synced, not from the collider. Bit n of the
// mask admits layer n: mask 5 (binary 101) lets layer 2 through, since 5 >> 2 is 1, and stops
// layer 1, since 5 >> 1 is 2.
bool PhysicsWorld::Impl::queryable(const b2Fixture *f, std::uint32_t mask, bool includeTriggers) const
{
	const ColliderRecord &r = colliders[recordOf(f)];
	return r.used && r.collider->live() && (includeTriggers || !r.trigger) && ((mask >> r.layer) & 1u);
}

namespace {

void sortBySerial(std::vector<std::pair<std::uint32_t, Collider *>> &hits, std::vector<Collider *> &out)
{
	std::sort(hits.begin(), hits.end(), [](const auto &x, const auto &y) { return x.first < y.first; });
	// A collider with several fixtures can be hit once for each, and sorting puts its equal pairs
	// side by side: serials 7, 3, 7 become 3, 7.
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
	// Written as a negation so that a NaN radius is refused too; a radius of 0 is still a valid
	// query.
	if(!(radius >= 0) || mask == 0)
		return out;
	Impl &im = *impl_;
	b2CircleShape circle;
	circle.m_p = toB2(centre);
	circle.m_radius = physicsSafe(radius);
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
		// Returning false ends the Box2D query, so with firstOnly the one hit is whichever match
		// the tree reaches first, not the lowest serial.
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
	// The direction need not have unit length: from (0, 0), direction (3, 4) with maxDistance 10
	// ends at (6, 8), and a hit at fraction 0.25 is 2.5 away.
	const Vec2 end = origin + direction * (maxDistance / len);
	// Box2D reports fixtures in no fixed order. Returning -1 ignores one; returning its fraction
	// cuts the ray there, so the last hit written is the closest.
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
	const b2Vec2 from = toB2(origin), to = toB2(end);
	if(from == to)
		return hit; // the whole ray lies beyond the physics limit, where nothing is
	im.world->RayCast(&ray, from, to);
	return hit;
}

GameObject *PhysicsWorld::pick(Vec2 screen)
{
	Camera *camera = ui::mainCamera(scene_);
	if(!camera)
		return nullptr;
	const Vec2 at = camera->screenToWorld(screen, scene_.engine().screenSize);
	const Content &content = scene_.engine().content();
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
		// An object without a live tap handler is passed over, so it does not block one beneath
		// it.
		if(!handles)
			continue;
		Rank rank;
		if(const Sprite *sprite = o.get<Sprite>()) {
			rank.layer = content.sortingRank(sprite->sortingLayer);
			rank.order = sprite->order;
		}
		rank.nearness = -o.worldPosition().z;
		rank.serial = impl_->colliders[c->slot_].serial;
		// Ranks compare field by field in declared order, so layer 1 order 0 beats layer 0 order
		// 9.
		if(!best || bestRank < rank) {
			best = &o;
			bestRank = rank;
		}
	}
	return best;
}

} // namespace engine
