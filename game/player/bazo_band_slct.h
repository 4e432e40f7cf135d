#pragma once
// BazoBandSlct: one arm-band offer in the shop: its prices, the level it gives, its lock and its
// bought state (saved under the offer's object name).

#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/ui/ui.h"
#include "game/player/keys.h"

#include <string>
#include <vector>

namespace game {

class BazoBandBuy;

class BazoBandSlct final : public engine::Component {
public:
	int ahn = 0;                                  // iron ingots it costs
	int tla = 0;                                  // gold ingots it costs
	int alms = 0;                                 // diamonds it costs
	int Irad = 0;                                 // iridium ingots it costs
	int pol = 0;                                  // coins it costs
	int adad = 0;                                 // the arm-band level it gives
	std::string esmesh = player_keys::kBazoBand;  // the key of the level
	std::vector<engine::Ref<engine::Label>> txts; // price labels
	std::vector<int> tedad;                       // the amounts shown in them
	std::vector<std::string> Esma;                // the item key each amount is compared with
	bool Lock = false;                            // the offer needs esmesh to be at least lvlNeed
	int lvlNeed = 0;                              // the level that unlocks it
	engine::ObjectRef Qofl;                       // the padlock over a locked offer
	engine::ObjectRef ChizMiza;                   // hidden once bought
	engine::ObjectRef Doresh;                     // the shared selection frame
	engine::Ref<BazoBandBuy> buyer;               // the shop's buyer

	void onBegin() override;
	void onTick() override;
	// Its button: selects this offer in the buyer.
	void entkhab();
	// If the offer was bought: its button off, ChizMiza and Qofl hidden, this component off.
	void checkBought();

	static void describe(engine::Fields<BazoBandSlct> &fields);
};

} // namespace game
