#pragma once
// SoulInven: the souls label.

#include "engine/scene/component.h"
#include "engine/scene/fields.h"

namespace game {

// On a label: shows "roh" every frame.
class SoulInven final : public engine::Component {
public:
	void onTick() override;
	static void describe(engine::Fields<SoulInven> &fields);
};

} // namespace game
