/*
 * Decides once, at begin, between removing its object and showing the text.
 */
#include "game/core/hint.h"

#include "engine/scene/object.h"
#include "engine/store/save_store.h"
#include "game/core/keys.h"

namespace game {

void Hint::describe(engine::Fields<Hint> &fields)
{
	fields.add("Txt", &Hint::Txt);
	fields.namesSavedKeys();
}

void Hint::onBegin()
{
	engine::SaveStore &s = store();
	const std::string &key = object().name;
	if(s.getInt(core_keys::kDay) != 0 || s.getInt(key) != 0) {
		object().destroy();
		return;
	}
	if(engine::GameObject *text = Txt.get())
		text->setActive(true);
	// The flag is stored under the object's name, so renaming the object makes a seen hint new.
	s.setInt(key, 1);
}

} // namespace game
