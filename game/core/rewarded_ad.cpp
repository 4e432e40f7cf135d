/*
 * Asks the loaders on the object itself, then recurses into its children and sums the counts.
 */
#include "game/core/rewarded_ad.h"

#include "engine/scene/object.h"

namespace game {

int requestAds(engine::GameObject &object)
{
	int asked = 0;
	for(const auto &c : object.components())
		if(auto *loader = dynamic_cast<AdLoader *>(c.get()); loader && !c->destroyed()) {
			loader->Request();
			++asked;
		}
	// A destroyed child is skipped together with everything under it.
	for(engine::GameObject *child : object.children())
		if(!child->destroyed())
			asked += requestAds(*child);
	return asked;
}

} // namespace game
