#pragma once
// AdDeath: the death screen's reward-ad placement: a revival on the spot, free, once per ad watched.

#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"
#include "engine/ui/ui.h"
#include "game/ads/placement.h"

#include <string>

namespace game {

// On the death screen next to DeathBtns, whose reviveAD it calls when an ad pays.
class AdDeath final : public Placement {
public:
	engine::ObjectRef btn;          // the ad button, interactable while an ad is ready
	engine::Ref<engine::Label> txt; // the status: ready, no ad, an error, no network, expiring

	void Show(std::string ItemName); // "AdItem2" = ItemName ("revive"), then the ad held ready

	static void describe(engine::Fields<AdDeath> &fields);

protected:
	void adState(AdState state, const std::string &text) override;
	void reward() override; // pays the revival once per show: "AdItem2" turns "khali"
};

} // namespace game
