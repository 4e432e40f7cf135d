/*
 * Turns an animation controller's JSON document into the checked AnimController that animators
 * share, and answers what they ask of it while playing. A load runs from loadAnimController to
 * readAnimController, which reads clips and parameters before states, and states before
 * transitions, because the later parts look up names in the earlier ones. A problem does not end
 * the reading: Reader records a located error and gives a fallback, and a document with any error
 * yields no controller. One that passes gets its parameter slots and per-state transition lists,
 * and the outcome is kept on the asset. checkAnimEvents is a separate pass, since it needs the
 * component registry.
 */
#include "engine/anim/controller.h"

#include "engine/data/assets.h"
#include "engine/data/content.h"
#include "engine/data/json_parse.h"
#include "engine/scene/registry.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace engine {

// Linear between keys and held flat outside them: before the first key it gives the first value,
// after the last key the last value. Keys must be in rising time order, which readTracks enforces,
// because the search is binary.
float AnimTrack::sample(float time) const
{
	if(keys.empty())
		return 0;
	if(!(time > keys.front().first)) // NaN too: it reads as the start
		return keys.front().second;
	if(time >= keys.back().first)
		return keys.back().second;
	// Both ends are handled above, so the key found is neither begin() nor end() and next - 1
	// exists. Where two keys share a time the later one becomes prev, which makes a step: keys (0,
	// 0), (1, 0), (1, 5), (2, 5) give 5 at time 1.
	auto next = std::upper_bound(keys.begin(), keys.end(), time,
	                             [](float t, const std::pair<float, float> &k) { return t < k.first; });
	auto prev = next - 1;
	const float span = next->first - prev->first;
	if(span <= 0)
		return next->second;
	// For keys (0, 0) and (2, 10) at time 0.5 the span is 2, u is 0.25 and the value is 2.5.
	const float u = (time - prev->first) / span;
	return prev->second + (next->second - prev->second) * u;
}

// Maps time in the state to time in the clip. A clip that does not loop stops at its length; a
// looping one wraps, so 1.75 s into a 0.5 s clip reads as 0.25. The length must be above 0, which
// readClip sees to.
float AnimClip::clipTime(float stateTime) const
{
	if(!(stateTime > 0)) // NaN too
		return 0;
	if(!loop)
		return std::min(stateTime, length);
	const float t = std::fmod(stateTime, length); // NaN for an infinite time
	// The comparison is false for NaN, so an infinite state time shows the start of the clip.
	return t > 0 ? t : 0;
}

// At 12 fps, time 0.3 gives 3.6 and so frame 3; a time past the last frame holds that frame. Call
// it only on a clip that has frames, because size() - 1 wraps around on an empty list.
std::size_t AnimClip::frameAt(float time) const
{
	const float f = std::floor(time * fps);
	const std::size_t last = frames.size() - 1;
	if(!(f > 0)) // NaN too
		return 0;
	// Compared before the conversion, which a float beyond the index range would overflow.
	return f < static_cast<float>(last) ? static_cast<std::size_t>(f) : last;
}

// The first state of that name, or -1. Loaded controllers have no two states of one name, so the
// answer is unique there.
int AnimController::stateIndex(std::string_view stateName) const
{
	for(std::size_t i = 0; i < states.size(); ++i)
		if(states[i].name == stateName)
			return static_cast<int>(i);
	return -1;
}

// Accepts an index outside the list, such as the -1 an animator holds before it enters a state,
// and gives nullptr for it as for a state without a clip. The pointer leads into this controller's
// own clips, so it must not outlive the controller.
const AnimClip *AnimController::clipOf(int state) const
{
	if(state < 0 || state >= static_cast<int>(states.size()) || states[state].clip < 0)
		return nullptr;
	return &clips[states[state].clip];
}

namespace {

// Reads typed members of one controller document, adding located errors for wrong kinds.
class Reader {
public:
	// Keeps a reference to the caller's list, which must outlive the reader.
	Reader(std::string file, std::vector<LoadError> &errors) : file_(std::move(file)), errors_(errors) {}

	void error(const std::string &pointer, const std::string &message) const
	{
		errors_.push_back({file_, pointer, "", message});
	}

