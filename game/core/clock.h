#pragma once
// Clock: the game's hours and minutes on screen, the light changes of dusk, night and morning, and the day change.

#include "engine/anim/animator.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"
#include "engine/ui/ui.h"

#include <string>

namespace game {

// Seconds of game time in one game minute.
inline constexpr float kGameMinuteSeconds = 0.6f;

// Two-digit form of an hour or a minute ("07", "12").
std::string twoDigits(int value);

// One per playable scene: advances a game minute every 0.6 s, saves the time, drives the light and raises the day.
class Clock final : public engine::Component {
public:
	engine::Ref<engine::Label> ClockText; // the on-screen clock; may be empty
	engine::Ref<engine::Animator>
	    LightCam;                  // the lighting camera whose animator plays the light changes; may be empty
	engine::ObjectRef Roz;         // the scene's daytime objects
	engine::ObjectRef Shab;        // the scene's night-time objects
	bool Map = false;              // this scene has Roz/Shab groups to switch
	bool Mine = false;             // underground: no light changes at all
	engine::ObjectRef Loading;     // loading screen shown while the map reloads at a new day
	bool BarfiLand = false;        // the ice land: a new day runs the ice farm's day check
	engine::ObjectRef IceFarmCode; // the ice farm whose CheckDay runs at a new day; may be empty

	int hours = 0;                     // state: hour of the day, 0-23; read by many components
	int mins = 0;                      // state: minute of the hour, 0-59
	std::string HoursString;           // state: two-digit hours, formatted at each minute step
	std::string MinsString;            // state: two-digit minutes, formatted at each minute step
	float timesh = kGameMinuteSeconds; // state: game seconds left until the next minute
	bool loadshode = false;            // state: this morning's day change is done; cleared at 06:01
	std::string SceneName;             // state: the active scene's name, taken at start

	void onBegin() override;
	void onTick() override;

	static void describe(engine::Fields<Clock> &fields);

private:
	void minuteStep();
	void showTime();
	void setTrigger(const char *trigger);
	void showNightGroups(bool night);
	engine::Routine LevelCo();
};

} // namespace game
