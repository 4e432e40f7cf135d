#pragma once
// ActivateShild: the magic shield button and the shield's cool-down after it drops or breaks.

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"
#include "engine/ui/ui.h"

namespace game {

class PlayerHealthStafs;

// On the play screen's shield holder; the button itself (AxBtn) shows once "MagicShild" is learned.
class ActivateShild final : public engine::Component {
public:
	int ColdDownTime = 9;                        // seconds of cool-down left; the setting is the full length
	engine::Ref<engine::Label> Sec;              // the countdown label, shown while cooling down
	engine::Ref<engine::Button> AxBtn;           // the shield button
	engine::Ref<PlayerHealthStafs> PlayerHealth; // the player's meters; found in the scene when empty

	void onCreate() override; // remembers the full cool-down length
	void onBegin() override;  // finds the player and shows or hides the button

	void ActivaShild();   // the button: raises or drops the shield
	void ColdDownShild(); // starts the cool-down (the shield dropped or broke); restarts a running one
	void resetShild();    // revival: button ready at once
	void Check();         // shows the button when "MagicShild" is above 0

	static void describe(engine::Fields<ActivateShild> &fields);

private:
	int fullColdDown_ = 9; // the cool-down length set in the scene, seconds
};

} // namespace game
