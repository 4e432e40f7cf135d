/*
 * Moves the player between scenes through doors. The player's sensor holds the door in reach in
 * dorcode and shows a button meanwhile; OpenUp passes the press to that door's OpenDoor, which
 * checks the opening hours and that the scene exists before it starts the LevelCo routine. LevelCo
 * raises the loading screen, waits for the load and lowers the screen again only if the load
 * failed.
 */
#include "game/world/doors.h"

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/data/content.h"
#include "engine/runtime/engine.h"
#include "engine/scene/load_state.h"
#include "engine/scene/scene.h"
#include "game/core/clock.h"
#include "game/core/contract_ref.h"

#include <memory>

namespace game {

void DoorHome::describe(engine::Fields<DoorHome> &fields)
{
	fields.add("lvlName", &DoorHome::lvlName).required();
	fields.add("loadingscene", &DoorHome::loadingscene);
	fields.add("Seda", &DoorHome::Seda);
	fields.add("Job", &DoorHome::Job);
	fields.add("MinH", &DoorHome::MinH).atLeast(0).atMost(24);
	fields.add("MaxH", &DoorHome::MaxH).atLeast(0).atMost(24);
	fields.add("SaatKari", &DoorHome::SaatKari);
	fields.state("clock", &DoorHome::clock);
	fields.action("OpenDoor", &DoorHome::OpenDoor);
}

void DoorHome::onBegin()
{
	if(Job)
		clock = engine::refTo<Clock>(scene().findComponent<Clock>(true));
}

void DoorHome::OpenDoor()
{
	if(Job) {
		const Clock *c = clock.get();
		// With no clock the hour counts as 0, so a workplace opening at 8 stays shut and one
		// opening at 0 lets the player in.
		const int hour = c ? c->hours : 0;
		// The closing hour is already closed: with MinH 8 and MaxH 17 the door opens from 8
		// through 16.
		if(hour < MinH || hour >= MaxH) {
			if(engine::GameObject *notice = SaatKari.get())
				notice->setActive(true);
			return;
		}
	}
	// A door to a scene that does not exist stays shut instead of leaving the player behind a loading screen.
	if(!engine().content().findScene(lvlName)) {
		engine::log::error(object().path() + ": DoorHome leads to \"" + lvlName + "\", which is no scene");
		return;
	}
	if(Seda)
		if(engine::AudioSource *sound = get<engine::AudioSource>())
			sound->play();
	routines().start("LevelCo", LevelCo());
}

engine::Routine DoorHome::LevelCo()
{
	if(engine::GameObject *screen = loadingscene.get())
		screen->setActive(true);
	// The ticket is kept in the routine's frame so that its failed flag can still be read after
	// the wait.
	const std::shared_ptr<const engine::LoadState> ticket = engine().loadSceneAsync(lvlName);
	// A named awaiter: g++ 12 frees a temporary one twice when the scene change destroys this frame.
	engine::WaitLoad loaded{ticket};
	co_await loaded;
	if(ticket->failed) // the scene did not build: the player stays here, free to move
		if(engine::GameObject *screen = loadingscene.get())
			screen->setActive(false);
}

void OneBtnDoor::describe(engine::Fields<OneBtnDoor> &fields)
{
	fields.add("btn", &OneBtnDoor::btn);
	fields.state("dorcode", &OneBtnDoor::dorcode);
	fields.state("joy", &OneBtnDoor::joy);
	fields.action("OpenUp", &OneBtnDoor::OpenUp);
}

void OneBtnDoor::onBegin()
{
	joy = contractRef(scene().findComponent<RidingState>(true));
	if(engine::GameObject *button = btn.get())
		button->setActive(false);
}

void OneBtnDoor::onAreaStay(const engine::Contact &contact)
{
	if(contact.otherTag != "Door")
		return;
	engine::GameObject *button = btn.get();
	const RidingState *stick = joy.get();
	if(stick && stick->riding()) { // no door from the saddle
		// Emptying the reference, and not just hiding the button, makes OpenUp do nothing while
		// riding.
		dorcode = {};
		if(button)
			button->setActive(false);
		return;
	}
	engine::GameObject *door = engine::resolveObject(contact.other);
	dorcode = engine::refTo<DoorHome>(door ? door->get<DoorHome>() : nullptr);
	if(button)
		button->setActive(true);
}

void OneBtnDoor::onAreaExit(const engine::Contact &contact)
{
	if(contact.otherTag != "Door")
		return;
	// If another door still overlaps, its next onAreaStay sets the reference again.
	dorcode = {};
	if(engine::GameObject *button = btn.get())
		button->setActive(false);
}

void OneBtnDoor::OpenUp()
{
	if(DoorHome *door = dorcode.get())
		door->OpenDoor();
}

} // namespace game
