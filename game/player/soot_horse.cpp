/*
 * Ties the whistle button to a timed sequence. Begin reveals the button, a press plays the whistle
 * and raises the overlay at once, and the Wait routine does the rest in steps, finishing 0.35 +
 * 0.3 + 0.45 = 1.1 seconds later.
 */
#include "game/player/soot_horse.h"

#include "engine/core/rng.h"
#include "engine/scene/object.h"
#include "engine/store/save_store.h"

namespace game {

void SootHorse::describe(engine::Fields<SootHorse> &fields)
{
	fields.add("Esm", &SootHorse::Esm).required();
	fields.add("Btn", &SootHorse::Btn);
	fields.add("Horse", &SootHorse::Horse).required();
	fields.add("Plyr", &SootHorse::Plyr).required();
	fields.add("Black", &SootHorse::Black);
	fields.add("Sot", &SootHorse::Sot);
	fields.add("Asb", &SootHorse::Asb);
	fields.action("Soot", &SootHorse::Soot);
}

void SootHorse::onBegin()
{
	// A saved value other than 1 leaves the button as the scene has it.
	if(store().getInt(Esm) == 1)
		if(engine::GameObject *btn = Btn.get())
			btn->setActive(true);
}

void SootHorse::playAtRandomPitch(engine::AudioSource *source)
{
	if(!source)
		return;
	source->pitch = rng().range(kPitchLow, kPitchHigh);
	source->play();
}

void SootHorse::Soot()
{
	playAtRandomPitch(Sot.get());
	if(engine::GameObject *black = Black.get())
		black->setActive(true);
	routines().start("Wait", Wait());
}

engine::Routine SootHorse::Wait()
{
	co_await engine::WaitSeconds{kArriveDelay};
	{
		// Looked up after the wait, not before, since either object may have gone in the meantime.
		engine::GameObject *horse = Horse.get();
		engine::GameObject *player = Plyr.get();
		if(horse && player)
			horse->setWorldPosition(player->worldPosition().xy());
	}
	co_await engine::WaitSeconds{kNeighDelay};
	playAtRandomPitch(Asb.get());
	co_await engine::WaitSeconds{kClearDelay};
	if(engine::GameObject *black = Black.get())
		black->setActive(false);
}

} // namespace game
