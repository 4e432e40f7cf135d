#pragma once
// BoostActivate: the speed boost button, its run-speed burst and its cool-down.

#include "engine/fx/particle_emitter.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"
#include "engine/ui/ui.h"

#include <vector>

namespace game {

class JoyStick2;

// Base run speeds of the joystick without and with a boost, units per second.
inline constexpr float kNormalSpeed = 6;
inline constexpr float kBoostSpeed = 9;

// On the play screen's boost holder; the button itself (BtnAx) shows once "Boost" is learned.
class BoostActivate final : public engine::Component {
public:
	int ColdDownTime = 15;                      // seconds of cool-down left; the setting is the full length
	engine::Ref<engine::Label> Sec;             // the countdown label, shown while cooling down
	engine::Ref<engine::ParticleEmitter> prtcl; // the boost effect around the player
	std::vector<int> SecSpeed;                  // boost length in seconds per "Boost" rank
	engine::Ref<engine::Button> BtnAx;          // the boost button
	engine::Ref<JoyStick2> joy;                 // state: the player's joystick, found at start

	void onCreate() override; // remembers the full cool-down length
	void onBegin() override;  // finds the joystick and shows or hides the button

	void ActivateBoost(); // the button: boost now, cool-down from now
	void reset();         // a screen takes over: boost ended, button ready at once
	void Check();         // shows the button when "Boost" is above 0

	static void describe(engine::Fields<BoostActivate> &fields);

private:
	void setBaseSpeed(float speed);
	engine::Routine SpeedTime();

	int fullColdDown_ = 15; // the cool-down length set in the scene, seconds
};

} // namespace game
