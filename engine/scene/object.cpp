/*
 * Keeps the scene tree, its transforms and the live state of components in step. A change to an
 * active flag, a parent or an enabled flag is worked into cached flags at once, and components
 * whose state flips get onShown or onHidden within the same call, provided their object has been
 * created. Destroying marks objects and components and sets a flag on the scene, but frees nothing
 * here. World transforms are not stored; they are computed from the local values along the parent
 * chain on request.
 */
#include "engine/scene/object.h"

#include "engine/core/block_pool.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// Positive degrees turn counter-clockwise: (1, 0) by 90 gives (0, 1). The shortcut for zero
// returns the vector exactly and saves the trigonometry for unrotated objects.
Vec2 rotate(Vec2 v, float degrees)
{
	if(degrees == 0)
		return v;
	float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
	return {v.x * c - v.y * s, v.x * s + v.y * c};
}

} // namespace

// Under the address sanitizer every object and component comes from the general allocator, so it can
// tell each one's use after free and leaks.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

// Allocation and release test the same constant, so a block goes back to the allocator it came
// from.
void *GameObject::operator new(std::size_t size)
{
	return kPooled ? BlockPool::shared().allocate(size) : ::operator new(size);
}
void GameObject::operator delete(void *block, std::size_t size) noexcept
{
	kPooled ? BlockPool::shared().release(block, size) : ::operator delete(block);
}
void *Component::operator new(std::size_t size)
{
	return kPooled ? BlockPool::shared().allocate(size) : ::operator new(size);
}
// The virtual destructor makes size that of the actual derived class, matching the size the block
// was allocated with.
void Component::operator delete(void *block, std::size_t size) noexcept
{
	kPooled ? BlockPool::shared().release(block, size) : ::operator delete(block);
}

GameObject::GameObject(Scene &scene, ObjectId id, std::string objectName)
    : name(std::move(objectName)), scene_(&scene), id_(id)
{}

GameObject::~GameObject() = default;

void GameObject::setActive(bool active)
{
	if(activeSelf_ == active || destroyed_)
		return;
	activeSelf_ = active;
	// A root has no parent to hide it, so its parent counts as active.
	refreshHierarchy(parent_ ? parent_->activeInHierarchy_ : true, true);
}

// Recomputes the cached state from this object downwards, parents before children. With notify
// false the flags change but no onShown or onHidden runs.
void GameObject::refreshHierarchy(bool parentActive, bool notify)
{
	const bool now = parentActive && activeSelf_ && !destroyed_;
	if(now != activeInHierarchy_) {
		activeInHierarchy_ = now;
		scene_->changedActivity();
		for(auto &c : components_) {
			const bool wasLive = c->live_;
			c->refreshLive();
			// A disabled component is not live before or after, so it gets no hook when its object
			// is shown or hidden.
			if(!notify || !created_ || wasLive == c->live_)
				continue;
			if(c->live_)
				c->onShown();
			else
				c->onHidden();
		}
		// Routines are stopped after the onHidden calls, so one started inside onHidden is stopped
		// as well.
		if(!now)
			if(RoutineHost *routines = scene_->routines())
				for(auto &c : components_)
					routines->stopAll(*c);
	}
	for(GameObject *child : children_)
		child->refreshHierarchy(activeInHierarchy_, notify);
}

void GameObject::setParent(GameObject *parent)
{
	if(parent == parent_ || parent == this || destroyed_)
		return;
	for(GameObject *p = parent; p; p = p->parent_)
		if(p == this)
			return; // would make a cycle
	// The world pose must be read before relinking, while the old parent still defines it.
	const Vec3 world = worldPosition();
	const float rot = worldRotation();
	scene_->changedTree();
	auto &from = parent_ ? parent_->children_ : scene_->roots_;
	std::erase(from, this);
	parent_ = parent;
	(parent_ ? parent_->children_ : scene_->roots_).push_back(this);
	// With a world rotation of 90 under a parent turned by 30, the local rotation becomes 60. The
	// new parent_ must be set by now, because setWorldPosition converts through it. localScale is
	// untouched, so the world scale can change with the parent.
	localRotation = rot - (parent_ ? parent_->worldRotation() : 0.0f);
	setWorldPosition(world);
	refreshHierarchy(parent_ ? parent_->activeInHierarchy_ : true, true);
}

