#pragma once
// Animator: a state machine from content/anims driven by trigger, bool, float and int parameters.
// This first form has states, transitions with conditions and exit times, and the any-state;
// clips with sprite frames, frame events and property curves complete it with the animation layer.

#include "engine/scene/component.h"
#include "engine/scene/fields.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AnimController;
struct LoadError;
class Content;

class Animator final : public Component {
public:
	std::string controller; // controller name in content/anims (required)
	float speed = 1;        // playback speed factor

	std::string state;      // state: the current state's name
	float stateTime = 0;    // state: seconds spent in the current state (scaled by speed)
	std::vector<std::string> pendingTriggers; // state: triggers set and not yet consumed

	void onCreate() override;
	void onAnimate() override;
	bool animates() const override { return true; }

	void setTrigger(std::string name);
	void resetTrigger(std::string name);
	void setBool(std::string name, bool value);
	void setFloat(std::string name, float value);
	void setInt(std::string name, int value);
	bool getBool(const std::string &name) const;
	// Jumps straight to a state (no transition).
	void play(std::string stateName);

	static void describe(Fields<Animator> &fields);

private:
	bool conditionsHold(const struct AnimTransition &t) const;
	void enter(const std::string &stateName);

	std::shared_ptr<const AnimController> ctrl_; // the parsed controller
	std::map<std::string, float> numbers_;        // float, int and bool parameters by name
};

// A parsed controller; errors name the file and JSON pointer.
std::shared_ptr<const AnimController> loadAnimController(const Content &content, const std::string &name,
	std::vector<LoadError> &errors);

} // namespace engine
