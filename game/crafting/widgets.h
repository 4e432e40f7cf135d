#pragma once
// Small helpers the forge, the benches and the kitchen share for their labels and bars.

#include "engine/scene/object.h"
#include "engine/ui/ui.h"

#include <string>

namespace game::crafting_widgets {

inline constexpr engine::Color kWhite{1, 1, 1, 1}; // a cost that is covered
inline constexpr engine::Color kRed{1, 0, 0, 1};   // a cost that is short

// Sets a label's text, if there is one.
inline void setText(const engine::Ref<engine::Label> &ref, const std::string &text)
{
	if(engine::Label *label = ref.get())
		label->text = text;
}

// White when the count covers the need, red otherwise.
inline engine::Color coverColour(int count, int need)
{
	return count >= need ? kWhite : kRed;
}

} // namespace game::crafting_widgets
