/*
 * Owns the object tree and drives its components through the frame. Objects sit in a slot table
 * and are named by index, generation and scene serial, so a stale id gives nullptr and not a
 * newcomer. Components wait in pending_ until beginPass or flush joins them to components_, get
 * onBegin once live, and are then reached by the tick passes through bit sets indexed by their
 * place in that list. flush later removes and frees what was marked dead or destroyed.
 */
#include "engine/scene/scene.h"

#include "engine/core/log.h"

#include <algorithm>
#include <atomic>

namespace engine {

namespace {

// Every live scene, so a handle can find its scene by serial.
std::vector<Scene *> &liveScenes()
{
	static std::vector<Scene *> scenes;
	return scenes;
}

} // namespace

GameObject *resolveObject(ObjectId id)
{
	if(id.isNull())
		return nullptr;
	for(Scene *s : liveScenes())
		if(s->serial() == id.sceneSerial)
			return s->resolve(id);
	return nullptr;
}

Scene::Scene(const SceneHost &host, std::string name, std::uint32_t serial)
    : host_(&host), name_(std::move(name)), serial_(serial)
{
	liveScenes().push_back(this);
}

// Routines stop first, then components hear onDestroy while the objects still exist, then objects
// are freed and services last. The scene leaves the live list at the very end, so handles still
// resolve inside those hooks.
Scene::~Scene()
{
	tearingDown_ = true;
	if(routines_)
		routines_->stopEverything();
	for(Component *c : components_)
		c->onDestroy();
	for(Component *c : pending_)
		c->onDestroy();
	roots_.clear();
	slots_.clear();
	services_.clear();
	std::erase(liveScenes(), this);
}

GameObject *Scene::instantiate(const TemplateRef &tmpl, Vec3 position, float rotation, GameObject *parent,
                               std::string name)
{
	if(!host_->templates) {
		log::error("scene \"" + name_ + "\" has no templates to copy from");
		return nullptr;
	}
	return host_->templates->instantiate(*this, tmpl, position, rotation, parent, std::move(name));
}

GameObject *Scene::create(std::string name, GameObject *parent, bool finished)
{
	std::uint32_t index;
	if(!freeSlots_.empty()) {
		index = freeSlots_.back();
		freeSlots_.pop_back();
	} else {
		index = static_cast<std::uint32_t>(slots_.size());
		slots_.emplace_back();
	}
	Slot &slot = slots_[index];
	// Retires old ids on reuse: if slot 3 held generation 1 and was freed, its next object has
	// generation 2, and an id with 1 no longer matches.
	++slot.generation;
	changedTree();
	slot.object =
	    std::make_unique<GameObject>(*this, ObjectId{index, slot.generation, serial_}, std::move(name));
	GameObject *o = slot.object.get();
	o->created_ = finished;
	o->parent_ = parent;
	(parent ? parent->children_ : roots_).push_back(o);
	o->refreshHierarchy(parent ? parent->activeInHierarchy() : true, false);
	return o;
}

GameObject *Scene::resolve(ObjectId id) const
{
	if(id.sceneSerial != serial_ || id.index >= slots_.size())
		return nullptr;
	const Slot &slot = slots_[id.index];
	if(slot.generation != id.generation || !slot.object || slot.object->destroyed_)
		return nullptr;
	return slot.object.get();
}

GameObject *Scene::findPath(std::string_view path, const GameObject *base) const
{
	if(base && !path.starts_with('/'))
		return base->findPath(path);
	if(!path.empty() && path.front() == '/')
		path.remove_prefix(1);
	// For "/Canvas/Hud", first is "Canvas" and "Hud" is searched below that root. Only the first
	// live root with a matching name is tried.
	const std::size_t slash = path.find('/');
	std::string_view first = path.substr(0, slash);
	for(GameObject *root : roots_)
		if(!root->destroyed_ && root->name == first)
			return slash == std::string_view::npos ? root : root->findPath(path.substr(slash + 1));
	return nullptr;
}

// go is shared by the whole recursion, so one false from fn ends every level. A destroyed object
// hides its subtree. The loop re-reads the size, as fn may add children.
void Scene::visit(GameObject &o, const std::function<bool(GameObject &)> &fn, bool &go) const
{
	if(!go || o.destroyed_)
		return;
	if(!fn(o)) {
		go = false;
		return;
	}
	for(std::size_t i = 0; i < o.children_.size() && go; ++i)
		visit(*o.children_[i], fn, go);
}

void Scene::forEachObject(const std::function<bool(GameObject &)> &fn) const
{
	bool go = true;
	for(std::size_t i = 0; i < roots_.size() && go; ++i)
		visit(*roots_[i], fn, go);
}

GameObject *Scene::findByName(std::string_view name) const
{
	GameObject *found = nullptr;
	forEachObject([&](GameObject &o) {
		if(o.name == name)
			found = &o;
		return found == nullptr;
	});
	return found;
}

GameObject *Scene::findByTag(std::string_view tag) const
{
	GameObject *found = nullptr;
	forEachObject([&](GameObject &o) {
		if(o.tag == tag && o.activeInHierarchy())
			found = &o;
		return found == nullptr;
	});
	return found;
}

std::vector<GameObject *> Scene::findAllByTag(std::string_view tag) const
{
	std::vector<GameObject *> out;
	forEachObject([&](GameObject &o) {
		if(o.tag == tag && o.activeInHierarchy())
			out.push_back(&o);
		return true;
	});
	return out;
}

void Scene::created(GameObject &root)
{
	created(std::vector<GameObject *>{&root});
}

void Scene::created(const std::vector<GameObject *> &roots)
{
	// onCreate for the whole trees first, so creators see finished components; then onShown.
	std::vector<GameObject *> order;
	std::function<void(GameObject &)> collect = [&](GameObject &o) {
		order.push_back(&o);
		for(GameObject *c : o.children_)
			collect(*c);
	};
	for(GameObject *root : roots)
		collect(*root);
	// order was filled before any hook ran, so objects made by an onCreate are not in it.
	// Components are walked by index because a hook may add to the list.
	for(GameObject *o : order) {
		o->created_ = true;
		for(std::size_t i = 0; i < o->components_.size(); ++i)
			if(!o->components_[i]->dead_)
				o->components_[i]->onCreate();
	}
	for(GameObject *o : order)
		for(std::size_t i = 0; i < o->components_.size(); ++i) {
			Component *c = o->components_[i].get();
			if(c->live_)
				c->onShown();
		}
}

void Scene::advanceClock(double scaledDt, double unscaledNow, std::uint64_t frame)
{
	clock_.scaled += scaledDt;
	clock_.unscaled = unscaledNow;
	clock_.frame = frame;
}

std::size_t Scene::newFoundSlot()
{
	static std::atomic<std::size_t> next{0};
	return next++;
}

Scene::FoundComponent &Scene::memoFor(std::size_t slot, bool includeInactive) const
{
	// Each class has two neighbouring entries: slot 3 uses 6 for active objects only and 7 for
	// all. The returned reference holds until a later call grows found_.
	const std::size_t at = slot * 2 + (includeInactive ? 1 : 0);
	if(at >= found_.size())
		found_.resize(at + 1);
	return found_[at];
}

void Scene::beginPass()
{
	joinPending(); // what was made between frames (a freshly loaded scene) begins in this frame
	// Nothing joined or was shown since the last pass: every component waiting is still hidden.
	if(!beginDue_ || unbegun_.empty())
		return;
	beginDue_ = false;
	// onBegin may activate other objects; those begin in a later frame, as they joined no earlier.
	std::vector<Component *> &batch = beginBatch_;
	batch.clear();
	// Leaves unbegun_ empty to collect what turns up during the hooks, so the batch does not
	// change while it is walked.
	batch.swap(unbegun_);
	for(Component *c : batch) {
		if(c->dead_)
			continue;
		if(c->live_ && !c->begun_) {
			// Set before refreshRuns, as the run flag stands for live and begun.
			c->begun_ = true;
			c->refreshRuns();
			c->onBegin();
		} else if(!c->begun_) {
			unbegun_.push_back(c);
		}
	}
}

void Scene::physicsTickPass()
{
	runPass(physicsTickers_, [](Component &c) { c.onPhysicsTick(); });
}

void Scene::tickPass()
{
	runPass(tickers_, [](Component &c) { c.onTick(); });
}

void Scene::animatePass()
{
	runPass(animators_, [](Component &c) { c.onAnimate(); });
}

void Scene::lateTickPass()
{
	runPass(lateTickers_, [](Component &c) { c.onLateTick(); });
}

void Scene::joined(Component &c)
{
	const std::size_t slot = components_.size();
	components_.push_back(&c);
	unbegun_.push_back(&c);
	beginDue_ = true;
	// The sets grow together, since runPass reads runs_ at the same word index as the pass's own
	// set. Slot 64 needs a second word: (65 + 63) / 64 = 2.
	for(DispatchBits *bits : {&runs_, &animators_, &tickers_, &lateTickers_, &physicsTickers_})
		bits->resize(components_.size());
	animators_.set(slot, c.animates());
	tickers_.set(slot, c.type().ticks);
	lateTickers_.set(slot, c.type().lateTicks);
	physicsTickers_.set(slot, c.type().physicsTicks);
	c.slot_ = static_cast<std::uint32_t>(slot);
	c.refreshRuns();
}

void Scene::joinPending()
{
	if(pending_.empty())
		return;
	std::vector<Component *> batch;
	batch.swap(pending_);
	for(Component *c : batch)
		joined(*c);
}

void Scene::flush()
{
	// Joining first lets a component that died while pending leave through the sweep below and get
	// its onDestroy.
	joinPending();
	if(!anyDestroyed_)
		return;
	anyDestroyed_ = false;
	// The dead leave components_; the rest move down with their flags, keeping their order.
	std::vector<Component *> gone;
	std::size_t kept = 0;
	for(std::size_t i = 0; i < components_.size(); ++i) {
		Component *c = components_[i];
		if(c->dead_) {
			gone.push_back(c);
			c->slot_ = kNoSlot;
			continue;
		}
		// Of A, B, C, D with B dead, C moves from 2 to 1 and D from 3 to 2. kept never passes i,
		// so no flag is overwritten before it is read.
		if(kept != i) {
			components_[kept] = c;
			c->slot_ = static_cast<std::uint32_t>(kept);
			for(DispatchBits *bits : {&runs_, &animators_, &tickers_, &lateTickers_, &physicsTickers_})
				bits->set(kept, bits->test(i));
		}
		++kept;
	}
	components_.resize(kept);
	for(DispatchBits *bits : {&runs_, &animators_, &tickers_, &lateTickers_, &physicsTickers_})
		bits->resize(kept);
	// Has to happen before the memory goes, or the next beginPass would follow freed pointers.
	std::erase_if(unbegun_, [](Component *c) { return c->dead_; });
	for(Component *c : gone)
		c->onDestroy();
	// Free removed components of surviving objects, and destroyed objects with their subtrees.
	std::vector<GameObject *> doomed;
	for(Slot &slot : slots_) {
		GameObject *o = slot.object.get();
		if(!o)
			continue;
		if(o->destroyed_) {
			// Just the top of each destroyed subtree is listed, because freeObject takes
			// everything below with it; listing a child too would free it twice.
			if(!o->parent_ || !o->parent_->destroyed_)
				doomed.push_back(o);
			continue;
		}
		std::erase_if(o->components_, [](const std::unique_ptr<Component> &c) { return c->dead_; });
	}
	for(GameObject *o : doomed)
		freeObject(o);
}

// Frees children before the parent, since each child still reads its parent's flag. A destroyed
// parent's child list is not trimmed, as it goes with the parent.
void Scene::freeObject(GameObject *o)
{
	for(GameObject *child : std::vector<GameObject *>(o->children_))
		freeObject(child);
	if(o->parent_ && !o->parent_->destroyed_)
		std::erase(o->parent_->children_, o);
	else if(!o->parent_)
		std::erase(roots_, o);
	const std::uint32_t index = o->id_.index;
	slots_[index].object.reset();
	freeSlots_.push_back(index);
}

} // namespace engine
