/*
 * Chooses a night, indoor dusk or day look from the clock's hour on each tick, and does nothing
 * without a clock. The look is applied afresh every time, so it also corrects itself after the
 * hour jumps, as when the player sleeps.
 */
#include "game/core/window_day_night.h"

#include "engine/scene/scene.h"
#include "game/core/clock.h"

namespace game {

void windowDayNight::describe(engine::Fields<windowDayNight> &fields)
{
	fields.add("WindowDay", &windowDayNight::WindowDay);
	fields.add("WindowNight", &windowDayNight::WindowNight);
	fields.add("noor", &windowDayNight::noor);
	fields.add("Ornge", &windowDayNight::Ornge);
	fields.add("inside", &windowDayNight::inside);
	fields.add("duskSky", &windowDayNight::duskSky);
}

void windowDayNight::onBegin()
{
	clock_ = engine::refTo<Clock>(scene().findComponent<Clock>());
}

void windowDayNight::onTick()
{
	const Clock *clock = clock_.get();
	if(!clock)
		return;
	const int hours = clock->hours;
	// Hour 5 is still night and 6 is day; 19 is dusk indoors but plain day outdoors; 20 is night
	// again.
	if(hours <= 5 || hours >= 20) {
		showNight(true);
	} else if((hours == 18 || hours == 19) && inside) {
		// Indoors at dusk the lamps turn orange, and the day window shows an evening sky rather than noon.
		for(const auto &ref : noor)
			if(engine::Sprite *sprite = ref.get())
				sprite->color = Ornge;
		showNight(false);
		tintDay(duskSky);
	} else {
		showNight(false);
		// White removes the dusk tint, which would otherwise stay on the day pictures.
		tintDay({1, 1, 1, 1});
	}
}

void windowDayNight::tintDay(engine::Color tint)
{
	for(const auto &ref : WindowDay)
		if(engine::GameObject *o = ref.get())
			if(auto *sprite = o->get<engine::Sprite>())
				sprite->color = tint;
}

void windowDayNight::showNight(bool night)
{
	for(const auto &ref : WindowDay)
		if(engine::GameObject *o = ref.get())
			o->setActive(!night);
	for(const auto &ref : WindowNight)
		if(engine::GameObject *o = ref.get())
			o->setActive(night);
}

} // namespace game
