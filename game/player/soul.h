#pragma once
// Soul: a soul that creatures leave behind; it counts itself into "roh" as it appears.

#include "engine/scene/component.h"
#include "engine/scene/fields.h"

namespace game {

// On soul templates: each copy adds one soul when it starts.
class Soul final : public engine::Component {
public:
	void onBegin() override;
	static void describe(engine::Fields<Soul> &fields);
};

} // namespace game
