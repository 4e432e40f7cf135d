/*
 * Counts game time down in timesh, steps the clock one minute when it runs out, and saves each
 * step. onBegin must load the time first, since the steps continue from hours and mins.
 */
#include "game/core/mini_gam_clock.h"

#include "engine/store/save_store.h"
#include "game/core/clock.h"
#include "game/core/keys.h"

namespace game {

void MiniGamClock::describe(engine::Fields<MiniGamClock> &fields)
{
	fields.state("hours", &MiniGamClock::hours);
	fields.state("mins", &MiniGamClock::mins);
	fields.state("HoursString", &MiniGamClock::HoursString);
	fields.state("MinsString", &MiniGamClock::MinsString);
	fields.state("timesh", &MiniGamClock::timesh);
	fields.state("loadshode", &MiniGamClock::loadshode);
}

void MiniGamClock::onBegin()
{
	mins = wrapped(store().getInt(core_keys::kMins), 60);
	// A save whose clock has never run starts at hour 6.
	hours =
	    store().getInt(core_keys::kClockStarted) == 1 ? wrapped(store().getInt(core_keys::kHours), 24) : 6;
}

void MiniGamClock::onTick()
{
	// The same minute as the map's clock: 0.6 s, the remainder below zero dropped.
	if(timesh <= 0) {
		minuteStep();
		timesh = kGameMinuteSeconds;
	} else {
		timesh -= time().dt;
	}
	// The day rises at 5:59, not at midnight. That minute spans many ticks, and without loadshode
	// each would add a day.
	if(hours == 5 && mins == 59 && !loadshode) {
		loadshode = true;
		store().addInt(core_keys::kDay, 1);
		store().requestBackup(); // each new day keeps a copy of the save
	}
}

void MiniGamClock::minuteStep()
{
	// 23:59 becomes 0:00 here, with the day left alone.
	if(mins == 59) {
		mins = 0;
		hours += 1;
		if(hours == 24)
			hours = 0;
	} else {
		mins += 1;
	}
	MinsString = twoDigits(mins);
	HoursString = twoDigits(hours);
	store().setInt(core_keys::kHours, hours);
	store().setInt(core_keys::kMins, mins);
	// Makes the next onBegin take the saved hour instead of 6.
	store().setInt(core_keys::kClockStarted, 1);
}

} // namespace game
