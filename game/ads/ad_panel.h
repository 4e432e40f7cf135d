#pragma once
// The general reward panel (`ad`): one ad for coins, souls, experience or energy, as the player chooses,
// and the labels beside its choices that say how much each pays at the player's level (LvlCoinShow).

#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"
#include "engine/ui/ui.h"
#include "game/ads/placement.h"

#include <cstdint>
#include <string>

namespace engine {
class SaveStore;
}

namespace game {

// What the panel's coin and experience choices pay at a level: 4 × level + 150 and 4 × level + 120.
std::int32_t adCoinReward(std::int32_t level);
std::int32_t adXpReward(std::int32_t level);

// On the panel. Its choices call Show with "coin", "roh", "xp" or "energy".
class ad final : public Placement {
public:
	engine::ObjectRef showBTN;      // the choices, shown while an ad is ready
	engine::ObjectRef falseBtn;     // shown instead while none is
	engine::Ref<engine::Label> txt; // the status: ready, no ad, an error, no network, expiring
	engine::ObjectRef CoinRes;      // shown when coins were paid
	engine::ObjectRef RohRes;       // shown when souls were paid
	engine::ObjectRef XpRes;        // shown when experience was paid
	engine::ObjectRef EnRes;        // shown when energy was paid
	bool hasVitals = false;         // state: the scene's player meters were found

	void onBegin() override; // finds the player's meters, then starts the network

	void Show(std::string ItemName); // "AdItem" = ItemName, then the ad held ready

	static void describe(engine::Fields<ad> &fields);

protected:
	void adState(AdState state, const std::string &text) override;
	void reward() override;
};

// "+" and Adad + 4 × "level", redrawn after every frame's ticks (150 beside coins, 120 beside experience).
class LvlCoinShow final : public engine::Component {
public:
	int Adad = 0; // the fixed part of the reward

	void onLateTick() override;

	static void describe(engine::Fields<LvlCoinShow> &fields);
};

} // namespace game
