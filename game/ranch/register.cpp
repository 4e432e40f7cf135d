/*
 * Adds the ranch's component types, from the shop, barn, coop, bees, slime pen and animal sounds,
 * to the registry it is handed. It keeps no state of its own, and the types become known to that
 * registry only when this function is called.
 */
#include "game/ranch/register.h"

#include "engine/scene/fields.h"
#include "game/ranch/animal_sounds.h"
#include "game/ranch/barn.h"
#include "game/ranch/bees.h"
#include "game/ranch/poultry.h"
#include "game/ranch/shop.h"
#include "game/ranch/slime.h"

namespace game {

void registerRanchComponents(engine::ComponentRegistry &registry)
{
	// Each string repeats its class name letter for letter, odd spellings and small initials
	// included, so renaming a class does not change the name it is registered under.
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
	registry.add<CoopManage>("CoopManage");
	registry.add<EggHen>("EggHen");
	registry.add<EggOstich>("EggOstich");
	registry.add<JamKon>("JamKon");
	registry.add<KandoAsal>("KandoAsal");
	registry.add<OneBtnAsal>("OneBtnAsal");
	registry.add<ShowZanbor>("ShowZanbor");
	registry.add<ZanborMove>("ZanborMove");
	registry.add<StopSellAsal>("StopSellAsal");
	registry.add<AbdooniCheck>("AbdooniCheck");
	registry.add<SlimeManager>("SlimeManager");
	registry.add<SedayGav>("SedayGav");
	registry.add<sedaHeyvonat>("sedaHeyvonat");
}

} // namespace game
