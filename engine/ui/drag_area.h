#pragma once
// DragArea: a widget that follows one finger from press to release, in its own coordinates
// (the on-screen joystick reads it).

#include "engine/core/math.h"
#include "engine/scene/call.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/ui/ui.h"

#include <vector>

namespace engine {

class DragArea final : public Component, public PointerReceiver {
public:
	std::vector<Call> onDown; // called when a press begins on the area
	std::vector<Call> onDrag; // called each time the finger moves while pressed
	std::vector<Call> onUp;   // called when the finger is lifted

	bool pressed = false; // state: a finger is on it
	Vec2 start;           // state: where the press began, canvas units from the area's centre
	Vec2 local;           // state: where the finger is now, canvas units from the area's centre
	Vec2 normalized;      // state: `local` over half the area's size, each axis clamped to -1..1

	void pointerDown(const PointerEvent &event) override;
	void pointerMove(const PointerEvent &event) override;
	void pointerUp(const PointerEvent &event, bool inside) override;
	void onHidden() override;

	static void describe(Fields<DragArea> &fields);

private:
	void follow(const PointerEvent &event);
};

} // namespace engine
