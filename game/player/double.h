#pragma once
// Double: the double-collection period a reward ad grants; pick-ups count twice while it runs.

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"
#include "game/core/pick_ups.h"

namespace game {

// On the player. The seconds left live in "DoubleSecends", so a period goes on in the next scene.
class Double final : public engine::Component, public PickUpDoubler {
public:
	engine::ObjectRef GetItem; // the extra collector: while shown, pick-ups count twice
	engine::ObjectRef Partcl;  // its effect around the player

	void onBegin() override; // goes on with a period saved from another scene

	void Shorokon(); // starts (or restarts) counting "DoubleSecends" down, one a second
	// While its extra collector (GetItem) is shown, pick-ups count twice.
	bool doublesPickUps() const override;

	static void describe(engine::Fields<Double> &fields);

private:
	void show(bool on);
	engine::Routine doubletime();
};

} // namespace game
