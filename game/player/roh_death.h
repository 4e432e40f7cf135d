#pragma once
// RohDeath: the death screen's soul price of a revival, "souls/price", white when affordable.

#include "engine/scene/component.h"
#include "engine/scene/fields.h"

#include <cstdint>

namespace game {

// Souls a revival costs at a level: level + 15 (clamped to the int range).
std::int32_t revivalPrice(std::int32_t level);

// On a label of the death screen.
class RohDeath final : public engine::Component {
public:
	void onLateTick() override;
	static void describe(engine::Fields<RohDeath> &fields);
};

} // namespace game
