#include "engine/scene/object.h"

#include "engine/core/log.h"
#include "engine/scene/scene.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

Vec2 rotate(Vec2 v, float degrees)
{
	if(degrees == 0)
		return v;
	float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
	return {v.x * c - v.y * s, v.x * s + v.y * c};
}

} // namespace

GameObject::GameObject(Scene &scene, ObjectId id, std::string objectName)
    : name(std::move(objectName)), scene_(&scene), id_(id)
{}

GameObject::~GameObject() = default;

void GameObject::setActive(bool active)
{
	if(activeSelf_ == active || destroyed_)
		return;
	activeSelf_ = active;
	refreshHierarchy(parent_ ? parent_->activeInHierarchy_ : true, true);
}

void GameObject::refreshHierarchy(bool parentActive, bool notify)
{
	const bool now = parentActive && activeSelf_ && !destroyed_;
	if(now != activeInHierarchy_) {
		activeInHierarchy_ = now;
		scene_->changedTree();
		for(auto &c : components_) {
			const bool wasLive = c->live_;
			c->refreshLive();
			if(!notify || !created_ || wasLive == c->live_)
				continue;
			if(c->live_)
				c->onShown();
			else
				c->onHidden();
		}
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
	const Vec3 world = worldPosition();
	const float rot = worldRotation();
	scene_->changedTree();
	auto &from = parent_ ? parent_->children_ : scene_->roots_;
	std::erase(from, this);
	parent_ = parent;
	(parent_ ? parent_->children_ : scene_->roots_).push_back(this);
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

Vec3 GameObject::worldPosition() const
{
	if(!parent_)
		return localPosition;
	Vec2 xy = parent_->localToWorld(localPosition.xy());
	return {xy.x, xy.y, parent_->worldPosition().z + localPosition.z};
}

void GameObject::setWorldPosition(Vec3 position)
{
	if(!parent_) {
		localPosition = position;
		return;
	}
	Vec2 xy = parent_->worldToLocal(position.xy());
	localPosition = {xy.x, xy.y, position.z - parent_->worldPosition().z};
}

float GameObject::worldRotation() const
{
	return localRotation + (parent_ ? parent_->worldRotation() : 0.0f);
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
	Vec2 s = worldScale();
	return worldPosition().xy() + rotate({local.x * s.x, local.y * s.y}, worldRotation());
}

Vec2 GameObject::worldToLocal(Vec2 world) const
{
	Vec2 s = worldScale();
	Vec2 v = rotate(world - worldPosition().xy(), -worldRotation());
	return {s.x != 0 ? v.x / s.x : 0.0f, s.y != 0 ? v.y / s.y : 0.0f};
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
	c->object_ = this;
	c->type_ = &type;
	components_.push_back(std::move(component));
	scene_->changedTree();
	c->refreshLive();
	scene_->pending_.push_back(c);
	if(created_) {
		c->onCreate();
		if(c->live_)
			c->onShown();
	}
}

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
	for(GameObject *child : children_)
		child->destroy();
	for(auto &c : components_) {
		const bool wasLive = c->live_;
		c->dead_ = true;
		c->live_ = false;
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
Engine &Component::engine() const
{
	return object_->scene().engine();
}
SaveStore &Component::store() const
{
	return *scene().host().store;
}
Rng &Component::rng() const
{
	return *scene().host().rng;
}
const FrameTime &Component::time() const
{
	return *scene().host().time;
}

void Component::warn(const std::string &message) const
{
	log::warn(type().name + " on \"" + object_->path() + "\": " + message);
}

void Component::refreshLive()
{
	const bool was = live_;
	live_ = enabled_ && !dead_ && object_->activeInHierarchy_;
	if(live_ && !was && !begun_)
		object_->scene_->beginDue_ = true; // it may begin in the next begin pass
}

void Component::setEnabled(bool enabled)
{
	if(enabled_ == enabled || dead_)
		return;
	enabled_ = enabled;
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
	if(wasLive && object_->created_)
		onHidden();
	if(RoutineHost *routines = scene().routines())
		routines->stopAll(*this);
	scene().anyDestroyed_ = true;
	scene().changedTree();
}

} // namespace engine