	// Keys of an object that are not among the known ones are reported (a typo would be ignored otherwise).
	void onlyKeys(const Json &obj, const std::string &at, const std::vector<std::string> &known) const
	{
		for(auto it = obj.begin(); it != obj.end(); ++it)
			if(std::find(known.begin(), known.end(), it.key()) == known.end())
				error(at + "/" + it.key(), "unknown key \"" + it.key() + "\"" + didYouMean(it.key(), known));
	}

	// A missing key is an error only when required, but a value of the wrong kind is one even for
	// an optional key. The error goes to the parent's pointer when the key is missing and to the
	// key's own when it is there.
	std::string text(const Json &obj, const std::string &key, const std::string &at, std::string fallback,
	                 bool required = false) const
	{
		auto it = obj.find(key);
		if(it == obj.end()) {
			if(required)
				error(at, "needs \"" + key + "\"");
			return fallback;
		}
		if(!it->is_string()) {
			error(at + "/" + key, "\"" + key + "\" is a string");
			return fallback;
		}
		return it->get<std::string>();
	}

	float number(const Json &obj, const std::string &key, const std::string &at, float fallback,
	             bool required = false) const
	{
		auto it = obj.find(key);
		if(it == obj.end()) {
			if(required)
				error(at, "needs \"" + key + "\"");
			return fallback;
		}
		float v = fallback;
		// A JSON number that still fails here is one a float cannot hold, so the message adds the
		// range only in that case.
		if(!floatOf(*it, v))
			error(at + "/" + key, "\"" + key + "\" is a number" +
			                          (it->is_number() ? std::string(" within float's range") : ""));
		return v;
	}

