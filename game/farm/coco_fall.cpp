/*
 * Keeps the listed coconuts inert from creation until Farm runs, by switching two components on
 * each of them.
 */
#include "game/farm/coco_fall.h"

#include "engine/physics/physics.h"
#include "game/inventory/pick_up.h"

namespace game {

void CocoFall::describe(engine::Fields<CocoFall> &fields)
{
	fields.add("Cocos", &CocoFall::Cocos);
	fields.action("Farm", &CocoFall::Farm);
}

namespace {

void hang(const std::vector<engine::ObjectRef> &cocos, bool free)
{
	for(const engine::ObjectRef &ref : cocos) {
		engine::GameObject *coco = ref.get();
		// References that resolve to nothing are skipped, so the rest still switch.
		if(!coco)
			continue;
		if(ItemMove *move = coco->get<ItemMove>())
			move->setEnabled(free);
		if(engine::CircleCollider *circle = coco->get<engine::CircleCollider>())
			circle->setEnabled(free);
	}
}

} // namespace

void CocoFall::onCreate()
{
	hang(Cocos, false);
}

void CocoFall::Farm()
{
	hang(Cocos, true);
	// Last, because Cocos belongs to this component.
	destroy();
}

} // namespace game
