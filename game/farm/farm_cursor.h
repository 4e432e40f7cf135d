#pragma once
// The farm view's keyboard and gamepad cursor: the move keys or the stick step a highlight from plot to
// plot, "use" works the chosen plot as a tap would, and the number keys press the seed buttons.

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"

namespace game {

// On the farm controls, so it runs only while the farm view is open.
class FarmCursor final : public engine::Component {
public:
	// Seconds a direction is held before the cursor steps again.
	static constexpr float kRepeatSeconds = 0.35f;
	// How far the stick or keys must push before a direction counts (0..1).
	static constexpr float kPushThreshold = 0.5f;

	engine::ObjectRef frame;   // the world highlight placed over the chosen plot
	engine::ObjectRef seedBar; // the seed buttons, in the order of the keys 1..9

	engine::ObjectRef plot; // state: the chosen plot
	engine::Vec2 held;      // state: the direction pushed now (one of the four, or zero)
	float heldFor = 0;      // state: seconds since the last step in that direction, real time
	bool fresh = false;     // state: the view opened this frame, so its "use" press is not for a plot

	// The view opened: starts on the plot nearest the player and shows the highlight.
	void onShown() override;
	// The view closed: hides the highlight.
	void onHidden() override;
	// Reads the move direction, "use" and the number keys.
	void onTick() override;

	// Moves the cursor to the nearest plot that way (a unit step such as {1, 0}); stays when there is none;
	// with no plot chosen (it was hidden) it starts near the player again.
	void Step(engine::Vec2 direction);
	// Works the chosen plot exactly as a tap on it would.
	void Use();
	// Presses seed button number (1..9); 0 puts the selected seed away.
	void Seed(int number);

	static void describe(engine::Fields<FarmCursor> &fields);

private:
	// Puts the cursor on the shown plot nearest the player (none when there is no plot).
	void startNearPlayer();
	// Puts the cursor and its frame on that plot, or hides the frame for none.
	void place(engine::GameObject *to);
};

} // namespace game
