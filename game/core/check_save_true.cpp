/*
 * Applies a chosen active state to a linked object at begin, but only when the saved int is
 * exactly 1. Any other value, even 2, or an empty link changes nothing.
 */
#include "game/core/check_save_true.h"

#include "engine/scene/object.h"
#include "engine/store/save_store.h"

namespace game {

void CheckSaveTrue::describe(engine::Fields<CheckSaveTrue> &fields)
{
	fields.add("Name", &CheckSaveTrue::Name).required();
	fields.add("Chiz", &CheckSaveTrue::Chiz);
	fields.add("faal", &CheckSaveTrue::faal);
}

void CheckSaveTrue::onBegin()
{
	if(store().getInt(Name) != 1)
		return;
	if(engine::GameObject *o = Chiz.get())
		o->setActive(faal);
}

} // namespace game
