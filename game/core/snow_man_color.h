#pragma once
// SnowManColor: the saved colour of the snowman's hat and scarf.

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/ui/ui.h"

#include <vector>

namespace game {

// Colours the hat and scarf with a colour from Rang and puts the selection frame over that colour's button.
class SnowManColor final : public engine::Component {
public:
	engine::Ref<engine::Sprite> Kola;    // the hat sprite
	engine::Ref<engine::Sprite> shal;    // the scarf sprite
	std::vector<engine::Color> Rang;     // the colours to choose from, by index
	std::vector<engine::ObjectRef> Btns; // the colour buttons, in the order of Rang
	engine::ObjectRef dor;               // the selection frame

	// Shows the colour saved under "SnowManColor".
	void onBegin() override;
	// A colour button: shows colour Adad and saves it.
	void SelectColor(int Adad);
	// Binds the settings and SelectColor.
	static void describe(engine::Fields<SnowManColor> &fields);

private:
	// Colours the sprites and moves the frame for one index; an index outside a list leaves that part as it is.
	void show(int index);
};

} // namespace game
