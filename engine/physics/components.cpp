/*
 * Connects the physics components to the scene's PhysicsWorld and turns collider shapes into
 * convex pieces. Bodies and colliders join the world on creation and leave it on destruction;
 * showing or hiding them only tells it that something changed. pieces() gives a shape in local
 * space, and polygons go through physics::splitPolygon(), which fans convex outlines and clips
 * ears off the others. The query functions turn a layer mask into bits and pass the question to
 * the world, while setLayerMask() reads and checks masks from scene data.
 */
#include "engine/core/log.h"
#include "engine/data/content.h"
#include "engine/physics/physics.h"
#include "engine/physics/world.h"
#include "engine/scene/object.h"

#include <algorithm>
#include <cmath>

namespace engine {

// ---- Rigidbody ----

void Rigidbody::describe(Fields<Rigidbody> &fields)
{
	fields.add("bodyType", &Rigidbody::bodyType);
	fields.add("frozen", &Rigidbody::frozen);
	fields.add("freezeRotation", &Rigidbody::freezeRotation);
	fields.add("gravityScale", &Rigidbody::gravityScale);
	fields.add("mass", &Rigidbody::mass).atLeast(0.0001);
	fields.add("linearDamping", &Rigidbody::linearDamping).atLeast(0);
	fields.add("angularDamping", &Rigidbody::angularDamping).atLeast(0);
}

void Rigidbody::onCreate()
{
	scene().service<PhysicsWorld>().add(*this);
}

void Rigidbody::onDestroy()
{
	// This lookup may find no world, and then there is nothing to leave; onCreate() uses service()
	// because it needs one to join.
	if(PhysicsWorld *w = scene().findService<PhysicsWorld>())
		w->remove(*this);
}

void Rigidbody::onShown()
{
	if(PhysicsWorld *w = scene().findService<PhysicsWorld>())
		w->changed();
}

void Rigidbody::onHidden()
{
	onShown();
}

Vec2 Rigidbody::velocity() const
{
	const PhysicsWorld *w = scene().findService<PhysicsWorld>();
	return w ? w->velocity(*this) : Vec2{};
}

void Rigidbody::setVelocity(Vec2 v)
{
	scene().service<PhysicsWorld>().setVelocity(*this, v);
}
void Rigidbody::addImpulse(Vec2 impulse)
{
	scene().service<PhysicsWorld>().addImpulse(*this, impulse);
}
void Rigidbody::addForce(Vec2 force)
{
	scene().service<PhysicsWorld>().addForce(*this, force);
}
void Rigidbody::movePosition(Vec2 position)
{
	// Only stores the target, so a second call before the world takes it replaces the first.
	moveTo_ = position;
}

// ---- Colliders ----

void Collider::onCreate()
{
	scene().service<PhysicsWorld>().add(*this);
}

void Collider::onDestroy()
{
	if(PhysicsWorld *w = scene().findService<PhysicsWorld>())
		w->remove(*this);
}

void Collider::onShown()
{
	if(PhysicsWorld *w = scene().findService<PhysicsWorld>())
		w->changed();
}

void Collider::onHidden()
{
	onShown();
}

namespace {

ShapePiece polygonPiece(std::initializer_list<Vec2> corners)
{
	ShapePiece p;
	// The count is not checked against ShapePiece::kMaxPoints, so callers must pass at most 8
	// corners; those here pass 3 or 4.
	for(Vec2 c : corners)
		p.points[p.count++] = c;
	return p;
}

ShapePiece circlePiece(Vec2 centre, float radius)
{
	ShapePiece p;
	p.circle = true;
	p.centre = centre;
	p.radius = radius;
	return p;
}

ShapePiece boxPiece(Vec2 centre, Vec2 half)
{
	// Corners run counter-clockwise from the lower left, the same winding splitPolygon() gives its
	// pieces.
	return polygonPiece({centre + Vec2{-half.x, -half.y}, centre + Vec2{half.x, -half.y},
	                     centre + Vec2{half.x, half.y}, centre + Vec2{-half.x, half.y}});
}

} // namespace

void BoxCollider::describe(Fields<BoxCollider> &fields)
{
	describeCommon(fields);
	fields.add("size", &BoxCollider::size);
}

bool BoxCollider::pieces(std::vector<ShapePiece> &out) const
{
	// The negated test also refuses NaN sizes, since comparisons with NaN are false.
	if(!(size.x > 0 && size.y > 0))
		return false;
	out.push_back(boxPiece(offset, size * 0.5f));
	return true;
}

bool BoxCollider::shapeKey(ShapeKey &out) const
{
	// The first number keeps shape kinds apart (1 box, 2 circle, 3 and 4 the capsule directions),
	// so a box and a capsule of the same size get different keys.
	out = {1, {offset.x, offset.y, size.x, size.y, 0}};
	return true;
}

void CircleCollider::describe(Fields<CircleCollider> &fields)
{
	describeCommon(fields);
	fields.add("radius", &CircleCollider::radius).atLeast(0);
}

bool CircleCollider::pieces(std::vector<ShapePiece> &out) const
{
	if(!(radius > 0))
		return false;
	out.push_back(circlePiece(offset, radius));
	return true;
}

bool CircleCollider::shapeKey(ShapeKey &out) const
{
	out = {2, {offset.x, offset.y, radius, 0, 0}};
	return true;
}

void PolygonCollider::describe(Fields<PolygonCollider> &fields)
{
	describeCommon(fields);
	fields.add("points", &PolygonCollider::points);
}

bool PolygonCollider::pieces(std::vector<ShapePiece> &out) const
{
	// The split is kept until the points change. The offset is not part of it, so changing the
	// offset needs no new split.
	if(points != splitFrom_ || (split_.empty() && !splitOk_)) {
		splitFrom_ = points;
		split_.clear();
		splitOk_ = physics::splitPolygon(points, split_);
	}
	if(!splitOk_)
		return false;
	// Each piece is copied by value, so adding the offset leaves the cached split as it was.
	for(ShapePiece p : split_) {
		for(int i = 0; i < p.count; ++i)
			p.points[i] = p.points[i] + offset;
		out.push_back(p);
	}
	return true;
}

void CapsuleCollider::describe(Fields<CapsuleCollider> &fields)
{
	describeCommon(fields);
	fields.add("size", &CapsuleCollider::size);
	fields.add("direction", &CapsuleCollider::direction);
}

bool CapsuleCollider::pieces(std::vector<ShapePiece> &out) const
{
	if(!(size.x > 0 && size.y > 0))
		return false;
	// Anything but "horizontal" counts as vertical. shapeKey() must use the same test, or equal
	// keys could stand for different pieces.
	const bool vertical = direction != "horizontal";
	const float across = vertical ? size.x : size.y, along = vertical ? size.y : size.x;
	// An upright 1 x 2 capsule gets r = 0.5 and straight = 1: a 1 x 1 box with circles centred 0.5
	// above and below. At 2 x 2 nothing straight remains and a single circle of radius 1 does.
	const float r = across / 2, straight = std::max(along - across, 0.0f);
	const Vec2 axis = vertical ? Vec2{0, 1} : Vec2{1, 0};
	if(straight <= 0) {
		out.push_back(circlePiece(offset, r));
		return true;
	}
	out.push_back(boxPiece(offset, vertical ? Vec2{r, straight / 2} : Vec2{straight / 2, r}));
	out.push_back(circlePiece(offset + axis * (straight / 2), r));
	out.push_back(circlePiece(offset - axis * (straight / 2), r));
	return true;
}

bool CapsuleCollider::shapeKey(ShapeKey &out) const
{
	out = {direction != "horizontal" ? 3 : 4, {offset.x, offset.y, size.x, size.y, 0}};
	return true;
}

namespace physics {

LayerMask layerMask(std::initializer_list<std::string_view> names)
{
	std::vector<std::string> list;
	for(std::string_view n : names)
		list.emplace_back(n);
	return LayerMask(std::move(list));
}

LayerMask layerMask(const std::vector<std::string> &names)
{
	return LayerMask(names);
}

namespace {

float cross(Vec2 a, Vec2 b)
{
	return a.x * b.y - a.y * b.x;
}

float signedArea(const std::vector<Vec2> &p)
{
	// Shoelace sum, positive for counter-clockwise corners: the unit square (0,0), (1,0), (1,1),
	// (0,1) adds up to 2, so its area is 1.
	float a = 0;
	for(std::size_t i = 0; i < p.size(); ++i)
		a += cross(p[i], p[(i + 1) % p.size()]);
	return a / 2;
}

// Whether segments ab and cd cross at a point inside both.
bool segmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d)
{
	// Opposite signs mean that the ends of one segment lie on either side of the other's line. A
	// zero is a mere touch and does not count, so neighbouring edges may share a corner.
	const float d1 = cross(b - a, c - a), d2 = cross(b - a, d - a);
	const float d3 = cross(d - c, a - c), d4 = cross(d - c, b - c);
	return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// Needs a counter-clockwise triangle. Points on an edge count as inside, so a corner touching the
// triangle also blocks the cut.
bool insideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c)
{
	return cross(b - a, p - a) >= 0 && cross(c - b, p - b) >= 0 && cross(a - c, p - c) >= 0;
}

} // namespace

// Works on a cleaned copy of the corners and appends to out without clearing it. On false, out may
// already hold some clipped triangles, so callers must check the result before using them, as
// PolygonCollider::pieces() does.
bool splitPolygon(const std::vector<Vec2> &input, std::vector<ShapePiece> &out)
{
	constexpr float kWeld = 1e-5f;
	std::vector<Vec2> p;
	// Corners that nearly coincide with the one before are dropped, as an edge without length has
	// no direction for the cross products below. The closing trim turns a, b, c, a into a, b, c.
	for(Vec2 v : input)
		if(p.empty() || (v - p.back()).length() > kWeld)
			p.push_back(v);
	while(p.size() > 1 && (p.front() - p.back()).length() <= kWeld)
		p.pop_back();
	const std::size_t n = p.size();
	if(n < 3 || std::fabs(signedArea(p)) < 1e-8f)
		return false;
	for(std::size_t i = 0; i < n; ++i)
		for(std::size_t j = i + 1; j < n; ++j)
			if(segmentsCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n]))
				return false;
	// The turn and triangle tests below take counter-clockwise order, where a left turn is
	// positive.
	if(signedArea(p) < 0)
		std::reverse(p.begin(), p.end());

	bool convex = true;
	// Straight corners pass too, so a square with an extra point midway along a side still counts
	// as convex.
	for(std::size_t i = 0; i < n && convex; ++i)
		convex = cross(p[(i + 1) % n] - p[i], p[(i + 2) % n] - p[(i + 1) % n]) >= 0;
	if(convex) {
		// Fans from the first corner, each piece as large as a piece may be.
		for(std::size_t start = 1; start + 1 < n; start += ShapePiece::kMaxPoints - 2) {
			// The start moves on by 6, so neighbouring pieces share a corner and leave no gap: 10
			// corners give p0 to p7, then p0, p7, p8, p9.
			ShapePiece piece;
			piece.points[piece.count++] = p[0];
			for(std::size_t i = start; i < n && piece.count < ShapePiece::kMaxPoints; ++i)
				piece.points[piece.count++] = p[i];
			out.push_back(piece);
		}
		return true;
	}

	// Ear clipping: cut off corners that are convex and hold no other corner.
	std::vector<Vec2> ring = p;
	while(ring.size() > 3) {
		const std::size_t m = ring.size();
		bool cut = false;
		for(std::size_t i = 0; i < m && !cut; ++i) {
			const Vec2 a = ring[(i + m - 1) % m], b = ring[i], c = ring[(i + 1) % m];
			// A corner that turns right or runs straight cannot be an ear.
			if(cross(b - a, c - b) <= 0)
				continue;
			bool empty = true;
			for(std::size_t k = 0; k < m && empty; ++k)
				if(k != i && k != (i + 1) % m && k != (i + m - 1) % m)
					empty = !insideTriangle(ring[k], a, b, c);
			if(!empty)
				continue;
			out.push_back(polygonPiece({a, b, c}));
			// The ring is now shorter than m, so the scan must stop here and start again with the
			// new size.
			ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
			cut = true;
		}
		// Without an ear the ring would stay the same and the loop would never end.
		if(!cut)
			return false;
	}
	if(std::fabs(signedArea(ring)) > 1e-8f)
		out.push_back(polygonPiece({ring[0], ring[1], ring[2]}));
	return true;
}

