#pragma once
// AdDeath: the death screen's reward-ad placement. This desktop build has no ad network, so a show counts
// at once as a completed, rewarded ad; the rewarded-ad work completes it (the network's setup, requests,
// the availability text and the button's state).

#include "engine/scene/component.h"
#include "engine/scene/fields.h"

#include <string>

namespace game {

// On the death screen next to DeathBtns, whose reviveAD it calls when an ad pays.
class AdDeath final : public engine::Component {
public:
	void Show(std::string ItemName);                // the show button: "AdItem2" = ItemName, then the ad
	void AdFinished(bool completed, bool rewarded); // the ad's end: pays the revival once per show

	static void describe(engine::Fields<AdDeath> &fields);
};

} // namespace game
