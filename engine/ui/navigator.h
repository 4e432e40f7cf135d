#pragma once
// ButtonNavigator: on a panel, lets a keyboard or gamepad player walk a focus over the panel's buttons with
// the move direction and press the focused one with an action, as a finger would. A tab (`Button.tab`) is
// chosen as the focus reaches it and carries no frame: its own highlight marks it.

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"

#include <string>

namespace engine {

class Button;

class ButtonNavigator final : public Component {
public:
	ObjectRef frame;                     // marker put over the focused button and shown (optional)
	std::string pressAction = "confirm"; // input action that presses the focused button
	float repeatSeconds = 0.35f;         // real seconds a held direction waits before stepping again
	float framePadding = 8;              // canvas units the frame is larger than the button on each axis

	// The object of the focused button, or nullptr when the panel has none.
	GameObject *focused() const;

	void onShown() override;
	void onHidden() override;
	void onTick() override;

	static void describe(Fields<ButtonNavigator> &fields);

private:
	// A usable target: an active, enabled, interactable Button under the panel.
	bool usable(const GameObject *o) const;
	GameObject *firstButton() const;
	// The nearest usable button from the focus within 45 degrees of `dir` (from a tab, else the nearest on that
	// side), or nullptr.
	GameObject *nearestToward(Vec2 dir) const;
	void placeFrame();
	// Presses and releases a usable button, as a finger would.
	void press(GameObject &target);

	ObjectRef focus_;       // the focused button's object
	Vec2 heldDir_;          // the four-way direction held last frame, zero when none
	double nextRepeat_ = 0; // real time (s) at which the held direction steps again
};

} // namespace engine
