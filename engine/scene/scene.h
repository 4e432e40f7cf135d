#pragma once
// Scene: the loaded object tree, its component lists, its routines and its game time.

#include "engine/core/time.h"
#include "engine/scene/host.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"
#include "engine/scene/routine_host.h"
#include "engine/scene/template_ref.h"

#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

class Engine;
class Scene;

// A per-scene system (the physics world) that lives and dies with its scene.
class SceneService {
public:
	virtual ~SceneService() = default;
	// After each fixed step's onPhysicsTick pass.
	virtual void fixedStep() {}
	// The frontmost object under a screen point whose components handle taps, or nullptr.
	virtual GameObject *pick(Vec2 screen) { return nullptr; }
};

class Scene {
public:
	// The host must outlive the scene (the engine keeps it).
	Scene(const SceneHost &host, std::string name, std::uint32_t serial);
	~Scene();
	Scene(const Scene &) = delete;
	Scene &operator=(const Scene &) = delete;

	const std::string &name() const { return name_; }
	std::uint32_t serial() const { return serial_; }
	Engine &engine() const { return *host_->engine; }
	const SceneHost &host() const { return *host_; }
	const ComponentRegistry &registry() const { return *host_->registry; }

	// A new empty object (a root when parent is nullptr), active, at the end of its siblings.
	// Loaders pass finished=false and call created() once its components' fields are set.
	GameObject *create(std::string name, GameObject *parent = nullptr, bool finished = true);
	// Copies a template at a position and rotation under a parent; nullptr if it failed to build.
	GameObject *instantiate(const TemplateRef &tmpl, Vec3 position, float rotation = 0,
	                        GameObject *parent = nullptr, std::string name = {});

	GameObject *resolve(ObjectId id) const;
	const std::vector<GameObject *> &roots() const { return roots_; }
	// An object by path from base when given ("A/B"; "" is base itself), else from the root; a path that
	// starts with "/" ("/Canvas/Hud") is from the root even with a base (a template naming its scene).
	GameObject *findPath(std::string_view path, const GameObject *base = nullptr) const;
	// The first object of that name anywhere, in scene order.
	GameObject *findByName(std::string_view name) const;
	GameObject *findByTag(std::string_view tag) const;
	std::vector<GameObject *> findAllByTag(std::string_view tag) const;
	// Visits every live object depth first in scene order; return false to stop.
	void forEachObject(const std::function<bool(GameObject &)> &visit) const;
	template <class T>
	T *findComponent(bool includeInactive = false) const;
	template <class T>
	std::vector<T *> findComponents(bool includeInactive = false) const;

	// The scene's service of type T, made on first use as T(scene).
	template <class T>
	T &service();
	template <class T>
	T *findService() const;
	const std::vector<std::pair<std::type_index, std::unique_ptr<SceneService>>> &services() const
	{
		return services_;
	}

	// What runs the scene's routines, or nullptr before the first starts (RoutineScheduler::of makes it).
	RoutineHost *routines() const { return routines_.get(); }
	void setRoutines(std::unique_ptr<RoutineHost> host) { routines_ = std::move(host); }
	const SceneClock &clock() const { return clock_; }
	double gameTime() const { return clock_.scaled; }
	std::size_t componentCount() const { return components_.size(); }
	// The scene is being freed: its components' onDestroy runs before its services go, so a service
	// may skip taking apart what goes with it.
	bool tearingDown() const { return tearingDown_; }
	// Changes whenever an object is made, re-parented, shown, hidden or destroyed, or a component is added
	// or removed; services compare it to know whether the tree may differ from what they last saw.
	std::uint64_t treeVersion() const { return version_; }

	// Frame phases, run by the engine in its order.
	void advanceClock(double scaledDt, double unscaledNow, std::uint64_t frame);
	void beginPass();
	void physicsTickPass();
	void tickPass();
	void routinePass()
	{
		if(routines_)
			routines_->resumeReady();
	}
	void animatePass();
	void lateTickPass();
	void flush();

	// Called by the loader once every object of a load or copy exists and its fields are set.
	void created(GameObject &root);
	// The same for several trees at once (every root of a loaded scene).
	void created(const std::vector<GameObject *> &roots);

private:
	friend class GameObject;
	friend class Component;

	struct Slot {
		std::unique_ptr<GameObject> object; // the live object, or empty
		std::uint32_t generation = 0;       // bumped each time the slot is reused
	};
	// The last answer of findComponent for one class and question, and the version of the scene it was
	// found in.
	struct FoundComponent {
		std::uint64_t version = 0; // version_ or shapeVersion_ when found; 0 never matches
		void *found = nullptr;     // the T* found, or nullptr
	};
	// A number per class that findComponent has been asked for, from 0 in the order first asked; its
	// memos sit at that place in found_, so finding one is no search.
	static std::size_t newFoundSlot();
	template <class T>
	static std::size_t foundSlot()
	{
		static const std::size_t slot = newFoundSlot();
		return slot;
	}

	// Something findComponent reads changed: an object made, moved or destroyed, a component added or
	// removed.
	void changedTree()
	{
		++version_;
		++shapeVersion_;
	}
	// An object was shown or hidden: only a search that skips hidden objects may answer otherwise.
	void changedActivity() { ++version_; }
	FoundComponent &memoFor(std::size_t slot, bool includeInactive) const;
	// Depth first over live objects in scene order until fn returns false; false when it stopped.
	template <class F>
	bool walk(GameObject &o, F &fn) const;
	template <class F>
	void walkAll(F &&fn) const;