GameObject *GameObject::child(std::string_view childName) const
{
	for(GameObject *c : children_)
		if(!c->destroyed_ && c->name == childName)
			return c;
	return nullptr;
}

// Empty parts are skipped, so "A//B" finds the same object as "A/B", and an empty path returns
// this object. A part without a match ends the walk with nullptr.
GameObject *GameObject::findPath(std::string_view path) const
{
	const GameObject *at = this;
	while(!path.empty() && at) {
		const std::size_t slash = path.find('/');
		std::string_view part = path.substr(0, slash);
		at = part.empty() ? at : at->child(part);
		if(slash == std::string_view::npos)
			break;
		path.remove_prefix(slash + 1);
	}
	return const_cast<GameObject *>(at);
}

std::string GameObject::path() const
{
	std::string p = name;
	for(const GameObject *o = parent_; o; o = o->parent_)
		p = o->name + "/" + p;
	return p;
}

namespace {

// An object's world position, rotation and scale, found in one walk up its parents (each ancestor is
// visited once, where asking for each part on its own visited the upper ones again and again).
struct WorldPlacement {
	Vec3 position;  // world units
	float rotation; // degrees
	Vec2 scale;     // times
};

// The local offset is scaled, then rotated, then added to the parent's position. Under a parent at
// (10, 0) turned by 90 with scale 2, a local (1, 0) becomes (2, 0), then (0, 2), and ends at (10,
// 2). Depth is simply added, neither scaled nor rotated.
WorldPlacement placementOf(const GameObject &o)
{
	const GameObject *parent = o.parent();
	if(!parent)
		return {o.localPosition, o.localRotation, o.localScale};
	const WorldPlacement p = placementOf(*parent);
	const Vec2 xy =
	    p.position.xy() + rotate({o.localPosition.x * p.scale.x, o.localPosition.y * p.scale.y}, p.rotation);
	return {{xy.x, xy.y, p.position.z + o.localPosition.z},
	        o.localRotation + p.rotation,
	        {p.scale.x * o.localScale.x, p.scale.y * o.localScale.y}};
}

} // namespace

Vec3 GameObject::worldPosition() const
{
	return parent_ ? placementOf(*this).position : localPosition;
}

void GameObject::setWorldPosition(Vec3 position)
{
	if(!parent_) {
		localPosition = position;
		return;
	}
	// Undoes placementOf in reverse order with the parent's placement: world (10, 2) under the
	// parent at (10, 0), turned by 90 with scale 2, gives (0, 2), then (2, 0), then (1, 0). An
	// axis with zero scale cannot be inverted and gets 0.
	const WorldPlacement p = placementOf(*parent_);
	const Vec2 v = rotate(position.xy() - p.position.xy(), -p.rotation);
	localPosition = {p.scale.x != 0 ? v.x / p.scale.x : 0.0f, p.scale.y != 0 ? v.y / p.scale.y : 0.0f,
	                 position.z - p.position.z};
}

float GameObject::worldRotation() const
{
	return localRotation + (parent_ ? parent_->worldRotation() : 0.0f);
}

void GameObject::worldPose(Vec3 &position, float &rotation) const
{
	if(!parent_) {
		position = localPosition;
		// For a root, the addition turns a negative zero into plain zero, so both functions give
		// the same value.
		rotation = localRotation + 0.0f; // as worldRotation adds it up
		return;
	}
	const WorldPlacement p = placementOf(*this);
	position = p.position;
	rotation = p.rotation;
}

Vec2 GameObject::worldScale() const
{
	if(!parent_)
		return localScale;
	Vec2 p = parent_->worldScale();
	return {p.x * localScale.x, p.y * localScale.y};
}

Vec2 GameObject::localToWorld(Vec2 local) const
{
	const WorldPlacement p = placementOf(*this);
	return p.position.xy() + rotate({local.x * p.scale.x, local.y * p.scale.y}, p.rotation);
}

