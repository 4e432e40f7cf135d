#include "game/farm/coco_fall.h"

#include "engine/physics/physics.h"
#include "game/inventory/pick_up.h"

namespace game {

void CocoFall::describe(engine::Fields<CocoFall> &fields)
{
	fields.add("Cocos", &CocoFall::Cocos);
	fields.action("Farm", &CocoFall::Farm);
}

void CocoFall::Farm()
{
	for(const engine::ObjectRef &ref : Cocos) {
		engine::GameObject *coco = ref.get();
		if(!coco)
			continue;
		if(ItemMove *move = coco->get<ItemMove>())
			move->setEnabled(true);
		if(engine::CircleCollider *circle = coco->get<engine::CircleCollider>())
			circle->setEnabled(true);
	}
	destroy();
}

} // namespace game
