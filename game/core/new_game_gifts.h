#pragma once
// NewGameGifts: what a new player starts with, so the first day can be played before any shop opens.

#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "game/core/keys.h"

#include <string>
#include <vector>

namespace game {

// Once per save, adds amounts[i] to the saved int keys[i] (tool levels, seeds); a flag keeps it once.
class NewGameGifts final : public engine::Component {
public:
	std::vector<std::string> keys;                      // saved int keys that receive a gift
	std::vector<int> amounts;                           // how much each key receives, paired with keys
	std::string given = game::core_keys::kNewGameGifts; // the saved flag that says the gifts were handed out

	// Hands the gifts out unless this save already had them.
	void onBegin() override;
	// Binds the settings.
	static void describe(engine::Fields<NewGameGifts> &fields);
};

} // namespace game
