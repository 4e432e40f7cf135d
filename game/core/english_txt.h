#pragma once
// EnglishTxt: the English text of a label whose scene text is Persian.

#include "engine/scene/component.h"
#include "engine/scene/fields.h"

#include <string>

namespace game {

// Replaces the text of the label on its own object when the game is played in English.
class EnglishTxt final : public engine::Component {
public:
	std::string matn; // the English text

	// Sets the label once; a language chosen later shows on the next load of the scene.
	void onBegin() override;
	// Binds the text.
	static void describe(engine::Fields<EnglishTxt> &fields);
};

} // namespace game
