#pragma once
// Skill: one rank of a skill on the skill screen, bought with skill points.

#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"
#include "engine/ui/ui.h"

#include <string>

namespace game {

// On each skill button. A locked rank opens the moment the previous rank is learned.
class Skill final : public engine::Component {
public:
	// The colour of a learned rank's button.
	static constexpr engine::Color kLearned{1, 0.92156863f, 0.015686275f, 1};

	std::string SkillName; // the skill's saved key ("Boost", "MagicShild", ...)
	int skillNum = 1;      // the rank this button teaches
	int AblityNeed = 1;    // its price in skill points
	bool Qofl = false;     // locked until rank skillNum - 1 is learned; cleared when it opens
	std::string UnlockSp;  // the button's sprite once it is open

	int Ablity = 0;                // state: the points available, read every frame
	engine::Ref<engine::Image> Ax; // state: the button's image (this object)
	engine::ObjectRef Tedad;       // state: the price label (this object's first child); removed once learned
	engine::Ref<engine::Button> Btn; // state: the button (this object)

	void onCreate() override; // takes the image, button and price label of its own object
	void onBegin() override;  // shows a rank already learned as spent
	void onTick() override;   // reads the points and opens a locked rank

	void Activate(); // the button: buys this rank when open and affordable

	static void describe(engine::Fields<Skill> &fields);

private:
	void spend(); // yellow, not pressable, price label removed
};

} // namespace game