Vec2 GameObject::worldToLocal(Vec2 world) const
{
	// Uses this object's own placement, so its own rotation and scale are undone too, not just its
	// parent's.
	const WorldPlacement p = placementOf(*this);
	const Vec2 v = rotate(world - p.position.xy(), -p.rotation);
	return {p.scale.x != 0 ? v.x / p.scale.x : 0.0f, p.scale.y != 0 ? v.y / p.scale.y : 0.0f};
}

Component *GameObject::add(const ComponentType &type)
{
	std::unique_ptr<Component> c = type.create();
	Component *raw = c.get();
	attach(std::move(c), type);
	return raw;
}

void GameObject::attach(std::unique_ptr<Component> component, const ComponentType &type)
{
	Component *c = component.get();
	// The back pointers must be set before any hook runs, since object(), type() and the engine
	// services read them.
	c->object_ = this;
	c->type_ = &type;
	c->host_ = &scene_->host();
	components_.push_back(std::move(component));
	scene_->changedTree();
	c->refreshLive();
	scene_->pending_.push_back(c);
	// On an object not yet created the hooks are left out here. Otherwise onCreate comes before
	// onShown, and liveness is tested after onCreate because that hook may have disabled the
	// component.
	if(created_) {
		c->onCreate();
		if(c->live_)
			c->onShown();
	}
}

// Disabled components are found too; just the dead ones are skipped. The pointer comparison
// settles an exact match without the dynamic_cast inside isA.
Component *GameObject::find(const ComponentType &type) const
{
	for(const auto &c : components_)
		if(!c->dead_ && (c->type_ == &type || type.isA(*c)))
			return c.get();
	return nullptr;
}

void GameObject::destroy()
{
	if(destroyed_)
		return;
	// The subtree goes first, so children's onHidden hooks run before those of this object.
	for(GameObject *child : children_)
		child->destroy();
	for(auto &c : components_) {
		const bool wasLive = c->live_;
		// The flags are cleared before onHidden, so a component already sees itself as destroyed
		// and not live in that hook.
		c->dead_ = true;
		c->live_ = false;
		c->refreshRuns();
		if(wasLive && created_)
			c->onHidden();
		if(RoutineHost *routines = scene_->routines())
			routines->stopAll(*c);
	}
	destroyed_ = true;
	activeInHierarchy_ = false;
	scene_->anyDestroyed_ = true;
	scene_->changedTree();
}

Scene &Component::scene() const
{
	return object_->scene();
}
void Component::warn(const std::string &message) const
{
	log::warn(type().name + " on \"" + object_->path() + "\": " + message);
}

// Requests a begin pass on a change to live before onBegin has run; a component shown again later
// does not ask for another.
void Component::refreshLive()
{
	const bool was = live_;
	live_ = enabled_ && !dead_ && object_->activeInHierarchy_;
	refreshRuns();
	if(live_ && !was && !begun_)
		object_->scene_->beginDue_ = true; // it may begin in the next begin pass
}

// Requires begun_ as well as live_, so a component that is live but has not begun is not flagged
// to run.
void Component::refreshRuns()
{
	if(slot_ != Scene::kNoSlot)
		object_->scene_->runs_.set(slot_, live_ && begun_);
}

void Component::setEnabled(bool enabled)
{
	if(enabled_ == enabled || dead_)
		return;
	enabled_ = enabled;
	// The wish is stored even while the object is inactive, but the hooks follow a change in
	// liveness. Unlike hiding the object, disabling a component does not stop its routines here.
	const bool wasLive = live_;
	refreshLive();
	if(!object_->created_ || wasLive == live_)
		return;
	if(live_)
		onShown();
	else
		onHidden();
}

void Component::destroy()
{
	if(dead_)
		return;
	const bool wasLive = live_;
	dead_ = true;
	live_ = false;
	refreshRuns();
	if(wasLive && object_->created_)
		onHidden();
	if(RoutineHost *routines = scene().routines())
		routines->stopAll(*this);
	// The component stays in its object's list, marked dead, and the scene is told that there is
	// something to free.
	scene().anyDestroyed_ = true;
	scene().changedTree();
}

} // namespace engine
