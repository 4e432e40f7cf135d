#include "game/crafting/register.h"

#include "engine/scene/registry.h"
#include "game/crafting/forge.h"

namespace game {

void registerCrafting(engine::ComponentRegistry &registry)
{
	// Forge.
	registry.add<ForgeTime>("ForgeTime");
	registry.add<ForgeTimeTech>("ForgeTimeTech");
	registry.add<ForgeSystem>("ForgeSystem");
	registry.add<ForgeTech>("ForgeTech");
	registry.add<OnoOffKoore>("OnoOffKoore");
	registry.add<OnOffKooreTech>("OnOffKooreTech");
}

} // namespace game
