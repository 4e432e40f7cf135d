#pragma once
// CheckHead: hides its own object until a saved count reaches a need.

#include "engine/scene/component.h"
#include "engine/scene/fields.h"

#include <string>

namespace game {

// Deactivates its own object when the count under esm is below tedadNeed.
class CheckHead final : public engine::Component {
public:
	std::string esm;   // the saved key of the count
	int tedadNeed = 0; // the count needed to stay shown

	// Checks the count once.
	void onBegin() override;
	// Binds the settings.
	static void describe(engine::Fields<CheckHead> &fields);
};

} // namespace game
