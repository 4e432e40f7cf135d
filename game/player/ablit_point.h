#pragma once
// AblitPoint: the unspent skill points label, and a debug key that grants one.

#include "engine/scene/component.h"
#include "engine/scene/fields.h"

namespace game {

// On a label. The Q key adds a point only while debug aids are on (see give_money.h).
class AblitPoint final : public engine::Component {
public:
	bool debugOn = false; // state: the Q key works; taken from the debug switch at creation

	void onCreate() override;
	void onTick() override; // shows "point"; Q adds one when debugging

	static void describe(engine::Fields<AblitPoint> &fields);
};

} // namespace game
