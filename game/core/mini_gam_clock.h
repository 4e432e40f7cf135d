#pragma once
// MiniGamClock: the game clock of mini-game scenes, with no display and no reload.

#include "engine/scene/component.h"
#include "engine/scene/fields.h"

#include <string>

namespace game {

// Keeps the saved time running during a mini-game and raises the day at most once per visit.
class MiniGamClock final : public engine::Component {
public:
	int hours = 0;           // state: hour of the day, 0-23
	int mins = 0;            // state: minute of the hour, 0-59
	std::string HoursString; // state: two-digit hours, formatted at each minute step
	std::string MinsString;  // state: two-digit minutes, formatted at each minute step
	float timesh = 0.6f;     // state: game seconds left until the next minute
	bool loadshode = false;  // state: the day was raised in this visit; never cleared

	void onBegin() override; // takes the saved time
	void onTick() override;  // the minute tick, then the once-a-visit day change

	static void describe(engine::Fields<MiniGamClock> &fields);

private:
	void minuteStep(); // one game minute on, saved
};

} // namespace game
