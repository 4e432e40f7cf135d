/*
 * Fixes the weather once per saved day and shows built sprinklers. The roll is stored with the day
 * it was made for, so later loads of that day repeat the result instead of drawing again.
 * Sprinklers work differently: their store key is checked every frame, so a newly built one
 * appears without reloading the scene.
 */
#include "game/farm/may_rain.h"

#include "engine/anim/animator.h"
#include "engine/core/rng.h"
#include "engine/store/save_store.h"
#include "game/core/keys.h"
#include "game/farm/keys.h"

#include <algorithm>

namespace game {

void MayRain::describe(engine::Fields<MayRain> &fields)
{
	fields.add("Anim", &MayRain::Anim);
	fields.add("BaronPartcle", &MayRain::BaronPartcle);
	fields.add("seda", &MayRain::seda);
	fields.state("ShansBaran", &MayRain::ShansBaran);
	fields.state("Raining", &MayRain::Raining);
}

void MayRain::onBegin()
{
	engine::SaveStore &s = store();
	const int day = s.getInt(core_keys::kDay);
	const int rolledFor = s.getInt(farm_keys::kRainDay);
	// With 3 saved and today being day 4, a new roll is drawn and stored; loading day 4 again
	// takes the equal branch and reads that roll back.
	if(rolledFor < day) {
		ShansBaran = rng().range(1, kRollMax);
		s.setInt(farm_keys::kRainChance, ShansBaran);
		s.setInt(farm_keys::kRainDay, day);
		Raining = ShansBaran == kRainRoll;
	} else if(rolledFor == day) {
		ShansBaran = s.getInt(farm_keys::kRainChance);
		Raining = ShansBaran == kRainRoll;
	}
	// A roll saved for a later day than today (the day went back) brings no rain of its own.
	if(!Raining)
		return;
	if(engine::Animator *anim = Anim.get())
		anim->setBool("baron", true);
	if(engine::GameObject *rain = BaronPartcle.get())
		rain->setActive(true);
	if(engine::GameObject *sound = seda.get())
		sound->setActive(false);
}

void spinkler::describe(engine::Fields<spinkler> &fields)
{
	fields.add("Name", &spinkler::Name).required();
	fields.add("Spinkler", &spinkler::Spinkler);
	fields.add("Zaminesh", &spinkler::Zaminesh);
	fields.action("Spinkler1", &spinkler::Spinkler1);
}

void spinkler::onLateTick()
{
	Spinkler1();
}

void spinkler::Spinkler1()
{
	// Any value but 1 leaves both groups as they are, and nothing here reverses the swap.
	if(store().getInt(Name) != 1)
		return;
	// The cap keeps a list shorter than two from being read past its end.
	const std::size_t shown = std::min<std::size_t>(2, Spinkler.size());
	for(std::size_t i = 0; i < shown; ++i)
		if(engine::GameObject *o = Spinkler[i].get())
			o->setActive(true);
	const std::size_t hidden = std::min<std::size_t>(2, Zaminesh.size());
	for(std::size_t i = 0; i < hidden; ++i)
		if(engine::GameObject *o = Zaminesh[i].get())
			o->setActive(false);
}

void Unpack::describe(engine::Fields<Unpack> &)
{}

void Unpack::onBegin()
{
	object().setParent(nullptr);
}

} // namespace game
