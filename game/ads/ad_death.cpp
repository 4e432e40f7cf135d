#include "game/ads/ad_death.h"

#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/store/save_store.h"
#include "game/ads/keys.h"
#include "game/player/death_btns.h"

namespace game {

void AdDeath::describe(engine::Fields<AdDeath> &fields)
{
	fields.action("Show", &AdDeath::Show);
	fields.action("AdFinished", &AdDeath::AdFinished);
}

void AdDeath::Show(std::string ItemName)
{
	store().setString(ads_keys::kAdItem2, ItemName);
	// No network on the desktop: the ad is watched to its end at once.
	AdFinished(true, true);
}

void AdDeath::AdFinished(bool completed, bool rewarded)
{
	engine::log::info(std::string("ad finished: completed ") + (completed ? "true" : "false") +
	                  ", rewarded " + (rewarded ? "true" : "false"));
	if(!completed || !rewarded)
		return;
	// "khali" once paid, so a second finished result for the same show pays nothing.
	if(store().getString(ads_keys::kAdItem2) != "revive")
		return;
	store().setString(ads_keys::kAdItem2, "khali");
	if(DeathBtns *buttons = get<DeathBtns>())
		buttons->reviveAD();
}

} // namespace game
