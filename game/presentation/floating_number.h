#pragma once
// FloatingNumber: a number that rises over the world point it was made at (damage, hunger, shield hits).

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"
#include "engine/scene/template_ref.h"
#include "engine/ui/ui.h"

#include <optional>

namespace game {

// On the root of a floating-number template: a UI object (RectTransform and Label) laid over the world.
class FloatingNumber final : public engine::Component {
public:
	engine::Ref<engine::Label> txt; // the label that shows the number; its own object's when empty
	int DamageNumber = 0;           // the number shown; set by the creator right after copying
	float MoveSpeed = 1;            // world units per second it rises
	engine::Vec2 worldAt;           // state: the world point it floats over, rising by MoveSpeed

	void onCreate() override; // takes the world point it was copied at
	void onTick() override;   // shows the number, rises, and lays its rectangle over its world point

	static void describe(engine::Fields<FloatingNumber> &fields);

private:
	void place(); // puts the RectTransform over worldAt as seen by the main camera
};

// Copies a floating-number template over a world point, under the scene's first canvas, showing `number`
// (in `color` when given). Returns the copy, or nullptr when the template is empty or there is no canvas.
engine::GameObject *spawnFloatingNumber(engine::Scene &scene, const engine::TemplateRef &tmpl,
                                        engine::Vec2 worldAt, int number,
                                        std::optional<engine::Color> color = std::nullopt);

} // namespace game
