#pragma once
// DestroyAfterSec: removes its object a set time after it starts (floating numbers, hit effects, blood).

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

namespace game {

class DestroyAfterSec final : public engine::Component {
public:
	float Secs = 1; // seconds of game time before the object is removed

	void onBegin() override; // starts the countdown

	static void describe(engine::Fields<DestroyAfterSec> &fields);

private:
	engine::Routine timetoDes();
};

} // namespace game
