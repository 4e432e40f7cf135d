#pragma once
// CheckSaveTrue: shows or hides an object when a saved flag is set.

#include "engine/scene/component.h"
#include "engine/scene/fields.h"

#include <string>

namespace game {

// When the saved int under Name is 1, sets Chiz active or inactive as faal says; otherwise leaves it.
class CheckSaveTrue final : public engine::Component {
public:
	std::string Name;       // the saved key to test
	engine::ObjectRef Chiz; // the object to show or hide
	bool faal = false;      // the active state Chiz takes when the key is 1

	// Checks the key once.
	void onBegin() override;
	// Binds the settings.
	static void describe(engine::Fields<CheckSaveTrue> &fields);
};

} // namespace game
