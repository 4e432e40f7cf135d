#pragma once
// SvarShodnAsb: mounting and dismounting the horse, and a ride carried into the next scene.

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"

#include <vector>

namespace game {

class JoyStick2;

// On the player. The mount button calls SvarSho; death calls it to throw the rider off. The saved
// "savare asb" says the player was riding when the scene ended, and mounts him again 0.5 s after start.
class SvarShodnAsb final : public engine::Component {
public:
	// Seconds after the start before a saved ride is taken up again.
	static constexpr float kRemountDelay = 0.5f;
	// How far below the saddle a dismount puts the player, world units.
	static constexpr float kDismountDrop = 3;
	// The player's depth after a dismount.
	static constexpr float kDismountDepth = -1;

	bool Savar = false;                  // state: the player is mounted
	engine::ObjectRef pos;               // the saddle point, a child of the horse
	engine::ObjectRef Pa;                // the player's legs, hidden while riding
	engine::ObjectRef Plyr;              // the player object
	std::vector<engine::ObjectRef> Btns; // objects hidden on mounting (they stay hidden)

	// Starts the remount when the last scene ended with the player riding.
	void onBegin() override;

	// Mounts when on foot, dismounts when mounted.
	void SvarSho();
	// Keeps the player on the saddle (the joystick calls it while the ridden horse stands still).
	void SetPos();

	static void describe(engine::Fields<SvarShodnAsb> &fields);

private:
	void mount();
	void dismount();
	// Waits kRemountDelay, then mounts.
	engine::Routine Sabr();

	engine::Ref<JoyStick2> joystick_; // the scene's joystick, found at start
};

} // namespace game
