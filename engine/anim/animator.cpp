#include "engine/anim/animator.h"

#include "engine/core/log.h"
#include "engine/data/load_error.h"
#include "engine/runtime/engine.h"
#include "engine/scene/object.h"
#include "engine/scene/ref.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace engine {

namespace {

// Slack for comparing accumulated frame times with marked times, seconds.
constexpr float kTimeSlack = 1e-5f;
// The longest a state's time may grow, seconds (eleven days of one state): past it the clock stands.
constexpr float kMaxStateTime = 1e6f;
// The pass count of a looping clip stays below this, however short the clip, so counting on cannot overflow.
constexpr double kMaxLoops = 1 << 30;

// A state time kept within [0, kMaxStateTime]; NaN reads as `otherwise`.
float saneStateTime(float t, float otherwise)
{
	if(std::isnan(t))
		return otherwise;
	return std::clamp(t, 0.0f, kMaxStateTime);
}

} // namespace

void Animator::describe(Fields<Animator> &fields)
{
	fields.add("controller", &Animator::controller).required().check(&Animator::checkSetting);
	fields.add("speed", &Animator::speed).atLeast(0);
	fields.state("state", &Animator::state);
	fields.state("stateTime", &Animator::stateTime);
	fields.state("pendingTriggers", &Animator::pendingTriggers);
	fields.action("setTrigger", &Animator::setTrigger);
	fields.action("resetTrigger", &Animator::resetTrigger);
	fields.action("setBool", &Animator::setBool);
	fields.action("setFloat", &Animator::setFloat);
	fields.action("setInt", &Animator::setInt);
	fields.action("play", &Animator::play);
}

void Animator::onCreate()
{
	std::vector<LoadError> errors;
	// Parameters set so far go back to names, then into the new controller's slots.
	for(std::size_t i = 0; ctrl_ && i < values_.size(); ++i)
		numbers_[ctrl_->numberParameters[i]] = values_[i];
	values_.clear();
	ctrl_ = loadAnimController(engine().content(), controller, errors);
	if(ctrl_)
		for(const std::string &name : ctrl_->numberParameters) {
			auto it = numbers_.find(name);
			values_.push_back(it == numbers_.end() ? 0.0f : it->second);
			if(it != numbers_.end())
				numbers_.erase(it);
		}
	for(const LoadError &e : errors)
		log::error(e.toString() + " (animator of \"" + object().path() + "\")");
	if(!ctrl_)
		return;
	// A copy keeps the state it was copied in; a fresh one starts at the entry.
	const int copied = state.empty() ? -1 : ctrl_->stateIndex(state);
	if(copied >= 0) {
		const float t = stateTime;
		enter(copied);
		stateTime = lastStateTime_ = t;
	} else {
		enter(ctrl_->entry);
	}
}

void Animator::onBegin()
{
	if(!ctrl_)
		return;
	checkObject();
	started_ = true;
	startState();
	seekEvents();
}

namespace {

// Something a controller asks of its object that the object cannot serve, located in the controller.
struct Problem {
	std::string pointer; // JSON pointer in the controller's file
	std::string message; // what is missing
};

// Event operations no component of the object offers, frames with nothing to show them, track targets
// that are not there.
std::vector<Problem> problemsOn(const AnimController &ctrl, const GameObject &object)
{
	std::vector<Problem> out;
	std::vector<std::string> offered;
	for(const auto &c : object.components())
		if(!c->destroyed())
			for(const OperationInfo &op : c->type().operations)
				offered.push_back(op.name);
	std::set<int> used;
	for(const AnimState &s : ctrl.states)
		if(s.clip >= 0)
			used.insert(s.clip);
	for(int index : used) {
		const AnimClip &clip = ctrl.clips[index];
		const std::string at = "/clips/" + clip.name;
		for(const AnimEvent &e : clip.events)
			if(std::find(offered.begin(), offered.end(), e.call) == offered.end())
				out.push_back({at + "/events/" + std::to_string(e.source) + "/call",
				               "clip \"" + clip.name + "\" calls \"" + e.call +
				                   "\", which no component of this object has" +
				                   didYouMean(e.call, offered)});
		if(!clip.frames.empty() && !object.get<Sprite>() && !object.get<Image>())
			out.push_back({at + "/frames",
			               "clip \"" + clip.name + "\" has frames but this object has no Sprite or Image"});
		for(std::size_t i = 0; i < clip.tracks.size(); ++i) {
			const AnimTrack &track = clip.tracks[i];
			const std::string ta = at + "/tracks/" + std::to_string(i);
			const GameObject *target = track.target.empty() ? &object : object.findPath(track.target);
			if(!target) {
				out.push_back({ta + "/target", "clip \"" + clip.name + "\": no object \"" + track.target +
				                                   "\" under this object"});
				continue;
			}
			if(track.property == AnimProperty::Alpha && !target->get<Sprite>() && !target->get<Image>() &&
			   !target->get<Label>())
				out.push_back({ta, "clip \"" + clip.name +
				                       "\": an alpha track needs a Sprite, Image or Label on \"" +
				                       target->path() + "\""});
		}
	}
	return out;
}

} // namespace

