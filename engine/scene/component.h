#pragma once
// Component: the base of everything attached to a scene object, with the engine's hooks.

#include "engine/core/id.h"
#include "engine/core/math.h"
#include "engine/core/time.h"
#include "engine/scene/host.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class GameObject;
class Scene;
class Engine;
class SaveStore;
class Rng;
class Routine;
class Component;
struct ComponentType;

// The other side of a trigger overlap or a solid contact.
struct Contact {
	ObjectId other;         // the other collider's object
	std::string otherTag;   // its tag
	std::string otherLayer; // its layer
	Vec2 normal;            // contact normal at the start of a solid contact
	Vec2 relativeVelocity;  // relative velocity at the start of a solid contact, units per second
};

// Start, stop and query the routines a component owns, by name.
class RoutineSet {
public:
	explicit RoutineSet(Component &owner) : owner_(&owner) {}
	// Runs the body at once up to its first wait; several may share a name.
	void start(std::string name, Routine routine);
	// Stops every routine of this component with that name.
	void stop(std::string_view name);
	// Stops every routine of this component.
	void stopAll();
	// How many routines of this component run under that name.
	int count(std::string_view name) const;
	bool running(std::string_view name) const { return count(name) > 0; }

private:
	Component *owner_; // whose routines these are
};

class Component {
public:
	Component() = default;
	Component(const Component &) = delete;
	Component &operator=(const Component &) = delete;
	virtual ~Component() = default;
	// Components are made in the shared block pool, so those of one class lie together and a reloaded
	// scene reuses the blocks of the last.
	static void *operator new(std::size_t size);
	static void operator delete(void *block, std::size_t size) noexcept;

	// When the object is loaded or copied, before anyone else sees it.
	virtual void onCreate() {}
	// When the object becomes active in the hierarchy (or the component is enabled on an active object).
	virtual void onShown() {}
	// When the object stops being active in the hierarchy (or the component is disabled).
	virtual void onHidden() {}
	// Once, on the first frame the object is active and the component enabled.
	virtual void onBegin() {}
	virtual void onTick() {}
	virtual void onLateTick() {}
	// At each fixed physics step; time().dt is the step.
	virtual void onPhysicsTick() {}
	virtual void onAreaEnter(const Contact &) {}
	virtual void onAreaStay(const Contact &) {}
	virtual void onAreaExit(const Contact &) {}
	virtual void onBump(const Contact &) {}
	// A press on this object's collider; only components that say handlesTap() get it.
	virtual void onTap() {}
	virtual bool handlesTap() const { return false; }
	// The engine's animators advance here, after routines.
	virtual void onAnimate() {}
	virtual bool animates() const { return false; }
	// Just before the component is freed (object destroyed, component removed, scene replaced).
	virtual void onDestroy() {}

	GameObject &object() const { return *object_; }
	Scene &scene() const;
	// The engine's services come straight from the scene's host, not through the object and its scene,
	// so a tick that asks for the time reads no more than the component and the host.
	Engine &engine() const { return *host_->engine; }
	SaveStore &store() const { return *host_->store; }
	Rng &rng() const { return *host_->rng; }
	const FrameTime &time() const { return *host_->time; }
	RoutineSet routines() { return RoutineSet(*this); }
	const ComponentType &type() const { return *type_; }
	// Logs a warning that names this component's type and object: `Type on "Path": message`.
	void warn(const std::string &message) const;

	bool enabled() const { return enabled_; }
	void setEnabled(bool enabled);
	// Removes this component from its object: no more hooks, routines stopped, freed at the flush.
	void destroy();
	bool destroyed() const { return dead_; }
	// Whether hooks run now: enabled, alive and the object active in the hierarchy.
	bool live() const { return live_; }

	template <class T>
	T *get() const;

private:
	friend class GameObject;
	friend class Scene;

	void refreshLive();
	// Copies live_ and begun_ into the scene's dispatch flags, which the frame's passes read.
	void refreshRuns();

	GameObject *object_ = nullptr;        // owner; outlives the component
	const ComponentType *type_ = nullptr; // registered type
	const SceneHost *host_ = nullptr;     // the owning scene's host (engine, store, rng, time)
	bool enabled_ = true;                 // hooks wanted
	bool begun_ = false;                  // onBegin has run
	bool dead_ = false;                   // removed or object destroyed
	bool live_ = false;                   // cached: hooks run now
	std::uint32_t slot_ = ~0u;            // its place in the scene's dispatch flags; ~0u until it joins
};

} // namespace engine
