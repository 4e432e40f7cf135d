#pragma once
// windowDayNight: windows and lamps that show their day or night look by the scene clock's hour.

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"
#include "engine/ui/ui.h"

#include <vector>

namespace game {

class Clock;

// Switches a set of day and night window objects every frame, or tints lamps orange at dusk indoors.
class windowDayNight final : public engine::Component {
public:
	std::vector<engine::ObjectRef> WindowDay;      // objects shown by day (06:00-17:59, and dusk outdoors)
	std::vector<engine::ObjectRef> WindowNight;    // objects shown by night (20:00-05:59)
	std::vector<engine::Ref<engine::Sprite>> noor; // light sprites tinted at dusk indoors
	engine::Color Ornge;                           // tint of the noor sprites at dusk
	bool inside = false;                           // these windows are inside a building
	// Tint of the day windows' pictures at dusk indoors, so the sky in them follows the evening.
	engine::Color duskSky{0.98f, 0.62f, 0.42f, 1};

	void onBegin() override; // finds the scene's clock
	void onTick() override;  // shows the look of the clock's hour

	static void describe(engine::Fields<windowDayNight> &fields);

private:
	void showNight(bool night);       // activates one set of windows and deactivates the other
	void tintDay(engine::Color tint); // tints the day windows' pictures

	engine::Ref<Clock> clock_; // the scene's clock, found at start; empty when the scene has none
};

} // namespace game
