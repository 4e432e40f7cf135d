#pragma once
// DeleteTree: removes its object for good once a saved counter is above 0 (a tree cleared for a building).

#include "engine/scene/component.h"
#include "engine/scene/fields.h"

#include <string>

namespace game {

class DeleteTree final : public engine::Component {
public:
	std::string esm; // the saved counter; above 0 removes this object

	// Removes the object when the counter is set.
	void onBegin() override;

	static void describe(engine::Fields<DeleteTree> &fields);
};

} // namespace game
