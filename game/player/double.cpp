/*
 * Keeps a timed double-collection period whose remaining seconds live in the store. Shorokon shows
 * the collector and starts the countdown, which hides it again at the end; doublesPickUps reads
 * that visibility instead of a flag of its own.
 */
#include "game/player/double.h"

#include "engine/fx/particle_emitter.h"
#include "engine/scene/scene.h"
#include "engine/store/save_store.h"
#include "game/player/keys.h"

namespace game {

bool Double::doublesPickUps() const
{
	const engine::GameObject *collector = GetItem.get();
	return live() && collector && collector->activeInHierarchy();
}

void Double::describe(engine::Fields<Double> &fields)
{
	fields.add("GetItem", &Double::GetItem).required();
	fields.add("Partcl", &Double::Partcl);
	fields.action("Shorokon", &Double::Shorokon);
}

void Double::onBegin()
{
	// Seconds left over from an earlier scene resume here; otherwise the collector and its effect
	// start hidden.
	if(store().getInt(player_keys::kDoubleSecends) > 0)
		Shorokon();
	else
		show(false);
}

void Double::Shorokon()
{
	// A second grant while a period runs must not count the seconds down twice as fast.
	routines().stop("doubletime");
	show(true);
	routines().start("doubletime", doubletime());
}

void Double::show(bool on)
{
	if(engine::GameObject *collector = GetItem.get())
		collector->setActive(on);
	if(engine::GameObject *effect = Partcl.get()) {
		effect->setActive(on);
		if(auto *emitter = effect->get<engine::ParticleEmitter>()) {
			if(on)
				emitter->play();
			else
				emitter->stop();
		}
	}
}

engine::Routine Double::doubletime()
{
	for(;;) {
		co_await engine::WaitSeconds{1};
		// Each second is taken off the saved value, so a grant added meanwhile lengthens the
		// period. From 2 it goes to 1, then 0, and ends.
		if(store().addInt(player_keys::kDoubleSecends, -1) <= 0)
			break;
	}
	show(false);
}

} // namespace game
