#pragma once
// A handle to the object that carries a contract (an interface found on its components), so it reads
// null once that object is gone, like any component handle.

#include "engine/scene/object.h"

namespace game {

template <class T>
engine::Ref<T> contractRef(const T *contract)
{
	return engine::refTo<T>(dynamic_cast<const engine::Component *>(contract));
}

} // namespace game
