#pragma once
// Animation controllers as read from content/anims: parameters, states, clips and transitions.

#include "engine/data/load_error.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Content;
class ComponentRegistry;

// What a property track drives on its target object.
enum class AnimProperty { Alpha, OffsetX, OffsetY, ScaleX, ScaleY, Active };

// An operation called by name on the animator's object when the clip passes a time.
struct AnimEvent {
	float time = 0;      // clip seconds
	std::string call;    // operation name on one of the object's components
	bool always = false; // still fires when a transition leaves the clip before this time
	int source = 0;      // its position in the file's list, for messages
};

// A curve of one property over the clip, linear between keys.
struct AnimTrack {
	AnimProperty property = AnimProperty::Alpha; // what it drives
	std::string target;                        // object path relative to the animator's object; "" is itself
	std::vector<std::pair<float, float>> keys; // (clip seconds, value), times ascending

	// The value at a clip time; before the first key and after the last the end values hold.
	float sample(float time) const;
};

struct AnimClip {
	std::string name;                // its key under "clips"
	std::vector<std::string> frames; // sprite names shown in turn; may be empty
	float fps = 12;                  // frames per second
	bool loop = true;                // starts again after `length`; otherwise holds the end
	float length = 0;                // clip seconds of one pass, > 0
	std::vector<AnimEvent> events;   // by time; equal times keep file order
	std::vector<AnimTrack> tracks;   // property curves

	// The clip time at a time spent in the state: wrapped for a loop, held at the end otherwise.
	float clipTime(float stateTime) const;
	// The frame shown at a clip time (frames must not be empty).
	std::size_t frameAt(float clipTime) const;
};

struct AnimState {
	std::string name; // state name
	int clip = -1;    // index into the controller's clips, -1 for none
	float speed = 1;  // playback speed factor of this state
};

struct AnimCondition {
	enum class Op { Trigger, True, False, Greater, Less, Equal, NotEqual };
	std::string parameter; // parameter name
	Op op = Op::Trigger;   // the test
	float value = 0;       // compared value for numbers
	int slot = -1;         // numbers: index of `parameter` in the controller's numberParameters
};

struct AnimTransition {
	int from = -1;                         // state index, -1 for any state
	int to = 0;                            // target state index
	std::vector<AnimCondition> conditions; // all must hold
	float exitTime = -1;                   // state seconds before it may fire; <0 means none
	float exitFraction = -1; // fraction of the state's clip length before it may fire; <0 means none
	bool restart = true;     // a transition to the current state starts it again
};

struct AnimController {
	std::string name;                              // name in content/anims
	std::string file;                              // its file, for messages
	int entry = 0;                                 // first state index
	std::map<std::string, std::string> parameters; // name -> "trigger", "bool", "float", "int"
	std::vector<AnimState> states;                 // in file order
	std::vector<AnimClip> clips;                   // in file order
	std::vector<AnimTransition> transitions;       // own-state ones first, then any-state, each in file order
	std::vector<std::string> numberParameters;     // names the number conditions test, one slot each
	std::vector<std::vector<int>> leaving; // per state: the transitions that may leave it, in checking order

	// A state's index by name, or -1.
	int stateIndex(std::string_view name) const;
	// The clip a state plays, or nullptr.
	const AnimClip *clipOf(int state) const;
};

// A parsed controller, or nullptr with errors naming the file and JSON pointer.
std::shared_ptr<const AnimController> loadAnimController(const Content &content, const std::string &name,
                                                         std::vector<LoadError> &errors);

// Reports event names that no registered component type offers as an operation (the content check
// knows the controller but not the objects that will use it).
void checkAnimEvents(const AnimController &controller, const ComponentRegistry &registry,
                     std::vector<LoadError> &errors);

} // namespace engine
