#pragma once
// IfEnglish: shows the one of two objects that belongs to the chosen language.

#include "engine/scene/component.h"
#include "engine/scene/fields.h"

namespace game {

// Switches between an English and a Persian version of something once the language is known.
class IfEnglish final : public engine::Component {
public:
	engine::ObjectRef englisi; // shown when the language is "English"
	engine::ObjectRef farsi;   // shown when the language is "Farsi"

	// Shows the object of the language saved at start.
	void onBegin() override;
	// Shows the object of the saved language; with no language chosen yet, leaves both as they are.
	void Check();
	// Binds the settings and Check.
	static void describe(engine::Fields<IfEnglish> &fields);
};

} // namespace game
