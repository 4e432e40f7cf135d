/*
 * Registers the component types of the forge, the benches and the kitchen with the registry passed
 * in, each under a string equal to its class name.
 */
#include "game/crafting/register.h"

#include "engine/scene/registry.h"
#include "game/crafting/craft.h"
#include "game/crafting/forge.h"
#include "game/crafting/kitchen.h"

namespace game {

// Nothing here finds types by itself, so a new component needs its own line. The strings are
// separate literals: renaming a class leaves its registered name as it was. Spellings differ
// between relatives, as in OnoOffKoore and OnOffKooreTech, so copy a name exactly.
void registerCrafting(engine::ComponentRegistry &registry)
{
	// Forge.
	registry.add<ForgeTime>("ForgeTime");
	registry.add<ForgeTimeTech>("ForgeTimeTech");
	registry.add<ForgeSystem>("ForgeSystem");
	registry.add<ForgeTech>("ForgeTech");
	registry.add<OnoOffKoore>("OnoOffKoore");
	registry.add<OnOffKooreTech>("OnOffKooreTech");

	// Crafting of tools, clothes and sprinklers.
	registry.add<Crafting>("Crafting");
	registry.add<ClothCraft>("ClothCraft");
	registry.add<CraftSpinkler>("CraftSpinkler");
	registry.add<OpenCraft>("OpenCraft");
	registry.add<changecraft>("changecraft");
	registry.add<CheckBluePrint>("CheckBluePrint");
	registry.add<displayWeapon>("displayWeapon");

	// Kitchen: cooking, mill and fridge.
	registry.add<Ashpazii>("Ashpazii");
	registry.add<AsiabKon>("AsiabKon");
	registry.add<PastilSaz>("PastilSaz");
	registry.add<XpSaz>("XpSaz");
	registry.add<TechSell>("TechSell");
	registry.add<Cooking>("Cooking");
	registry.add<SelectCook>("SelectCook");
	registry.add<CookingTech>("CookingTech");
	registry.add<SelectCookTech>("SelectCookTech");
	registry.add<goshtPazi>("goshtPazi");
	registry.add<StatsYakhchal>("StatsYakhchal");
	registry.add<ShowYakhchalItem>("ShowYakhchalItem");
}

} // namespace game
