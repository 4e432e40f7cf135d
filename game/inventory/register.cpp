/*
 * Enters the item, inventory and shop component types in the given registry, each under a string
 * equal to its class name.
 */
#include "game/inventory/register.h"

#include "engine/scene/fields.h"
#include "game/inventory/inventory.h"
#include "game/inventory/pick_up.h"
#include "game/inventory/shop.h"

namespace game {

void registerInventoryComponents(engine::ComponentRegistry &registry)
{
	// The string is separate from the template argument, so renaming a class leaves its registered
	// name as it was. A new component of this module needs its own line here to be registered by
	// this function.
	registry.add<ItemMove>("ItemMove");
	registry.add<GetItems>("GetItems");
	registry.add<dropItem>("dropItem");
	registry.add<selectItems>("selectItems");
	registry.add<DeleteAnEat>("DeleteAnEat");
	registry.add<InventorySlots>("InventorySlots");
	registry.add<SlotPages>("SlotPages");
	registry.add<OpenAnClose>("OpenAnClose");
	registry.add<foodInAndMatIN>("foodInAndMatIN");
	registry.add<changeInInvent>("changeInInvent");
	registry.add<CheckFoodChiz>("CheckFoodChiz");
	registry.add<WaterCan>("WaterCan");
	registry.add<StorageBox>("StorageBox");
	registry.add<SoundEat>("SoundEat");
	registry.add<ShowMoney>("ShowMoney");
	registry.add<SelectItemShop>("SelectItemShop");
	registry.add<BuyOrSell>("BuyOrSell");
	registry.add<TedadShop>("TedadShop");
	registry.add<ChangeShop>("ChangeShop");
	registry.add<ChangeShopSeta>("ChangeShopSeta");
	registry.add<CheckInvenShop>("CheckInvenShop");
}

} // namespace game
