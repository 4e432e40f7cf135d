#pragma once
// animationFloat: turns a moving character (not the player) to face the way it moves.

#include "engine/scene/component.h"
#include "engine/scene/fields.h"

namespace game {

// Every frame, a sideways move of more than 0.01 units flips the object's x scale to face it
// (positive faces right, like the art).
class animationFloat final : public engine::Component {
public:
	// Sideways movement in one frame, world units, below which the facing is kept.
	static constexpr float kMinMove = 0.01f;

	float lastX = 0; // state: the object's world x at the previous frame
	float z = 1;     // state: the size of the object's scale, taken at start

	void onBegin() override;
	void onTick() override;

	static void describe(engine::Fields<animationFloat> &fields);
};

} // namespace game
