/*
 * Keeps a number hovering over a point in the world while drawing it on a canvas. The spawner
 * copies the template under a root canvas and fills in point and value; after that each tick
 * rewrites the text, raises worldAt and has place() project it through the main camera again, so
 * the number stays over its point as the camera moves.
 */
#include "game/presentation/floating_number.h"

#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"

namespace game {

void FloatingNumber::describe(engine::Fields<FloatingNumber> &fields)
{
	fields.add("txt", &FloatingNumber::txt);
	fields.add("DamageNumber", &FloatingNumber::DamageNumber);
	fields.add("MoveSpeed", &FloatingNumber::MoveSpeed);
	fields.state("worldAt", &FloatingNumber::worldAt);
}

void FloatingNumber::onCreate()
{
	worldAt = object().worldPosition().xy();
	if(!txt.get())
		txt = engine::refTo<engine::Label>(get<engine::Label>());
	place();
}

void FloatingNumber::onTick()
{
	if(engine::Label *label = txt.get())
		label->text = std::to_string(DamageNumber);
	const float rise = MoveSpeed * time().dt;
	worldAt.y += rise;
	object().localPosition.y += rise;
	place();
}

void FloatingNumber::place()
{
	engine::RectTransform *rect = get<engine::RectTransform>();
	const engine::GameObject *parent = object().parent();
	// Only a direct child of a canvas is laid out here; elsewhere just the localPosition rise in
	// onTick moves it.
	if(!rect || !parent || !parent->get<engine::Canvas>())
		return;
	const engine::Camera *camera = engine::ui::mainCamera(scene());
	if(!camera)
		return;
	const engine::Vec2 screenSize = engine().screenSize;
	// Both anchors at one corner make pos an offset from that corner.
	rect->anchorMin = rect->anchorMax = engine::Vec2{0, 0};
	rect->pos = engine::ui::screenToCanvas(camera->worldToScreen(worldAt, screenSize), screenSize);
}

engine::GameObject *spawnFloatingNumber(engine::Scene &scene, const engine::TemplateRef &tmpl,
                                        engine::Vec2 worldAt, int number, std::optional<engine::Color> color)
{
	if(!tmpl)
		return nullptr;
	engine::GameObject *canvas = nullptr;
	scene.forEachObject([&](engine::GameObject &o) {
		if(o.parent() == nullptr && o.get<engine::Canvas>() && o.activeInHierarchy())
			canvas = &o;
		// Returning false ends the search at the first match.
		return canvas == nullptr;
	});
	if(!canvas)
		return nullptr;
	engine::GameObject *copy = scene.instantiate(tmpl, engine::Vec3{worldAt.x, worldAt.y, 0}, 0, canvas);
	if(!copy)
		return nullptr;
	if(FloatingNumber *floating = copy->get<FloatingNumber>()) {
		floating->worldAt = worldAt;
		floating->DamageNumber = number;
		if(engine::Label *label = floating->txt.get()) {
			// Set here so the template's own text is replaced without waiting for onTick.
			label->text = std::to_string(number);
			if(color)
				label->color = *color;
		}
	}
	return copy;
}

} // namespace game