std::string Animator::checkSetting(Component &component, SetContext &ctx)
{
	if(!ctx.content)
		return {};
	const auto &self = static_cast<const Animator &>(component);
	std::vector<LoadError> errors;
	auto ctrl = loadAnimController(*ctx.content, self.controller, errors);
	std::string out;
	auto add = [&](const std::string &text) { out += (out.empty() ? "" : "; ") + text; };
	// An event name no component type offers is a misspelling: refused here. One that some type offers
	// but this object lacks is logged when the animator begins (tests build partial objects).
	if(ctrl && ctx.scene)
		checkAnimEvents(*ctrl, ctx.scene->registry(), errors);
	for(const LoadError &e : errors)
		add(e.toString());
	return out;
}

void Animator::checkObject() const
{
	for(const Problem &p : problemsOn(*ctrl_, object()))
		log::error(LoadError{ctrl_->file, p.pointer, object().path(), p.message}.toString());
}

const AnimClip *Animator::clip() const
{
	return ctrl_ ? ctrl_->clipOf(stateIndex_) : nullptr;
}

float Animator::clipTime() const
{
	const AnimClip *c = clip();
	return c ? c->clipTime(stateTime) : stateTime;
}

void Animator::enter(int index)
{
	++serial_;
	stateIndex_ = index;
	state = ctrl_->states[index].name;
	stateTime = lastStateTime_ = 0;
	nextEvent_ = 0;
	loop_ = 0;
	frame_ = -1;
	bindings_.clear();
	if(started_)
		startState();
}

void Animator::startState()
{
	bindings_.clear();
	frame_ = -1;
	const AnimClip *c = clip();
	if(!c)
		return;
	for(const AnimTrack &track : c->tracks) {
		GameObject *target = track.target.empty() ? &object() : object().findPath(track.target);
		bindings_.push_back({target ? target->id() : ObjectId{}, 0});
	}
	pose();
}

void Animator::leave()
{
	const unsigned serial = serial_;
	const AnimClip *c = clip();
	if(c && started_) {
		// The rest of this pass: a swing cut short still ends its attack.
		while(live() && nextEvent_ < c->events.size()) {
			const AnimEvent &e = c->events[nextEvent_++];
			if(!e.always)
				continue;
			fire(e);
			if(serial != serial_)
				return; // the handler jumped to another state, which took this one's leave
		}
		for(std::size_t i = 0; i < bindings_.size() && i < c->tracks.size(); ++i) {
			const AnimProperty p = c->tracks[i].property;
			if(p != AnimProperty::OffsetX && p != AnimProperty::OffsetY)
				continue;
			if(GameObject *o = resolveObject(bindings_[i].target))
				(p == AnimProperty::OffsetX ? o->localPosition.x : o->localPosition.y) -=
				    bindings_[i].applied;
		}
	}
	bindings_.clear();
}

bool Animator::change(int index)
{
	const unsigned serial = serial_;
	leave();
	if(serial != serial_ || destroyed())
		return false;
	enter(index);
	return true;
}

bool Animator::fire(const AnimEvent &event)
{
	const unsigned serial = serial_;
	callOperation(object(), event.call);
	return serial == serial_ && !destroyed() && live();
}

