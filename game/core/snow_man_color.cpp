/*
 * Applies one colour index to the hat, the scarf and the selection frame, and remembers it in the
 * save store. Both the start of the scene and a button press go through show(), so the restored
 * look and the chosen look are made the same way. The index is checked against Rang and Btns
 * separately, so one part can still change when the other has no entry.
 */
#include "game/core/snow_man_color.h"

#include "engine/core/bounded.h"
#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "engine/scene/object.h"
#include "engine/store/save_store.h"
#include "game/core/keys.h"

#include <string>

namespace game {

namespace {

// Puts the frame over the button: by their on-screen rectangles when both are UI, else by world position.
void placeOver(engine::GameObject &frame, const engine::GameObject &button, engine::Vec2 screenSize)
{
	engine::RectTransform *frameRect = frame.get<engine::RectTransform>();
	engine::Rect from, to;
	if(frameRect && button.get<engine::RectTransform>() && engine::ui::rectOf(frame, screenSize, from) &&
	   engine::ui::rectOf(button, screenSize, to)) {
		// Moves by the distance between the two centres: from 100 to 160 on screen adds 60 to pos,
		// whatever the frame's own anchor offset is.
		frameRect->pos = frameRect->pos + (to.center() - from.center());
		return;
	}
	const engine::Vec3 at = button.worldPosition();
	// Only x and y are passed, which keeps the frame's depth.
	frame.setWorldPosition(engine::Vec2{at.x, at.y});
}

} // namespace

void SnowManColor::describe(engine::Fields<SnowManColor> &fields)
{
	fields.add("Kola", &SnowManColor::Kola);
	fields.add("shal", &SnowManColor::shal);
	fields.add("Rang", &SnowManColor::Rang);
	fields.add("Btns", &SnowManColor::Btns);
	fields.add("dor", &SnowManColor::dor);
	fields.action("SelectColor", &SnowManColor::SelectColor);
}

void SnowManColor::onBegin()
{
	show(store().getInt(core_keys::kSnowManColor));
}

void SnowManColor::SelectColor(int Adad)
{
	show(Adad);
	store().setInt(core_keys::kSnowManColor, Adad);
}

void SnowManColor::show(int index)
{
	if(const engine::Color *colour = engine::entryAt(Rang, index)) {
		if(engine::Sprite *hat = Kola.get())
			hat->color = *colour;
		if(engine::Sprite *scarf = shal.get())
			scarf->color = *colour;
	} else {
		warn("colour " + std::to_string(index) + " is outside Rang (" + std::to_string(Rang.size()) +
		     " colours); hat and scarf left as they are");
	}
	if(const engine::ObjectRef *button = engine::entryAt(Btns, index)) {
		engine::GameObject *frame = dor.get();
		engine::GameObject *target = button->get();
		if(frame && target)
			placeOver(*frame, *target, engine().screenSize);
	} else {
		warn("colour " + std::to_string(index) + " is outside Btns (" + std::to_string(Btns.size()) +
		     " buttons); frame left where it is");
	}
}

} // namespace game
