#pragma once
// Clock: the game time on screen, the dusk, night and morning light, and the day change.

#include "engine/anim/animator.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"
#include "engine/ui/ui.h"

#include <cstdint>
#include <string>

namespace game {

// Seconds of game time in one game minute.
inline constexpr float kGameMinuteSeconds = 0.6f;

// Two-digit form of an hour or a minute ("07", "12").
std::string twoDigits(int value);
// A saved minute or hour outside 0..n-1 (a damaged save) brought into range the way the clock counts.
int wrapped(std::int32_t value, int n);

// One per playable scene: a game minute every 0.6 s, saved; drives the light and raises the day.
class Clock final : public engine::Component {
public:
	engine::Ref<engine::Label> ClockText;   // the on-screen clock; may be empty
	engine::Ref<engine::Label> DayText;     // the on-screen day number ("Day 3"); may be empty
	engine::Ref<engine::Animator> LightCam; // the lighting camera's animator for light changes; may be empty
	engine::ObjectRef Roz;                  // the scene's daytime objects
	engine::ObjectRef Shab;                 // the scene's night-time objects
	bool Map = false;                       // this scene has Roz/Shab groups to switch
	bool Mine = false;                      // underground: no light changes at all
	engine::ObjectRef Loading;              // loading screen shown while the map reloads at a new day
	bool BarfiLand = false;                 // the ice land: a new day runs the ice farm's day check
	engine::ObjectRef IceFarmCode;          // the ice farm whose CheckDay runs at a new day; may be empty

	int hours = 0;                     // state: hour of the day, 0-23; read by many components
	int mins = 0;                      // state: minute of the hour, 0-59
	std::string HoursString;           // state: two-digit hours, formatted at start and at each minute step
	std::string MinsString;            // state: two-digit minutes, formatted at start and at each minute step
	float timesh = kGameMinuteSeconds; // state: game seconds left until the next minute
	bool loadshode = false;            // state: this morning's day change is done; cleared at 06:01
	std::string SceneName;             // state: the active scene's name, taken at start

	void onBegin() override; // takes the saved time and shows the light of that hour at once
	void onTick() override;  // light checks, the minute tick and the day change, in that order

	static void describe(engine::Fields<Clock> &fields);

private:
	void minuteStep();                    // one game minute on, saved, and shown
	void showTime();                      // writes HoursString:MinsString to the label
	void showDay();                       // writes the day number to DayText
	void setTrigger(const char *trigger); // sets a trigger on the light animator, if any
	void showNightGroups(bool night);     // switches the Roz and Shab groups
	engine::Routine LevelCo();            // reloads the map half a second after the day change
};

} // namespace game
