/*
 * Asks the target's components in stored order and returns the first live Hurtable that accepts
 * the blow.
 */
#include "game/core/hurt.h"

#include "engine/scene/object.h"

namespace game {

Hurtable *hurtableBy(const engine::GameObject &target, Blow blow)
{
	for(const auto &c : target.components())
		if(!c->destroyed())
			if(auto *h = dynamic_cast<Hurtable *>(c.get()); h && h->hurtBy(blow))
				return h;
	return nullptr;
}

} // namespace game
