#pragma once
// hint: a first-day hint, shown once and then never again.

#include "engine/scene/component.h"
#include "engine/scene/fields.h"

namespace game {

// Shows Txt on day 0 the first time; its saved key is its own object's name.
class Hint final : public engine::Component {
public:
	engine::ObjectRef Txt; // the hint text to show

	// Shows the hint and marks it seen, or removes its object when it was seen or day 0 is over.
	void onBegin() override;
	// Binds the setting; the object name is a saved key.
	static void describe(engine::Fields<Hint> &fields);
};

} // namespace game