void Animator::fireEvents()
{
	const AnimClip *c = clip();
	if(!c || c->events.empty())
		return;
	const float now = stateTime + kTimeSlack;
	int passes = 0;
	while(true) {
		if(nextEvent_ >= c->events.size()) {
			if(!c->loop)
				return;
			if(++passes > kMaxLoopsPerStep) {
				seekEvents();
				return;
			}
			nextEvent_ = 0;
			++loop_;
		}
		const AnimEvent &e = c->events[nextEvent_];
		if(static_cast<float>(loop_) * c->length + e.time > now)
			return;
		++nextEvent_;
		if(!fire(e))
			return;
	}
}

void Animator::seekEvents()
{
	const AnimClip *c = clip();
	nextEvent_ = 0;
	loop_ = 0;
	if(!c || stateTime <= 0)
		return; // events at the very start are still to come
	loop_ =
	    c->loop
	        ? static_cast<int>(std::min(kMaxLoops, std::floor(static_cast<double>(stateTime) / c->length)))
	        : 0;
	const float into = stateTime - static_cast<float>(loop_) * c->length + kTimeSlack;
	nextEvent_ =
	    static_cast<std::size_t>(std::upper_bound(c->events.begin(), c->events.end(), into,
	                                              [](float t, const AnimEvent &e) { return t < e.time; }) -
	                             c->events.begin());
}

float Animator::wrappedTime(const AnimClip &c)
{
	// Passes below this keep pass * length exact in a double (a float length has 24 significant bits).
	constexpr double kMaxExactPass = 1 << 29;
	if(!c.loop || !(stateTime > 0) || !(stateTime <= kMaxStateTime))
		return c.clipTime(stateTime);
	// With the right pass, x - pass * y is the exact remainder, which is what fmodf returns.
	const double x = stateTime;
	const double y = c.length;
	double r = x - pass_ * y;
	if(r < 0 || r >= y) {
		const double n = std::floor(x / y);
		if(!(n >= 0 && n < kMaxExactPass))
			return c.clipTime(stateTime);
		pass_ = n;
		r = x - pass_ * y;
		// The quotient may round to a neighbour of the true pass.
		if(r < 0)
			r = x - --pass_ * y;
		else if(r >= y)
			r = x - ++pass_ * y;
		if(r < 0 || r >= y)
			return c.clipTime(stateTime);
	}
	return static_cast<float>(r);
}

void Animator::pose()
{
	const AnimClip *c = clip();
	if(!c)
		return;
	const float t = wrappedTime(*c);
	if(!c->frames.empty()) {
		const int f = static_cast<int>(c->frameAt(t));
		if(f != frame_) {
			frame_ = f;
			if(Sprite *s = object().get<Sprite>())
				s->sprite = c->frames[f];
			else if(Image *image = object().get<Image>())
				image->sprite = c->frames[f];
		}
	}
	for(std::size_t i = 0; i < bindings_.size() && i < c->tracks.size(); ++i) {
		GameObject *o = resolveObject(bindings_[i].target);
		if(!o)
			continue;
		const AnimTrack &track = c->tracks[i];
		const float v = track.sample(t);
		switch(track.property) {
		case AnimProperty::Alpha:
			if(Sprite *s = o->get<Sprite>())
				s->color.a = v;
			if(Image *image = o->get<Image>())
				image->color.a = v;
			if(Label *label = o->get<Label>())
				label->color.a = v;
			break;
		case AnimProperty::OffsetX:
			o->localPosition.x += v - bindings_[i].applied;
			bindings_[i].applied = v;
			break;
		case AnimProperty::OffsetY:
			o->localPosition.y += v - bindings_[i].applied;
			bindings_[i].applied = v;
			break;
		case AnimProperty::ScaleX:
			// The sign of x is which way the object faces; the track sets the size only.
			o->localScale.x = std::signbit(o->localScale.x) ? -v : v;
			break;
		case AnimProperty::ScaleY:
			o->localScale.y = v;
			break;
		case AnimProperty::Active:
			if(o->activeSelf() != (v >= 0.5f))
				o->setActive(v >= 0.5f);
			break;
		}
	}
}

void Animator::followOutsideChanges()
{
	if(state != ctrl_->states[stateIndex_].name) {
		const int wanted = ctrl_->stateIndex(state);
		if(wanted < 0) {
			warn("no state \"" + state + "\" in " + ctrl_->file);
			state = ctrl_->states[stateIndex_].name;
		} else {
			// A state set from outside starts from its beginning unless its time was set too.
			const bool timeSet = stateTime != lastStateTime_;
			const float t = stateTime;
			if(!change(wanted))
				return;
			if(timeSet)
				stateTime = t;
		}
	}
	if(stateTime != lastStateTime_) {
		stateTime = saneStateTime(stateTime, 0);
		frame_ = -1;
		seekEvents();
	}
}

