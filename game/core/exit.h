#pragma once
// exit: the quit button.

#include "engine/scene/component.h"
#include "engine/scene/fields.h"

namespace game {

// Closes the game in order: the runner flushes the save and shuts down. Hidden where the platform has no
// way to close the game (a browser page).
class Exit final : public engine::Component {
public:
	void onBegin() override;
	// The button's operation.
	void exiting();
	// Binds exiting.
	static void describe(engine::Fields<Exit> &fields);
};

} // namespace game
