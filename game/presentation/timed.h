#pragma once
// Objects that hide or remove themselves after a time, fade out, or are shown and hidden by events.

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"

namespace game {

// Seconds OffAfterSec and disAfterSec wait before hiding their object.
inline constexpr float kHideAfterSeconds = 1;

// Hides Obj a second after it starts (a message or an effect that goes away on its own).
class OffAfterSec final : public engine::Component {
public:
	engine::ObjectRef Obj; // the object to hide

	void onBegin() override; // starts the countdown

	static void describe(engine::Fields<OffAfterSec> &fields);

private:
	engine::Routine timetofalse();
};

// Hides thnig a second after it starts.
class disAfterSec final : public engine::Component {
public:
	engine::ObjectRef thnig; // the object to hide

	void onBegin() override; // starts the countdown

	static void describe(engine::Fields<disAfterSec> &fields);

private:
	engine::Routine SetFalse();
};

// Removes its object when an animation event or a button calls Des.
class selfDestroy final : public engine::Component {
public:
	void Des(); // removes this object

	static void describe(engine::Fields<selfDestroy> &fields);
};

// A sprite that waits timeToFade seconds, fades out in steps of 0.05 every 0.05 s and is removed 0.8 s
// after its alpha passed below -0.05.
class DesFade final : public engine::Component {
public:
	// Seconds between two fade steps, and the alpha each step takes away.
	static constexpr float kFadeStep = 0.05f;
	// The fade ends once the alpha falls below this.
	static constexpr float kFadeEnd = -0.05f;
	// Seconds between the end of the fade and the removal.
	static constexpr float kLinger = 0.8f;

	float timeToFade = 1; // seconds of game time before the fade starts; counts down
	bool fading = false;  // state: the fade has started
	float alpha = 1;      // state: the fade's alpha value; the sprite shows it clamped at 0

	void onTick() override; // counts timeToFade down and starts the fade once

	static void describe(engine::Fields<DesFade> &fields);

private:
	engine::Routine FadeOut();
	void showAlpha(); // writes alpha to the sprite on this object
};

// Hides Object at start; Nshon shows it and Qeyb hides it (buttons and animation events).
class Visible final : public engine::Component {
public:
	engine::ObjectRef Object; // the object shown and hidden; may be empty

	void onBegin() override; // hides Object
	void Nshon();            // shows Object
	void Qeyb();             // hides Object

	static void describe(engine::Fields<Visible> &fields);
};

} // namespace game
