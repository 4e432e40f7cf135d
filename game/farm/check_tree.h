#pragma once
// Showing and switching off trees by where they are: CheckTree shows the Visible object of what its area
// touches; CheckShowObjct switches a tree's blows, animation, sound and collider off while it is out of view.

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"

namespace game {

// A trigger area (usually carried by the player): shows what enters it and hides what leaves.
class CheckTree final : public engine::Component {
public:
	// Shows the object held by the newcomer's Visible (others are ignored).
	void onAreaEnter(const engine::Contact &contact) override;
	// Hides it again.
	void onAreaExit(const engine::Contact &contact) override;

	static void describe(engine::Fields<CheckTree> &fields);
};

// On a tree's picture: while the picture is out of the camera's view, the tree is switched off.
class CheckShowObjct final : public engine::Component {
public:
	engine::ObjectRef root; // the tree object whose parts are switched
	float margin = 1.5f;    // world units around this object's position still counted as in view
	bool seen = true;       // state: the tree's parts are switched on
	bool checking = false;  // state: the start-up pass has run and the view is followed

	// Starts FrstFals.
	void onBegin() override;
	// Switches the tree on or off as the picture enters or leaves the view.
	void onLateTick() override;
	// Whether this object lies in the main camera's view now.
	bool inView() const;
	// Switches TreeHealth, the animator, the audio source and the box collider of root on or off.
	void setParts(bool on);

	static void describe(engine::Fields<CheckShowObjct> &fields);

private:
	engine::Routine FrstFals();
};

} // namespace game