	// One bit per joined component, by its place in components_. The passes read these flags and touch
	// only the components whose hooks run, not the hidden ones around them.
	struct DispatchBits {
		std::vector<std::uint64_t> words; // bit i % 64 of word i / 64 is component i

		bool test(std::size_t i) const { return (words[i / 64] >> (i % 64)) & 1; }
		void set(std::size_t i, bool on)
		{
			const std::uint64_t bit = std::uint64_t{1} << (i % 64);
			words[i / 64] = on ? words[i / 64] | bit : words[i / 64] & ~bit;
		}
		// Room for n components; bits from n on are cleared.
		void resize(std::size_t n)
		{
			words.resize((n + 63) / 64);
			if(n % 64)
				words.back() &= (std::uint64_t{1} << (n % 64)) - 1;
		}
	};
	// No place in components_: the component has not joined yet, or has left.
	static constexpr std::uint32_t kNoSlot = ~0u;
	// Calls a hook on every member of a pass whose run flag is set, in joining order. A flag is read when
	// its component's turn comes, so a hook that shows or hides a later component takes effect at once.
	template <class Hook>
	void runPass(const DispatchBits &members, Hook hook)
	{
		for(std::size_t w = 0; w < members.words.size(); ++w) {
			std::uint64_t due = members.words[w] & runs_.words[w];
			while(due) {
				const int bit = std::countr_zero(due);
				hook(*components_[w * 64 + bit]);
				const std::uint64_t later = bit == 63 ? 0 : ~std::uint64_t{0} << (bit + 1);
				due = members.words[w] & runs_.words[w] & later;
			}
		}
	}

	void joined(Component &component);
	void joinPending();
	void visit(GameObject &o, const std::function<bool(GameObject &)> &fn, bool &go) const;
	void freeObject(GameObject *o);

	const SceneHost *host_;                     // what the running engine lends the scene
	std::string name_;                          // the scene's own name ("Map")
	std::uint32_t serial_;                      // distinguishes this load from every other
	std::vector<Slot> slots_;                   // object table indexed by ObjectId::index
	std::vector<std::uint32_t> freeSlots_;      // reusable slot indices
	std::vector<GameObject *> roots_;           // root objects in order
	std::vector<Component *> components_;       // every joined component, in creation order
	std::vector<Component *> pending_;          // created since the last flush
	std::vector<Component *> unbegun_;          // joined, waiting for onBegin
	DispatchBits runs_;                         // live and begun: its hooks run now
	DispatchBits animators_;                    // advances animations
	DispatchBits tickers_;                      // its class overrides onTick
	DispatchBits lateTickers_;                  // its class overrides onLateTick
	DispatchBits physicsTickers_;               // its class overrides onPhysicsTick
	bool anyDestroyed_ = false;                 // something to free at the flush
	bool beginDue_ = false;                     // a component joined or was shown since the last begin pass
	std::vector<Component *> beginBatch_;       // the begin pass's working list, kept for its capacity
	std::uint64_t version_ = 1;                 // bumped by changedTree and changedActivity
	std::uint64_t shapeVersion_ = 1;            // bumped by changedTree only
	mutable std::vector<FoundComponent> found_; // findComponent's memos, one per class and question
	SceneClock clock_;                          // game time, real time and frame number
	std::unique_ptr<RoutineHost> routines_;     // every routine of the scene, once one has started
	bool tearingDown_ = false;                  // the destructor is running
	std::vector<std::pair<std::type_index, std::unique_ptr<SceneService>>>
	    services_; // freed after the objects
};

template <class T>
T &Scene::service()
{
	if(T *s = findService<T>())
		return *s;
	services_.emplace_back(typeid(T), std::make_unique<T>(*this));
	return static_cast<T &>(*services_.back().second);
}

template <class T>
T *Scene::findService() const
{
	for(const auto &[type, s] : services_)
		if(type == typeid(T))
			return static_cast<T *>(s.get());
	return nullptr;
}

template <class F>
bool Scene::walk(GameObject &o, F &fn) const
{
	if(o.destroyed_)
		return true;
	if(!fn(o))
		return false;
	for(std::size_t i = 0; i < o.children_.size(); ++i)
		if(!walk(*o.children_[i], fn))
			return false;
	return true;
}

template <class F>
void Scene::walkAll(F &&fn) const
{
	for(std::size_t i = 0; i < roots_.size(); ++i)
		if(!walk(*roots_[i], fn))
			return;
}

template <class T>
T *Scene::findComponent(bool includeInactive) const
{
	// The answer stands until the tree or a component list changes (or an active flag, for a search that
	// skips hidden objects).
	FoundComponent &memo = memoFor(foundSlot<T>(), includeInactive);
	const std::uint64_t version = includeInactive ? shapeVersion_ : version_;
	if(memo.version == version)
		return static_cast<T *>(memo.found);
	T *found = nullptr;
	walkAll([&](GameObject &o) {
		if(!includeInactive && !o.activeInHierarchy())
			return true;
		found = o.get<T>();
		return found == nullptr;
	});
	memo.version = version;
	memo.found = found;
	return found;
}

template <class T>
std::vector<T *> Scene::findComponents(bool includeInactive) const
{
	std::vector<T *> out;
	walkAll([&](GameObject &o) {
		if(includeInactive || o.activeInHierarchy())
			for(T *t : o.getAll<T>())
				out.push_back(t);
		return true;
	});
	return out;
}

template <class T>
T *GameObject::add()
{
	const ComponentType *type = scene_->registry().find(typeid(T));
	return type ? static_cast<T *>(add(*type)) : nullptr;
}

} // namespace engine
