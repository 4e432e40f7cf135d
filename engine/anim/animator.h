#pragma once
// Animator: a state machine from content/anims driven by trigger, bool, float and int parameters.
// A state may play a clip: sprite frames on the object, events that call its operations at marked
// times, and property curves (alpha, offsets, scale, active) on the object or its children.

#include "engine/anim/controller.h"
#include "engine/core/id.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Animator final : public Component {
public:
	// Loops of a looping clip whose events one frame may fire; a longer jump skips the rest.
	static constexpr int kMaxLoopsPerStep = 16;

	std::string controller; // controller name in content/anims (required)
	float speed = 1;        // playback speed factor

	std::string state;   // state: the current state's name
	float stateTime = 0; // state: seconds spent in the current state (scaled by both speeds)
	std::vector<std::string> pendingTriggers; // state: triggers set and not yet consumed

	void onCreate() override;
	void onBegin() override;
	void onAnimate() override;
	bool animates() const override { return true; }

	void setTrigger(std::string name);
	void resetTrigger(std::string name);
	void setBool(std::string name, bool value);
	void setFloat(std::string name, float value);
	void setInt(std::string name, int value);
	bool getBool(const std::string &name) const;
	float getFloat(const std::string &name) const;
	// Jumps straight to a state (no transition); "always" events of the clip left still fire.
	void play(std::string stateName);

	// The clip the current state plays, or nullptr.
	const AnimClip *clip() const;
	// Seconds into the current pass of that clip (wrapped for a loop, held at the end otherwise).
	float clipTime() const;

	static void describe(Fields<Animator> &fields);

private:
	// What a property track of the current state drives.
	struct Binding {
		ObjectId target;   // the object the track moves; null when its path is missing
		float applied = 0; // offset tracks: the offset added so far, world units
	};

	bool conditionsHold(const AnimTransition &t) const;
	// The slot of a number parameter the controller's conditions test, or nullptr.
	float *slotOf(const std::string &name);
	const float *slotOf(const std::string &name) const;
	void setNumber(std::string name, float value);
	// What the current clip's clipTime gives for stateTime, from the last pass found instead of fmodf.
	float wrappedTime(const AnimClip &c);
	// Leaves the current state (firing its pending "always" events) and enters another;
	// false when an event handler jumped elsewhere meanwhile.
	bool change(int stateIndex);
	void enter(int stateIndex);
	// Fires the pending "always" events of the current pass and takes the offsets back.
	void leave();
	// Resolves the state's track targets and shows its first pose.
	void startState();
	// Fires every event up to the current state time, in order, at most kMaxLoopsPerStep loops.
	void fireEvents();
	// Calls one event; false when the handler changed the state or stopped this animator.
	bool fire(const AnimEvent &event);
	// Puts the event cursor just after the current state time without firing anything.
	void seekEvents();
	// Sets the sprite frame and the tracks' values for the current state time.
	void pose();
	// Logs located errors for events, targets and sprites this object cannot serve.
	void checkObject() const;
	// The load check of `controller`: the controller reads without errors and every event names an
	// operation that some component type has.
	static std::string checkSetting(Component &component, SetContext &ctx);
	// Follows state and stateTime when a scenario or tool has set them directly.
	void followOutsideChanges();

	std::shared_ptr<const AnimController> ctrl_; // the parsed controller
	std::map<std::string, float> numbers_;       // float, int and bool parameters no condition tests, by name
	std::vector<float> values_;                  // the tested ones, by the controller's numberParameters
	double pass_ = 0;                            // the looping clip's pass the last pose was in
	int stateIndex_ = -1;                        // index of `state` in the controller
	unsigned serial_ = 0;                        // counts state entries, to notice jumps from event handlers
	bool started_ = false;                       // onBegin has run: poses and events apply
	float lastStateTime_ = 0;                    // stateTime as this animator last left it, seconds
	std::size_t nextEvent_ = 0;                  // the next event of the current pass to fire
	int loop_ = 0;                               // the current pass of a looping clip, from 0
	int frame_ = -1;                             // the sprite frame shown, -1 for none yet
	std::vector<Binding> bindings_;              // one per track of the current clip
};

} // namespace engine
