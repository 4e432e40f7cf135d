#pragma once
// A short message for the player in the chosen language, over the HUD for a moment: why a blow did
// nothing, that the bottle is empty, that a meter is low and what to do about it.

#include "engine/scene/component.h"
#include "engine/scene/fields.h"

#include <string>
#include <string_view>

namespace engine {
class Scene;
} // namespace engine

namespace game {

// Shows the text of `textId` (content/strings) in a copy of the "message" template, replacing a message
// that is still up. Does nothing when the scene has no canvas-free place for it (no such template).
void showMessage(engine::Scene &scene, std::string_view textId);

// Lets scene data show a message: a greyed button's onRefused calls Say with the text's id. With `onShow`
// set it is a notice that something else shows (a door's closed notice): each time its object is shown it
// says that text and hides the object again.
class SayMessage final : public engine::Component {
public:
	std::string onShow; // text id said whenever the object is shown; empty: only Say speaks

	void Say(std::string textId);
	void onTick() override; // a shown notice speaks and hides again

	static void describe(engine::Fields<SayMessage> &fields);
};

} // namespace game
