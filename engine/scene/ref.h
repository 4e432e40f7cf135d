#pragma once
// Ref<T>: a handle to a component (or object) that resolves through its scene at each use.

#include "engine/core/id.h"

namespace engine {

class GameObject;

// The live object behind an id, or nullptr once it was destroyed or its scene replaced.
GameObject *resolveObject(ObjectId id);

template <class T>
class Ref {
public:
	Ref() = default;
	explicit Ref(ObjectId id) : id_(id) {}

	ObjectId id() const { return id_; }
	// The component of type T on the referenced object, or nullptr.
	T *get() const;
	T *operator->() const { return get(); }
	explicit operator bool() const { return get() != nullptr; }
	void reset() { id_ = {}; }
	bool operator==(const Ref &o) const { return id_ == o.id_; }

private:
	ObjectId id_; // the referenced object
};

// A reference to an object itself.
using ObjectRef = Ref<GameObject>;

} // namespace engine