void Animator::setTrigger(std::string name)
{
	// Setting a trigger that is already set leaves one pending.
	if(std::find(pendingTriggers.begin(), pendingTriggers.end(), name) == pendingTriggers.end())
		pendingTriggers.push_back(std::move(name));
}

void Animator::resetTrigger(std::string name)
{
	std::erase(pendingTriggers, name);
}
float *Animator::slotOf(const std::string &name)
{
	return const_cast<float *>(std::as_const(*this).slotOf(name));
}

const float *Animator::slotOf(const std::string &name) const
{
	if(!ctrl_)
		return nullptr;
	const auto &names = ctrl_->numberParameters;
	auto found = std::find(names.begin(), names.end(), name);
	return found == names.end() ? nullptr : &values_[found - names.begin()];
}

void Animator::setNumber(std::string name, float value)
{
	if(float *slot = slotOf(name))
		*slot = value;
	else
		numbers_[std::move(name)] = value;
}

void Animator::setBool(std::string name, bool value)
{
	setNumber(std::move(name), value ? 1.0f : 0.0f);
}
void Animator::setFloat(std::string name, float value)
{
	setNumber(std::move(name), value);
}
void Animator::setInt(std::string name, int value)
{
	setNumber(std::move(name), static_cast<float>(value));
}

bool Animator::getBool(const std::string &name) const
{
	return getFloat(name) != 0;
}

float Animator::getFloat(const std::string &name) const
{
	if(const float *slot = slotOf(name))
		return *slot;
	auto it = numbers_.find(name);
	return it == numbers_.end() ? 0.0f : it->second;
}

void Animator::play(std::string stateName)
{
	if(!ctrl_)
		return;
	const int index = ctrl_->stateIndex(stateName);
	if(index < 0) {
		warn("no state \"" + stateName + "\" to play in " + ctrl_->file);
		return;
	}
	change(index);
}

bool Animator::conditionsHold(const AnimTransition &t) const
{
	if(t.exitTime >= 0 && stateTime + 1e-6f < t.exitTime)
		return false;
	if(t.exitFraction >= 0) {
		const AnimClip *c = clip();
		if(!c || stateTime + 1e-6f < t.exitFraction * c->length)
			return false;
	}
	for(const AnimCondition &c : t.conditions) {
		if(c.op == AnimCondition::Op::Trigger) {
			if(std::find(pendingTriggers.begin(), pendingTriggers.end(), c.parameter) ==
			   pendingTriggers.end())
				return false;
			continue;
		}
		const float v = values_[c.slot];
		bool ok = false;
		switch(c.op) {
		case AnimCondition::Op::True:
			ok = v != 0;
			break;
		case AnimCondition::Op::False:
			ok = v == 0;
			break;
		case AnimCondition::Op::Greater:
			ok = v > c.value;
			break;
		case AnimCondition::Op::Less:
			ok = v < c.value;
			break;
		case AnimCondition::Op::Equal:
			ok = v == c.value;
			break;
		case AnimCondition::Op::NotEqual:
			ok = v != c.value;
			break;
		case AnimCondition::Op::Trigger:
			break;
		}
		if(!ok)
			return false;
	}
	return true;
}

void Animator::onAnimate()
{
	if(!ctrl_)
		return;
	followOutsideChanges();
	const unsigned serial = serial_;
	stateTime = saneStateTime(stateTime + time().dt * speed * ctrl_->states[stateIndex_].speed, stateTime);
	lastStateTime_ = stateTime;
	fireEvents();
	if(serial != serial_ || !live())
		return; // an event handler moved the state or switched this animator off
	pose();
	// One transition a frame; it consumes the triggers it tested.
	for(int i : ctrl_->leaving[stateIndex_]) {
		const AnimTransition &t = ctrl_->transitions[i];
		if(!conditionsHold(t))
			continue;
		for(const AnimCondition &c : t.conditions)
			if(c.op == AnimCondition::Op::Trigger)
				std::erase(pendingTriggers, c.parameter);
		if(t.to != stateIndex_ || t.restart)
			change(t.to);
		break;
	}
}

} // namespace engine
