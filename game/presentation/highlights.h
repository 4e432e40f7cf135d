#pragma once
// Props that react to the player: translucent tree tops, buttons that fade in near him, particle bursts.

#include "engine/anim/animator.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"
#include "engine/ui/ui.h"

namespace game {

class RidingState;

// On a tree's trigger area: its top turns see-through while the player stands behind it.
class HalfOpacity final : public engine::Component {
public:
	engine::Ref<engine::Sprite> Tree;  // the tree top's sprite
	engine::Color Half{1, 1, 1, 0.5f}; // the top's colour while the player is behind it
	engine::Color full{1, 1, 1, 1};    // the top's colour otherwise

	void onAreaEnter(const engine::Contact &contact) override; // the player came behind the tree
	void onAreaExit(const engine::Contact &contact) override;  // the player left

	static void describe(engine::Fields<HalfOpacity> &fields);
};

// On a prop's trigger area: its button shows, and fades in, while the walking player is near.
class BTNfade final : public engine::Component {
public:
	engine::ObjectRef btnn;             // the button shown near the prop
	engine::Ref<engine::Animator> Anim; // the button's animator, whose bool "fade" fades it in; may be empty
	engine::Ref<RidingState> joy;       // state: the scene's joystick, read for Riding

	void onCreate() override; // finds the joystick and hides the button
	void onAreaEnter(const engine::Contact &contact) override;
	void onAreaExit(const engine::Contact &contact) override;

	static void describe(engine::Fields<BTNfade> &fields);
};

// Play shows Partcle and plays its particle effect (an animation event or a button).
class PlayParticle final : public engine::Component {
public:
	engine::ObjectRef Partcle; // the object with the ParticleEmitter

	void Play(); // shows and plays the effect

	static void describe(engine::Fields<PlayParticle> &fields);
};

} // namespace game
