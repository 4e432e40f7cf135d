#include "game/family/register.h"

#include "engine/scene/fields.h"
#include "game/family/gifts.h"

namespace game {

void registerFamilyComponents(engine::ComponentRegistry &registry)
{
	registry.add<GiftSelect>("GiftSelect");
	registry.add<GiveGift>("GiveGift");
	registry.add<GiftDialog>("GiftDialog");
	registry.add<HeartBar>("HeartBar");
	registry.add<Qlab>("Qlab");
	registry.add<checkQlade>("checkQlade");
	registry.add<IfEzdevaj>("IfEzdevaj");
	registry.add<AfterEzdKhone>("AfterEzdKhone");
}

} // namespace game
