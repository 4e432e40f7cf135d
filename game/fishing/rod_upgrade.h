#pragma once
// An upgrade station's offer: one tier of one device (the fishing rod) bought with materials, unlocked by
// the player's level and the tier below it.

#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"
#include "engine/ui/ui.h"

#include <string>
#include <vector>

namespace game {

// One offer on an upgrade panel.
class QolabSell final : public engine::Component {
public:
	std::string EsmDasga;                            // the saved key of the device's tier ("Fishing Rod")
	int Add = 1;                                     // the tier this offer sells
	std::vector<std::string> material;               // item keys paid
	std::vector<int> tedadNiaz;                      // amount of each material, by the same index
	std::vector<engine::Ref<engine::Label>> txtAdad; // one label per material: the amount needed
	int LVlNeed = 0;                                 // the player level that unlocks the offer
	engine::Ref<engine::AudioSource> Seda;           // played on a purchase
	engine::ObjectRef BtnoTxt;                       // the buy button with its text
	engine::ObjectRef tik;                           // the tick shown once the tier is owned
	engine::ObjectRef Lock;                          // the lock shown while the offer is not available
	int Lvl = 0;                                     // state: the player's level at start
	int AddQolab = 0;                                // state: the device's tier at start
	bool Nakhar = false;                             // state: the last attempt lacked a material

	// Unlocks the offer when the level and the tier below allow, writes the amounts, marks an owned tier.
	void onBegin() override;
	// Each amount white when the player holds enough of its material, else red.
	void onLateTick() override;

	void Kharid(); // the buy button: takes every material once and sets the device's tier

	static void describe(engine::Fields<QolabSell> &fields);
};

} // namespace game
