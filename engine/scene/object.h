#pragma once
// GameObject: a named node of the scene tree with a transform, an active flag and components.

#include "engine/core/id.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

struct ComponentType;

class GameObject {
public:
	GameObject(Scene &scene, ObjectId id, std::string name);
	~GameObject();
	GameObject(const GameObject &) = delete;
	GameObject &operator=(const GameObject &) = delete;
	// Made in the shared block pool, as components are.
	static void *operator new(std::size_t size);
	static void operator delete(void *block, std::size_t size) noexcept;

	std::string name;              // unique among siblings where saved keys are built from it
	std::string tag;               // what areas and queries test ("Player", "Items", ...)
	std::string layer = "Default"; // physics and query layer by name
	Vec3 localPosition;            // position relative to the parent, world units; z is depth
	float localRotation = 0;       // degrees about the view axis, counter-clockwise
	Vec2 localScale{1, 1};         // scale; a negative x faces left

	ObjectId id() const { return id_; }
	Scene &scene() const { return *scene_; }

	bool activeSelf() const { return activeSelf_; }
	bool activeInHierarchy() const { return activeInHierarchy_; }
	// Changes the own flag; onShown/onHidden run at once where the hierarchy state changes.
	void setActive(bool active);

	GameObject *parent() const { return parent_; }
	const std::vector<GameObject *> &children() const { return children_; }
	// Moves under a new parent (nullptr: a root), keeping the world position.
	void setParent(GameObject *parent);
	GameObject *child(std::string_view name) const;
	// A descendant by "A/B/C" relative to this object.
	GameObject *findPath(std::string_view path) const;
	// The path from the scene root, e.g. "Canvas/Hud/Clock Text".
	std::string path() const;

	Vec3 worldPosition() const;
	void setWorldPosition(Vec3 position);
	void setWorldPosition(Vec2 position)
	{
		setWorldPosition(Vec3{position.x, position.y, worldPosition().z});
	}
	float worldRotation() const;
	// worldPosition() and worldRotation() in one walk up the parents.
	void worldPose(Vec3 &position, float &rotation) const;
	Vec2 worldScale() const;
	Vec2 localToWorld(Vec2 local) const;
	Vec2 worldToLocal(Vec2 world) const;

	template <class T>
	T *get() const;
	template <class T>
	std::vector<T *> getAll() const;
	// Adds a component of a registered type; it has had onCreate when this returns.
	template <class T>
	T *add();
	Component *add(const ComponentType &type);
	// The first live component of that registered type (or a subclass of it).
	Component *find(const ComponentType &type) const;
	const std::vector<std::unique_ptr<Component>> &components() const { return components_; }

	// Marks this object and its subtree destroyed: hooks stop at once, freed at the end of the frame.
	void destroy();
	bool destroyed() const { return destroyed_; }

private:
	friend class Scene;
	friend class Component;

	void refreshHierarchy(bool parentActive, bool notify);
	void attach(std::unique_ptr<Component> component, const ComponentType &type);

	Scene *scene_;                                       // the owning scene
	ObjectId id_;                                        // this object's handle
	GameObject *parent_ = nullptr;                       // nullptr for roots
	std::vector<GameObject *> children_;                 // in order: file order, then creation order
	std::vector<std::unique_ptr<Component>> components_; // in order of addition
	bool activeSelf_ = true;                             // own flag
	bool activeInHierarchy_ = false;                     // own flag and every ancestor's
	bool destroyed_ = false;                             // marked for freeing
	bool created_ = false;                               // onCreate has run for its components
};

// A component as a T, or nullptr. For a class nothing can derive from, the answer is a test of the
// component's exact type, a fraction of the cost of dynamic_cast's search through the class tree.
template <class T>
T *componentAs(Component *c)
{
	if constexpr(std::is_final_v<T> && std::is_base_of_v<Component, T>)
		return typeid(*c) == typeid(T) ? static_cast<T *>(c) : nullptr;
	else
		return dynamic_cast<T *>(c);
}

template <class T>
T *GameObject::get() const
{
	for(const auto &c : components_)
		if(!c->destroyed())
			if(T *t = componentAs<T>(c.get()))
				return t;
	return nullptr;
}

template <class T>
std::vector<T *> GameObject::getAll() const
{
	std::vector<T *> out;
	for(const auto &c : components_)
		if(!c->destroyed())
			if(T *t = componentAs<T>(c.get()))
				out.push_back(t);
	return out;
}

template <class T>
T *Component::get() const
{
	return object_->get<T>();
}

template <class T>
T *Ref<T>::get() const
{
	GameObject *o = resolveObject(id_);
	return o ? o->template get<T>() : nullptr;
}

template <>
inline GameObject *Ref<GameObject>::get() const
{
	return resolveObject(id_);
}

// A reference to the object a component lives on (or none).
template <class T>
Ref<T> refTo(const Component *c)
{
	return c ? Ref<T>(c->object().id()) : Ref<T>();
}
inline ObjectRef refTo(const GameObject *o)
{
	return o ? ObjectRef(o->id()) : ObjectRef();
}

// Shows or hides the object a reference names; nothing when it names none or one that is gone.
inline void setActive(const ObjectRef &ref, bool active)
{
	if(GameObject *o = ref.get())
		o->setActive(active);
}

} // namespace engine
