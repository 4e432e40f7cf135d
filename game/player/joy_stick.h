#pragma once
// JoyStick: a simpler drag control that moves the player by the drag from where the press began.

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"

namespace game {

// While the first finger (or the mouse) is held, each physics step moves Player directly (no velocity)
// by the drag from the press point, reversed in sign and at most 1 long, times speed times the step.
class JoyStick final : public engine::Component {
public:
	int speed = 5;            // units per second at full drag
	engine::ObjectRef Player; // what the drag moves

	bool held = false;   // state: a finger is down
	engine::Vec2 pointA; // state: the world point where the press began
	engine::Vec2 pointB; // state: the pointer's world point plus this object's position

	void onTick() override;
	void onPhysicsTick() override;

	static void describe(engine::Fields<JoyStick> &fields);
};

} // namespace game
