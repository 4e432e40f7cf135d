/*
 * When it begins, destroys its own object if the saved integer under esm is positive.
 */
#include "game/farm/delete_tree.h"

#include "engine/scene/object.h"
#include "engine/store/save_store.h"

namespace game {

void DeleteTree::describe(engine::Fields<DeleteTree> &fields)
{
	fields.add("esm", &DeleteTree::esm).required();
}

void DeleteTree::onBegin()
{
	if(store().getInt(esm) > 0)
		object().destroy();
}

} // namespace game
