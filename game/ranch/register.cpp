#include "game/ranch/register.h"

#include "engine/scene/fields.h"
#include "game/ranch/barn.h"
#include "game/ranch/shop.h"

namespace game {

void registerRanchComponents(engine::ComponentRegistry &registry)
{
	registry.add<BuyCow>("BuyCow");
	registry.add<CowSlectShop>("CowSlectShop");
	registry.add<BarnNeed>("BarnNeed");
	registry.add<BarnManager>("BarnManager");
	registry.add<ManageBarn2>("ManageBarn2");
	registry.add<PutFeeder>("PutFeeder");
	registry.add<FeederBtn>("FeederBtn");
	registry.add<AoutoFeeder>("AoutoFeeder");
	registry.add<GetMilk>("GetMilk");
	registry.add<SheepHarvst>("SheepHarvst");
	registry.add<MilkBtn>("MilkBtn");
	registry.add<SaqfBarn>("SaqfBarn");
}

} // namespace game