// Convenience forms over the scene's world.

std::vector<Collider *> overlapCircle(Scene &scene, Vec2 centre, float radius, const LayerMask &mask,
                                      bool includeTriggers)
{
	PhysicsWorld &w = scene.service<PhysicsWorld>();
	return w.overlapCircle(centre, radius, w.bitsOf(mask), includeTriggers, false);
}

Collider *anyOverlapCircle(Scene &scene, Vec2 centre, float radius, const LayerMask &mask,
                           bool includeTriggers)
{
	PhysicsWorld &w = scene.service<PhysicsWorld>();
	std::vector<Collider *> hits = w.overlapCircle(centre, radius, w.bitsOf(mask), includeTriggers, true);
	return hits.empty() ? nullptr : hits.front();
}

std::vector<Collider *> overlapPoint(Scene &scene, Vec2 point, const LayerMask &mask, bool includeTriggers)
{
	PhysicsWorld &w = scene.service<PhysicsWorld>();
	return w.overlapPoint(point, w.bitsOf(mask), includeTriggers);
}

RayHit raycast(Scene &scene, Vec2 origin, Vec2 direction, float maxDistance, const LayerMask &mask,
               bool includeTriggers)
{
	PhysicsWorld &w = scene.service<PhysicsWorld>();
	return w.raycast(origin, direction, maxDistance, w.bitsOf(mask), includeTriggers);
}

} // namespace physics