	bool flag(const Json &obj, const std::string &key, const std::string &at, bool fallback) const
	{
		auto it = obj.find(key);
		if(it == obj.end())
			return fallback;
		if(!it->is_boolean()) {
			error(at + "/" + key, "\"" + key + "\" is true or false");
			return fallback;
		}
		return it->get<bool>();
	}

private:
	std::string file_;               // the controller's file
	std::vector<LoadError> &errors_; // where problems go
};

// The order is that of AnimProperty: readTracks casts a position in this list straight to the
// enum, so both must change together.
const std::vector<std::string> kPropertyNames = {"alpha", "offsetX", "offsetY", "scaleX", "scaleY", "active"};

void readEvents(const Reader &r, const Json &list, const std::string &at, AnimClip &clip)
{
	if(!list.is_array()) {
		r.error(at, "\"events\" is a list");
		return;
	}
	for(std::size_t i = 0; i < list.size(); ++i) {
		const std::string ea = at + "/" + std::to_string(i);
		const Json &e = list[i];
		if(!e.is_object()) {
			r.error(ea, "an event is {\"time\": seconds, \"call\": \"Operation\"}");
			continue;
		}
		r.onlyKeys(e, ea, {"time", "call", "always"});
		AnimEvent ev;
		ev.time = r.number(e, "time", ea, 0, true);
		ev.call = r.text(e, "call", ea, "", true);
		ev.always = r.flag(e, "always", ea, false);
		// The events are sorted by time later, so the position in the document is kept here for
		// error pointers, both in this load and in the animator's own checks.
		ev.source = static_cast<int>(i);
		if(ev.time < 0)
			r.error(ea + "/time", "an event time is at least 0");
		// A missing "call" was already reported by the required read above, so only one that is
		// present is tested for being empty.
		if(e.contains("call") && ev.call.empty())
			r.error(ea + "/call", "an event calls an operation by name");
		clip.events.push_back(std::move(ev));
	}
}

// A malformed entry is skipped, but its error also rejects the whole controller. In one that
// loads, a track's index is therefore its index in the document, and the animator's messages rely
// on that.
void readTracks(const Reader &r, const Json &list, const std::string &at, AnimClip &clip)
{
	if(!list.is_array()) {
		r.error(at, "\"tracks\" is a list");
		return;
	}
	for(std::size_t i = 0; i < list.size(); ++i) {
		const std::string ta = at + "/" + std::to_string(i);
		const Json &t = list[i];
		if(!t.is_object()) {
			r.error(ta, "a track is {\"property\": name, \"keys\": [[seconds, value], ...]}");
			continue;
		}
		r.onlyKeys(t, ta, {"property", "target", "keys"});
		AnimTrack track;
		const std::string property = r.text(t, "property", ta, "", true);
		auto p = std::find(kPropertyNames.begin(), kPropertyNames.end(), property);
		if(p != kPropertyNames.end())
			track.property = static_cast<AnimProperty>(p - kPropertyNames.begin());
		else if(t.contains("property"))
			r.error(ta + "/property", "no property \"" + property + "\"" +
			                              didYouMean(property, kPropertyNames) +
			                              " (alpha, offsetX, offsetY, scaleX, scaleY or active)");
		track.target = r.text(t, "target", ta, "");
		auto keys = t.find("keys");
		if(keys == t.end() || !keys->is_array() || keys->empty()) {
			r.error(ta + "/keys", "a track needs a list of [seconds, value] keys");
		} else {
			for(std::size_t k = 0; k < keys->size(); ++k) {
				const Json &key = (*keys)[k];
				float time = 0, value = 0;
				if(!key.is_array() || key.size() != 2 || !floatOf(key[0], time) || !floatOf(key[1], value)) {
					r.error(ta + "/keys/" + std::to_string(k),
					        "a key is [seconds, value], numbers within float's range");
					continue;
				}
				// Equal times are allowed and make a jump in value; only a step back in time is
				// refused, as sample() searches the keys by time.
				if(!track.keys.empty() && time < track.keys.back().first)
					r.error(ta + "/keys/" + std::to_string(k), "key times go up");
				track.keys.emplace_back(time, value);
			}
		}
		clip.tracks.push_back(std::move(track));
	}
}

AnimClip readClip(const Reader &r, const std::string &name, const Json &c, const std::string &at)
{
	AnimClip clip;
	clip.name = name;
	if(!c.is_object()) {
		r.error(at, "a clip is an object with \"frames\", \"fps\", \"events\" or \"tracks\"");
		return clip;
	}
	r.onlyKeys(c, at, {"frames", "fps", "loop", "length", "events", "tracks"});
	if(auto frames = c.find("frames"); frames != c.end()) {
		if(!frames->is_array())
			r.error(at + "/frames", "\"frames\" is a list of sprite names");
		else
			for(std::size_t i = 0; i < frames->size(); ++i) {
				if((*frames)[i].is_string() && !(*frames)[i].get<std::string>().empty())
					clip.frames.push_back((*frames)[i].get<std::string>());
				else
					r.error(at + "/frames/" + std::to_string(i), "a frame is a sprite name");
			}
	}
	clip.fps = r.number(c, "fps", at, 12);
	// The fallback keeps the division by fps below valid, so reading can go on and find further
	// errors.
	if(clip.fps <= 0) {
		r.error(at + "/fps", "fps is above 0");
		clip.fps = 12;
	}
	clip.loop = r.flag(c, "loop", at, true);
	if(auto events = c.find("events"); events != c.end())
		readEvents(r, *events, at + "/events", clip);
	if(auto tracks = c.find("tracks"); tracks != c.end())
		readTracks(r, *tracks, at + "/tracks", clip);
	// Without a length a clip lasts as long as its frames, or up to its last key or event.
	float natural = clip.frames.empty() ? 0 : static_cast<float>(clip.frames.size()) / clip.fps;
	// Six frames at 12 fps make 0.5 s, and keys or events do not stretch that. Without frames, a
	// last key at 0.8 and a last event at 1.2 make 1.2 s.
	if(clip.frames.empty()) {
		for(const AnimEvent &e : clip.events)
			natural = std::max(natural, e.time);
		for(const AnimTrack &t : clip.tracks)
			if(!t.keys.empty())
				natural = std::max(natural, t.keys.back().first);
	}
	clip.length = r.number(c, "length", at, natural);
	if(clip.length <= 0) {
		r.error(c.contains("length") ? at + "/length" : at,
		        "a clip needs a length above 0 (give \"length\", frames, or keys after 0)");
		clip.length = 1;
	}
	for(const AnimEvent &e : clip.events)
		if(e.time > clip.length)
			r.error(at + "/events/" + std::to_string(e.source) + "/time",
			        "the event is after the clip's end (" + std::to_string(clip.length) + " s)");
	// The animator walks the events with a cursor and finds its place by binary search, and both
	// need time order. The stable sort lets events at the same time fire in document order.
	std::stable_sort(clip.events.begin(), clip.events.end(),
	                 [](const AnimEvent &a, const AnimEvent &b) { return a.time < b.time; });
	return clip;
}

// The controller's parameters must have been read already, since the name and its kind are looked
// up in them. On an error it still returns a condition, so the caller's list is not left empty and
// the transition is not also reported as having no condition.
AnimCondition readCondition(const Reader &r, const AnimController &c, const Json &w, const std::string &at)
{
	// In the order of AnimCondition::Op, because the position found below is cast to it.
	static const std::vector<std::string> ops = {"trigger", "true", "false", ">", "<", "==", "!="};
	AnimCondition cond;
	if(!w.is_object()) {
		r.error(at, "a condition is {\"param\": name, \"is\": test, \"value\": number}");
		return cond;
	}
	cond.parameter = r.text(w, "param", at, "", true);
	const std::string op = r.text(w, "is", at, "trigger");
	cond.value = r.number(w, "value", at, 0);
	auto o = std::find(ops.begin(), ops.end(), op);
	if(o == ops.end()) {
		r.error(at + "/is", "no test \"" + op + "\" (trigger, true, false, >, <, ==, !=)");
		return cond;
	}
	cond.op = static_cast<AnimCondition::Op>(o - ops.begin());
	auto p = c.parameters.find(cond.parameter);
	// Only triggers are kept apart from the rest. Bool, int and float parameters are all held as
	// floats by the animator, so any of the numeric or true/false tests is accepted on each of
	// them.
	if(p == c.parameters.end()) {
		std::vector<std::string> names;
		for(const auto &[n, kind] : c.parameters)
			names.push_back(n);
		r.error(at, "no parameter \"" + cond.parameter + "\"" + didYouMean(cond.parameter, names));
	} else if((p->second == "trigger") != (cond.op == AnimCondition::Op::Trigger)) {
		r.error(at, "a trigger is tested with \"is\": \"trigger\" only");
	}
	return cond;
}

// A controller from its document, or nullptr with the errors found.
std::shared_ptr<const AnimController> readAnimController(const JsonAsset *asset, const std::string &name,
                                                         std::vector<LoadError> &errors)
{
	// The caller's list may already hold errors, so success is judged by whether it grew during
	// this read.
	const std::size_t before = errors.size();
	const Reader r(asset->file, errors);
	auto c = std::make_shared<AnimController>();
	c->name = name;
	c->file = asset->file;
	const Json &d = asset->doc;
	if(!d.is_object()) {
		r.error("", "a controller is an object with \"states\"");
		return nullptr;
	}
	if(auto params = d.find("parameters"); params != d.end() && params->is_object())
		for(auto it = params->begin(); it != params->end(); ++it) {
			const std::string kind = it.value().is_string() ? it.value().get<std::string>() : "";
			if(kind != "trigger" && kind != "bool" && kind != "float" && kind != "int")
				r.error("/parameters/" + it.key(),
				        "a parameter is \"trigger\", \"bool\", \"float\" or \"int\"");
			// Stored even when the kind is wrong, so that conditions on it are not also reported
			// as naming no parameter.
			c->parameters[it.key()] = kind;
		}
	std::vector<std::string> clipNames;
	if(auto clips = d.find("clips"); clips != d.end()) {
		if(!clips->is_object())
			r.error("/clips", "\"clips\" maps clip names to clips");
		else
			for(auto it = clips->begin(); it != clips->end(); ++it) {
				c->clips.push_back(readClip(r, it.key(), it.value(), "/clips/" + it.key()));
				// Filled in step with c->clips, so a position in clipNames is also the clip's
				// index, which the states below store.
				clipNames.push_back(it.key());
			}
	}
	std::vector<std::string> stateNames;
	if(auto states = d.find("states"); states != d.end() && states->is_array())
		for(std::size_t i = 0; i < states->size(); ++i) {
			const Json &s = (*states)[i];
			const std::string at = "/states/" + std::to_string(i);
			AnimState state;
			if(s.is_string()) {
				state.name = s.get<std::string>();
			} else if(s.is_object()) {
				r.onlyKeys(s, at, {"name", "clip", "speed"});
				state.name = r.text(s, "name", at, "", true);
				state.speed = r.number(s, "speed", at, 1);
				if(state.speed < 0)
					r.error(at + "/speed", "a state's speed is at least 0");
				if(s.contains("clip")) {
					const std::string clip = r.text(s, "clip", at, "");
					auto found = std::find(clipNames.begin(), clipNames.end(), clip);
					if(found == clipNames.end())
						r.error(at + "/clip", "no clip \"" + clip + "\"" + didYouMean(clip, clipNames));
					else
						state.clip = static_cast<int>(found - clipNames.begin());
				}
			} else {
				r.error(at, "a state is a name or {\"name\": ..., \"clip\": ...}");
				continue;
			}
			if(state.name.empty())
				r.error(at, "a state needs a name");
			else if(std::find(stateNames.begin(), stateNames.end(), state.name) != stateNames.end())
				r.error(at, "a second state \"" + state.name + "\"");
			stateNames.push_back(state.name);
			c->states.push_back(std::move(state));
		}
	if(c->states.empty())
		r.error("/states", "a controller needs a list of states");
	const std::string entry = r.text(d, "entry", "", stateNames.empty() ? std::string() : stateNames.front());
	// Clamped to 0 so the index stays usable while the remaining parts are read; an unknown name
	// is reported just below. With no states at all the name is empty, and the error above already
	// covers that.
	c->entry = std::max(0, c->stateIndex(entry));
	if(!entry.empty() && c->stateIndex(entry) < 0)
		r.error("/entry", "no state \"" + entry + "\"" + didYouMean(entry, stateNames));
	if(auto ts = d.find("transitions"); ts != d.end() && ts->is_array()) {
		for(std::size_t i = 0; i < ts->size(); ++i) {
			const Json &t = (*ts)[i];
			const std::string at = "/transitions/" + std::to_string(i);
			if(!t.is_object()) {
				r.error(at, "a transition is {\"from\": state, \"to\": state, \"when\": [...]}");
				continue;
			}
			AnimTransition tr;
			const std::string from = r.text(t, "from", at, "", true);
			const std::string to = r.text(t, "to", at, "", true);
			// A negative exit time or fraction means there is none, and the animator skips a test
			// below 0.
			tr.exitTime = r.number(t, "exitTime", at, -1);
			tr.exitFraction = r.number(t, "exitFraction", at, -1);
			tr.restart = r.flag(t, "restart", at, true);
			// From here on -1 stands for any state. An unknown name gives -1 too, which is why the
			// check below compares the text and not just the index.
			tr.from = from == "any" ? -1 : c->stateIndex(from);
			tr.to = std::max(0, c->stateIndex(to));
			if(from != "any" && tr.from < 0)
				r.error(at + "/from", "no state \"" + from + "\"" + didYouMean(from, stateNames));
			if(c->stateIndex(to) < 0)
				r.error(at + "/to", "no state \"" + to + "\"" + didYouMean(to, stateNames));
			// Transitions from any state are let through, since some states may play a clip; the
			// animator treats the fraction as not met in a state without one.
			if(t.contains("exitFraction") && tr.from >= 0 && !c->clipOf(tr.from))
				r.error(at + "/exitFraction", "\"" + from + "\" plays no clip to take a fraction of");
			if(auto when = t.find("when"); when != t.end()) {
				if(!when->is_array())
					r.error(at + "/when", "\"when\" is a list of conditions");
				else
					for(std::size_t k = 0; k < when->size(); ++k)
						tr.conditions.push_back(
						    readCondition(r, *c, (*when)[k], at + "/when/" + std::to_string(k)));
			}
			// With nothing to wait for, the animator would find such a transition's conditions met
			// on the first frame in the state.
			if(tr.conditions.empty() && tr.exitTime < 0 && tr.exitFraction < 0)
				r.error(at, "a transition needs a condition, an exit time or an exit fraction");
			c->transitions.push_back(std::move(tr));
		}
	}
	if(errors.size() != before)
		return nullptr;
	// Own-state transitions are checked before any-state ones.
	std::stable_partition(c->transitions.begin(), c->transitions.end(),
	                      [](const AnimTransition &t) { return t.from >= 0; });
	// Animators keep number parameters in slots and check only the transitions of their state.
	for(AnimTransition &t : c->transitions)
		for(AnimCondition &cond : t.conditions) {
			// Triggers need no slot, as the animator keeps the pending ones by name.
			if(cond.op == AnimCondition::Op::Trigger)
				continue;
			auto &names = c->numberParameters;
			auto found = std::find(names.begin(), names.end(), cond.parameter);
			// For a new name the slot equals the list's size, which is the place push_back then
			// fills. Conditions on "speed", "grounded" and "speed" get slots 0, 1 and 0. The
			// animator lays out its values in this order.
			cond.slot = static_cast<int>(found - names.begin());
			if(found == names.end())
				names.push_back(cond.parameter);
		}
	// Built after the partition because it stores indices into the reordered list. The animator
	// takes the first entry that holds, so a state's own transitions win over any-state ones. With
	// any to Hit and Idle to Walk in the document, Idle to Walk becomes 0 and any to Hit 1, so
	// Idle gets {0, 1} and Walk gets {1}.
	c->leaving.resize(c->states.size());
	for(std::size_t i = 0; i < c->transitions.size(); ++i)
		for(std::size_t s = 0; s < c->states.size(); ++s)
			if(c->transitions[i].from < 0 || c->transitions[i].from == static_cast<int>(s))
				c->leaving[s].push_back(static_cast<int>(i));
	return c;
}

} // namespace

