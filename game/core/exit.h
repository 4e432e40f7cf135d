#pragma once
// exit: the quit button.

#include "engine/scene/component.h"
#include "engine/scene/fields.h"

namespace game {

// Closes the game in order: the runner flushes the save and shuts down.
class Exit final : public engine::Component {
public:
	// The button's operation.
	void exiting();
	// Binds exiting.
	static void describe(engine::Fields<Exit> &fields);
};

} // namespace game
