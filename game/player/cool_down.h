#pragma once
// The cool-down shared by the boost and shield buttons: greyed, a seconds label counting down, then ready.

#include "engine/routine/routine.h"
#include "engine/scene/ref.h"
#include "engine/ui/ui.h"

namespace game {

// Greys the button and counts `left` down once a second on the label; at 0 makes it ready and sets `left`
// back to `full`. `left` belongs to the component running the routine, which outlives it.
engine::Routine coolDown(engine::Ref<engine::Button> button, engine::Ref<engine::Label> label, int &left,
                         int full);
// Ready at once: the button pressable, the label hidden, `left` back to `full`.
void coolDownDone(engine::Button *button, engine::Label *label, int &left, int full);

} // namespace game
