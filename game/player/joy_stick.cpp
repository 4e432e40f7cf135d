/*
 * Moves an object by dragging: onTick records where the press began and where the pointer is now,
 * and onPhysicsTick turns the difference into a step.
 */
#include "game/player/joy_stick.h"

#include "engine/runtime/engine.h"
#include "engine/scene/object.h"
#include "engine/ui/ui.h"

namespace game {

void JoyStick::describe(engine::Fields<JoyStick> &fields)
{
	fields.add("speed", &JoyStick::speed);
	fields.add("Player", &JoyStick::Player).required();
	fields.state("held", &JoyStick::held);
	fields.state("pointA", &JoyStick::pointA);
	fields.state("pointB", &JoyStick::pointB);
}

void JoyStick::onTick()
{
	const auto &touches = engine().input.touches();
	const engine::Camera *camera = engine::ui::mainCamera(scene());
	if(touches.empty() || !camera) {
		held = false;
		return;
	}
	const engine::Touch &first = touches.front();
	const engine::Vec2 world = camera->screenToWorld(first.screen, engine().screenSize);
	// A fresh touch also resets the start point when the last one ended and this one began between
	// two ticks.
	if(!held || first.began)
		pointA = world;
	pointB = world + object().worldPosition().xy();
	held = true;
}

void JoyStick::onPhysicsTick()
{
	engine::GameObject *player = Player.get();
	if(!held || !player)
		return;
	engine::Vec2 d = pointB - pointA;
	// Only long drags are shortened, so a short one moves slower. With speed 5, a 0.02 s step and
	// a drag of 3 to the right, the object moves 0.1 to the left.
	if(const float len = d.length(); len > 1)
		d = d * (1 / len);
	const engine::Vec2 step = d * (-1.0f * static_cast<float>(speed) * static_cast<float>(time().dt));
	const engine::Vec3 at = player->worldPosition();
	player->setWorldPosition(engine::Vec3{at.x + step.x, at.y + step.y, at.z});
}

} // namespace game