namespace detail {

std::string setLayerMask(physics::LayerMask &out, const Value &v, SetContext &ctx)
{
	std::vector<std::string> names;
	// Only the bare string "*" means every layer; inside a list it is treated as an ordinary name.
	// An empty list gives a mask with no names, not the full one.
	if(v.kind == Value::Kind::String && v.str == "*") {
		out = physics::LayerMask();
		return {};
	}
	if(v.kind == Value::Kind::String)
		names.push_back(v.str);
	else if(v.kind == Value::Kind::List)
		for(const Value &e : v.list) {
			if(e.kind != Value::Kind::String)
				return "expected layer names, got " + v.toString();
			names.push_back(e.str);
		}
	else
		return "expected a layer name or a list of them, got " + v.toString();
	if(ctx.content) {
		// An open table accepts any name, so only a closed one is checked. The mask is assigned
		// after this, so a rejected value leaves the old mask in place.
		const LayerTable &table = LayerTable::forContent(ctx.content->root());
		if(!table.open())
			for(const std::string &n : names)
				if(table.find(std::string_view(n)) < 0)
					return "no layer \"" + n + "\" in physics.json" + didYouMean(n, table.names());
	}
	out = physics::LayerMask(std::move(names));
	return {};
}

} // namespace detail

} // namespace engine
