/*
 * Compares a saved count with a need once, at begin, and deactivates its object when the count is
 * lower: with a need of 3, 2 hides it and 3 keeps it.
 */
#include "game/core/check_head.h"

#include "engine/scene/object.h"
#include "engine/store/save_store.h"

namespace game {

void CheckHead::describe(engine::Fields<CheckHead> &fields)
{
	fields.add("esm", &CheckHead::esm).required();
	fields.add("tedadNeed", &CheckHead::tedadNeed);
}

void CheckHead::onBegin()
{
	if(store().getInt(esm) < tedadNeed)
		object().setActive(false);
}

} // namespace game