std::shared_ptr<const AnimController> loadAnimController(const Content &content, const std::string &name,
                                                         std::vector<LoadError> &errors)
{
	const JsonAsset *asset = content.findAnim(name);
	if(!asset) {
		errors.push_back(
		    {"anims", "", "",
		     "no animation controller \"" + name + "\"" + didYouMean(name, content.animNames())});
		return nullptr;
	}
	// Read once per indexed document: every animator of a scene (and of every reload) shares the result.
	if(!asset->isBuilt) {
		asset->built = readAnimController(asset, name, asset->builtErrors);
		asset->isBuilt = true;
	}
	// A failed read is kept as well: each later call returns nullptr again and hands its caller
	// the same errors without reading the document anew.
	errors.insert(errors.end(), asset->builtErrors.begin(), asset->builtErrors.end());
	return std::static_pointer_cast<const AnimController>(asset->built);
}

// Looks at all clips, even those no state plays, and asks only whether some registered component
// type has the operation. Whether a particular object offers it is checked by the animator when it
// begins.
void checkAnimEvents(const AnimController &controller, const ComponentRegistry &registry,
                     std::vector<LoadError> &errors)
{
	auto offered = [&](const std::string &call) {
		for(const auto &type : registry.all())
			for(const OperationInfo &op : type->operations)
				if(op.name == call)
					return true;
		return false;
	};
	// Every operation's name, gathered only when some call has none to suggest a near one.
	std::vector<std::string> names;
	for(const AnimClip &clip : controller.clips)
		for(const AnimEvent &event : clip.events) {
			const std::string &call = event.call;
			if(offered(call))
				continue;
			if(names.empty()) {
				// The set drops names that several types share and leaves the suggestions sorted.
				std::set<std::string> all;
				for(const auto &type : registry.all())
					for(const OperationInfo &op : type->operations)
						all.insert(op.name);
				names.assign(all.begin(), all.end());
			}
			errors.push_back({controller.file,
			                  "/clips/" + clip.name + "/events/" + std::to_string(event.source) + "/call", "",
			                  "clip \"" + clip.name + "\": no component type has an operation \"" + call +
			                      "\"" + didYouMean(call, names)});
		}
}

} // namespace engine
