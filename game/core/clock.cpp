#include "game/core/clock.h"

#include "engine/data/content.h"
#include "engine/runtime/engine.h"
#include "engine/scene/registry.h"
#include "engine/store/save_store.h"
#include "game/core/keys.h"

namespace game {

std::string twoDigits(int value)
{
	return value >= 0 && value <= 9 ? "0" + std::to_string(value) : std::to_string(value);
}

int wrapped(std::int32_t value, int n)
{
	const int r = value % n;
	return r < 0 ? r + n : r;
}

void Clock::describe(engine::Fields<Clock> &fields)
{
	fields.add("ClockText", &Clock::ClockText);
	fields.add("DayText", &Clock::DayText);
	fields.add("LightCam", &Clock::LightCam);
	fields.add("Roz", &Clock::Roz);
	fields.add("Shab", &Clock::Shab);
	fields.add("Map", &Clock::Map);
	fields.add("Mine", &Clock::Mine);
	fields.add("Loading", &Clock::Loading);
	fields.add("BarfiLand", &Clock::BarfiLand);
	fields.add("IceFarmCode", &Clock::IceFarmCode);
	fields.state("hours", &Clock::hours);
	fields.state("mins", &Clock::mins);
	fields.state("HoursString", &Clock::HoursString);
	fields.state("MinsString", &Clock::MinsString);
	fields.state("timesh", &Clock::timesh);
	fields.state("loadshode", &Clock::loadshode);
	fields.state("SceneName", &Clock::SceneName);
}

void Clock::onBegin()
{
	SceneName = std::string(engine().sceneName());
	mins = wrapped(store().getInt(core_keys::kMins), 60);
	if(store().getInt(core_keys::kClockStarted) == 1) {
		hours = wrapped(store().getInt(core_keys::kHours), 24);
		// A scene entered at night or dusk shows that light at once instead of playing the change.
		if(!Mine) {
			if(hours <= 5 || hours >= 20) {
				setTrigger("ShabSabet");
				if(Map)
					showNightGroups(true);
			} else if(hours == 18 || hours == 19) {
				setTrigger("QrobSabet");
			}
		}
	} else {
		hours = 6;
	}
	// Formatted at once, so the time shows from the first frame rather than ":" until the first minute;
	// nothing is saved before the first minute step.
	HoursString = twoDigits(hours);
	MinsString = twoDigits(mins);
	showTime();
	showDay();
}

void Clock::onTick()
{
	// Each light check holds for every frame of its minute, so its trigger is set repeatedly.
	if(!Mine) {
		if(hours == 18 && mins == 0)
			setTrigger("Qrob");
		if(hours == 20 && mins == 0) {
			setTrigger("Shab");
			if(Map)
				showNightGroups(true);
		}
		if(hours == 5 && mins == 59) {
			setTrigger("Rooz");
			if(Map)
				showNightGroups(false);
		}
	}

	// The remainder below zero is dropped, so a minute lasts 0.6 s plus up to one frame.
	if(timesh <= 0) {
		minuteStep();
		timesh = kGameMinuteSeconds;
	} else {
		timesh -= time().dt;
	}

	if(hours == 5 && mins == 59 && !loadshode) {
		loadshode = true;
		store().addInt(core_keys::kDay, 1);
		store().requestBackup(); // each new day keeps a copy of the save
		showDay();
		if(SceneName == "Map") {
			// The map is rebuilt at 06:00 so every day-based object reads the new day as it starts.
			store().setInt(core_keys::kHours, 6);
			store().setInt(core_keys::kMins, 0);
			if(engine::GameObject *loading = Loading.get())
				loading->setActive(true);
			routines().start("LevelCo", LevelCo());
		} else if(BarfiLand) {
			if(engine::GameObject *farm = IceFarmCode.get())
				engine::callOperation(*farm, "CheckDay");
		}
	}
	if(hours == 6 && mins == 1)
		loadshode = false;
}

void Clock::minuteStep()
{
	mins = (mins + 1) % 60;
	if(mins == 0)
		hours = (hours + 1) % 24;
	MinsString = twoDigits(mins);
	HoursString = twoDigits(hours);
	store().setInt(core_keys::kHours, hours);
	store().setInt(core_keys::kMins, mins);
	store().setInt(core_keys::kClockStarted, 1);
	showTime();
}

void Clock::showTime()
{
	if(engine::Label *label = ClockText.get())
		label->text = HoursString + ":" + MinsString;
}

void Clock::showDay()
{
	engine::Label *label = DayText.get();
	if(!label)
		return;
	const std::string day = std::to_string(store().getInt(core_keys::kDay));
	const bool english = store().getString(core_keys::kLanguage) == core_keys::kEnglish;
	const std::string *word = engine().content().text(english ? "en" : "fa", "day");
	const std::string name = word ? *word : std::string("Day");
	// Persian is stored in display order, so the number stands to the left of the word.
	label->text = english ? name + " " + day : day + " " + name;
}

void Clock::setTrigger(const char *trigger)
{
	if(engine::Animator *animator = LightCam.get())
		animator->setTrigger(trigger);
}

void Clock::showNightGroups(bool night)
{
	if(engine::GameObject *day = Roz.get())
		day->setActive(!night);
	if(engine::GameObject *nightGroup = Shab.get())
		nightGroup->setActive(night);
}

engine::Routine Clock::LevelCo()
{
	co_await engine::WaitSeconds{0.5};
	engine().loadSceneAsync("Map");
}

} // namespace game
