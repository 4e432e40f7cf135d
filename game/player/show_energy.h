#pragma once
// showEnergy: a second energy display for other screens, read from the store every frame.

#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"
#include "engine/ui/ui.h"

namespace game {

// Shows the saved "CurEnergy"; label and image turn red below 1 (too tired to work).
class showEnergy final : public engine::Component {
public:
	engine::Ref<engine::Label> txt; // the energy value label
	engine::Ref<engine::Image> img; // the energy icon; may be empty

	void onTick() override; // reads the store and redraws

	static void describe(engine::Fields<showEnergy> &fields);
};

} // namespace game
