#pragma once
// ChooseLan: the language panel shown until the player picks English or Persian.

#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "game/core/if_english.h"

#include <string_view>

namespace game {

// Its own object is the panel; a choice is saved under "Zabane Bazi" and hides the panel for good.
class ChooseLan final : public engine::Component {
public:
	engine::Ref<IfEnglish> Check; // the language switch refreshed after a choice; may be empty

	// Hides the panel when a language was already chosen.
	void onBegin() override;
	// The English button.
	void englsh();
	// The Persian button.
	void Prsian();
	// Binds the link and the two buttons.
	static void describe(engine::Fields<ChooseLan> &fields);

private:
	// Saves the language, hides the panel and refreshes the linked switch.
	void choose(std::string_view language);
	// Hides the panel and refreshes the linked switch.
	void close();
};

} // namespace game
