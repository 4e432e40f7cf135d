#include "game/ads/ad_death.h"

#include "engine/store/save_store.h"
#include "game/ads/keys.h"
#include "game/player/death_btns.h"

namespace game {

void AdDeath::describe(engine::Fields<AdDeath> &fields)
{
	describePlacement(fields);
	fields.add("btn", &AdDeath::btn);
	fields.add("txt", &AdDeath::txt);
	fields.action("Show", &AdDeath::Show);
}

void AdDeath::Show(std::string ItemName)
{
	showAd([&] { store().setString(ads_keys::kAdItem2, ItemName); });
}

void AdDeath::adState(AdState state, const std::string &text)
{
	engine::Label *label = txt.get();
	switch(state) {
	case AdState::Ready:
		setInteractable(btn, true);
		break;
	case AdState::NoAd:
		break; // the button stays as it was
	case AdState::Spent:
		setInteractable(btn, false);
		return; // the status keeps its last outcome
	default:
		setInteractable(btn, false);
		break;
	}
	if(label)
		label->text = text;
}

void AdDeath::reward()
{
	// "khali" once paid, so a second finished result for the same show pays nothing.
	if(store().getString(ads_keys::kAdItem2) != ads_keys::kRevive)
		return;
	store().setString(ads_keys::kAdItem2, ads_keys::kKhali);
	if(DeathBtns *buttons = get<DeathBtns>())
		buttons->reviveAD();
}

} // namespace game
