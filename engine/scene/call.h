#pragma once
// A bound operation call held by a button or other data: target object, component type, operation, arguments.

#include "engine/scene/ref.h"
#include "engine/scene/value.h"

#include <vector>

namespace engine {

struct ComponentType;
struct OperationInfo;

struct Call {
	ObjectRef target;                    // the object whose component is called
	const ComponentType *type = nullptr; // the component type on the target
	const OperationInfo *op = nullptr;   // the operation of that type
	std::vector<Value> args;             // arguments, already converted to the operation's types

	// Calls it; does nothing when the target or its component is gone.
	void invoke() const;
};

} // namespace engine
