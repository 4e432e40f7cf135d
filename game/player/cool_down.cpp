/*
 * Runs a button's countdown on a counter owned by the caller, and ends through the same function
 * that callers use to cut it short.
 */
#include "game/player/cool_down.h"

#include "engine/scene/object.h"

#include <string>

namespace game {

void coolDownDone(engine::Button *button, engine::Label *label, int &left, int full)
{
	if(button)
		button->interactable = true;
	if(label)
		label->setEnabled(false);
	left = full;
}

engine::Routine coolDown(engine::Ref<engine::Button> button, engine::Ref<engine::Label> label, int &left,
                         int full)
{
	for(;;) {
		if(engine::Button *b = button.get())
			b->interactable = false;
		if(engine::Label *l = label.get()) {
			l->setEnabled(true);
			l->text = std::to_string(left) + "s";
		}
		// The wait comes before the decrement: from 3 the label shows 3s, 2s and 1s, a second
		// each.
		co_await engine::WaitSeconds{1};
		--left;
		if(left <= 0)
			break;
	}
	coolDownDone(button.get(), label.get(), left, full);
}

} // namespace game
