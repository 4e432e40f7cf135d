#pragma once
// RandomLight: a flickering lamp that swaps between two looks at random moments.

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"

namespace game {

// Shows Sprite, then Sprite2, each after a random wait of 0-2 s, for as long as the lamp is active.
class RandomLight final : public engine::Component {
public:
	engine::ObjectRef Sprite;  // the first look of the light
	engine::ObjectRef Sprite2; // the second look of the light

	// Longest random wait between two swaps, game seconds.
	static constexpr float kMaxWait = 2.0f;

	void onBegin() override; // starts the flicker

	static void describe(engine::Fields<RandomLight> &fields);

private:
	void show(const engine::ObjectRef &on,
	          const engine::ObjectRef &off); // activates one look, hides the other
	engine::Routine LightsOn();              // the endless random swaps
};

} // namespace game
