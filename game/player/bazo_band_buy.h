#pragma once
// BazoBandBuy: the arm-band shop's buyer: holds the selected offer and buys it with materials.

#include "engine/audio/audio_source.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "game/core/keys.h"

#include <string>
#include <vector>

namespace game {

class BazoBandSlct;
class ManageTabrMabar;

class BazoBandBuy final : public engine::Component {
public:
	// Where the selection frame goes when nothing is selected, canvas units.
	static constexpr engine::Vec2 kFrameAway{-670, 970};

	int Ahn = 0;             // state: iron ingots the selected offer costs
	int Tala = 0;            // state: gold ingots
	int Almas = 0;           // state: diamonds
	int Iradium = 0;         // state: iridium ingots
	int Pol = 0;             // state: coins
	int Adad = 0;            // state: the arm-band level it gives
	std::string Esm;         // state: the key of the level
	std::string EsmItem;     // state: the offer's object name, its bought key
	bool Selected = false;   // state: an offer is selected
	std::vector<int> CurMat; // state: counts of the five materials, in MatName's order
	std::vector<std::string> MatName{core_keys::kIronIngots, core_keys::kGoldIngots, core_keys::kDiamonds,
	                                 core_keys::kCoin,
	                                 core_keys::kIridiumIngots}; // iron, gold, diamond, coins, iridium
	engine::Ref<ManageTabrMabar> manage;                         // the character, redrawn after a purchase
	engine::Ref<engine::AudioSource> sound;                      // the purchase sound
	engine::Ref<BazoBandSlct> offer;                             // state: the selected offer
	engine::ObjectRef Doresh;                                    // the selection frame

	void onCreate() override;
	void onTick() override;
	// The buy button.
	void Buy();

	static void describe(engine::Fields<BazoBandBuy> &fields);

private:
	void readCounts();
};

} // namespace game
