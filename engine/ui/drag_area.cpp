/*
 * Turns one pointer's press, moves and release into a position measured from the area's centre,
 * and runs the configured calls. A press has to come first, since moves and releases are ignored
 * while nothing is pressed. Each handler refreshes the position before its calls, so they read it
 * up to date.
 */
#include "engine/ui/drag_area.h"

#include "engine/runtime/engine.h"
#include "engine/scene/object.h"

#include <algorithm>

namespace engine {

void DragArea::describe(Fields<DragArea> &fields)
{
	fields.add("onDown", &DragArea::onDown);
	fields.add("onDrag", &DragArea::onDrag);
	fields.add("onUp", &DragArea::onUp);
	fields.state("pressed", &DragArea::pressed);
	fields.state("start", &DragArea::start);
	fields.state("local", &DragArea::local);
	fields.state("normalized", &DragArea::normalized);
}

void DragArea::follow(const PointerEvent &event)
{
	Rect r;
	if(!ui::rectOf(object(), engine().screenSize, r))
		return;
	local = ui::screenToCanvas(event.screen, engine().screenSize) - r.center();
	// With a width of 200, local.x = 50 gives 0.5 and 150 gives 1. An axis without size gives 0,
	// avoiding a division by zero.
	normalized = {r.w > 0 ? std::clamp(local.x / (r.w / 2), -1.0f, 1.0f) : 0.0f,
	              r.h > 0 ? std::clamp(local.y / (r.h / 2), -1.0f, 1.0f) : 0.0f};
}

void DragArea::pointerDown(const PointerEvent &event)
{
	pressed = true;
	follow(event);
	start = local;
	for(const Call &c : std::vector<Call>(onDown))
		c.invoke();
}

void DragArea::pointerMove(const PointerEvent &event)
{
	if(!pressed)
		return;
	follow(event);
	for(const Call &c : std::vector<Call>(onDrag))
		c.invoke();
}

void DragArea::pointerUp(const PointerEvent &event, bool)
{
	if(!pressed)
		return;
	follow(event);
	pressed = false;
	for(const Call &c : std::vector<Call>(onUp))
		c.invoke();
	// Cleared after the calls, so onUp can still read the release position.
	local = normalized = start = {};
}

void DragArea::onHidden()
{
	pressed = false;
	local = normalized = start = {};
}

} // namespace engine
