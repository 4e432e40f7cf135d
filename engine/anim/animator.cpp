#include "engine/anim/animator.h"

#include "engine/core/log.h"
#include "engine/data/assets.h"
#include "engine/data/content.h"
#include "engine/data/load_error.h"
#include "engine/scene/engine.h"
#include "engine/scene/object.h"

#include <algorithm>
#include <mutex>

namespace engine {

struct AnimCondition {
	std::string parameter; // parameter name
	std::string op;        // "trigger", "true", "false", ">", "<", "==", "!="
	float value = 0;       // compared value for numbers
};

struct AnimTransition {
	std::string from;                   // state name, or "any"
	std::string to;                     // target state
	std::vector<AnimCondition> conditions; // all must hold
	float exitTime = -1;                // seconds in state before it may fire; <0 means none
	bool restart = true;                // a transition to the current state starts it again
};

struct AnimController {
	std::string entry;                              // first state
	std::map<std::string, std::string> parameters;  // name -> "trigger", "bool", "float", "int"
	std::vector<std::string> states;                // state names
	std::vector<AnimTransition> transitions;        // in priority order (own state's first, then any-state)
};

std::shared_ptr<const AnimController> loadAnimController(const Content &content, const std::string &name,
	std::vector<LoadError> &errors)
{
	const JsonAsset *asset = content.findAnim(name);
	if(!asset) {
		errors.push_back({"anims", "", "", "no animation controller \"" + name + "\"" +
				didYouMean(name, content.animNames())});
		return nullptr;
	}
	const std::size_t before = errors.size();
	auto err = [&](const std::string &ptr, const std::string &msg) { errors.push_back({asset->file, ptr, "", msg}); };
	auto c = std::make_shared<AnimController>();
	const Json &d = asset->doc;
	if(d.contains("parameters") && d["parameters"].is_object())
		for(auto it = d["parameters"].begin(); it != d["parameters"].end(); ++it) {
			const std::string kind = it.value().is_string() ? it.value().get<std::string>() : "";
			if(kind != "trigger" && kind != "bool" && kind != "float" && kind != "int")
				err("/parameters/" + it.key(), "a parameter is \"trigger\", \"bool\", \"float\" or \"int\"");
			c->parameters[it.key()] = kind;
		}
	if(d.contains("states") && d["states"].is_array())
		for(const Json &s : d["states"])
			if(s.is_string())
				c->states.push_back(s.get<std::string>());
	if(c->states.empty())
		err("/states", "a controller needs a list of state names");
	c->entry = d.value("entry", c->states.empty() ? std::string() : c->states.front());
	auto hasState = [&](const std::string &s) { return std::find(c->states.begin(), c->states.end(), s) != c->states.end(); };
	if(!c->entry.empty() && !hasState(c->entry))
		err("/entry", "no state \"" + c->entry + "\"" + didYouMean(c->entry, c->states));
	if(d.contains("transitions") && d["transitions"].is_array()) {
		const Json &ts = d["transitions"];
		for(std::size_t i = 0; i < ts.size(); ++i) {
			const Json &t = ts[i];
			const std::string at = "/transitions/" + std::to_string(i);
			AnimTransition tr;
			tr.from = t.value("from", "");
			tr.to = t.value("to", "");
			tr.exitTime = t.value("exitTime", -1.0f);
			tr.restart = t.value("restart", true);
			if(tr.from != "any" && !hasState(tr.from))
				err(at + "/from", "no state \"" + tr.from + "\"" + didYouMean(tr.from, c->states));
			if(!hasState(tr.to))
				err(at + "/to", "no state \"" + tr.to + "\"" + didYouMean(tr.to, c->states));
			if(t.contains("when") && t["when"].is_array())
				for(std::size_t k = 0; k < t["when"].size(); ++k) {
					const Json &w = t["when"][k];
					AnimCondition cond;
					cond.parameter = w.value("param", "");
					cond.op = w.value("is", "trigger");
					cond.value = w.value("value", 0.0f);
					auto p = c->parameters.find(cond.parameter);
					if(p == c->parameters.end()) {
						std::vector<std::string> names;
						for(const auto &[n, kind] : c->parameters)
							names.push_back(n);
						err(at + "/when/" + std::to_string(k), "no parameter \"" + cond.parameter + "\"" +
								didYouMean(cond.parameter, names));
					} else if((p->second == "trigger") != (cond.op == "trigger")) {
						err(at + "/when/" + std::to_string(k), "a trigger is tested with \"is\": \"trigger\" only");
					}
					tr.conditions.push_back(cond);
				}
			if(tr.conditions.empty() && tr.exitTime < 0)
				err(at, "a transition needs a condition or an exit time");
			c->transitions.push_back(tr);
		}
	}
	if(errors.size() != before)
		return nullptr;
	// Own-state transitions are checked before any-state ones.
	std::stable_partition(c->transitions.begin(), c->transitions.end(),
		[](const AnimTransition &t) { return t.from != "any"; });
	return c;
}

void Animator::describe(Fields<Animator> &fields)
{
	fields.add("controller", &Animator::controller).required();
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
	ctrl_ = loadAnimController(engine().content(), controller, errors);
	for(const LoadError &e : errors)
		log::error(e.toString() + " (animator of \"" + object().path() + "\")");
	if(ctrl_ && state.empty())
		enter(ctrl_->entry);
}

void Animator::enter(const std::string &stateName)
{
	state = stateName;
	stateTime = 0;
}

void Animator::setTrigger(std::string name)
{
	// Setting a trigger that is already set leaves one pending.
	if(std::find(pendingTriggers.begin(), pendingTriggers.end(), name) == pendingTriggers.end())
		pendingTriggers.push_back(std::move(name));
}

void Animator::resetTrigger(std::string name) { std::erase(pendingTriggers, name); }
void Animator::setBool(std::string name, bool value) { numbers_[name] = value ? 1.0f : 0.0f; }
void Animator::setFloat(std::string name, float value) { numbers_[name] = value; }
void Animator::setInt(std::string name, int value) { numbers_[name] = static_cast<float>(value); }

bool Animator::getBool(const std::string &name) const
{
	auto it = numbers_.find(name);
	return it != numbers_.end() && it->second != 0;
}

void Animator::play(std::string stateName)
{
	if(ctrl_ && std::find(ctrl_->states.begin(), ctrl_->states.end(), stateName) != ctrl_->states.end())
		enter(stateName);
}

bool Animator::conditionsHold(const AnimTransition &t) const
{
	if(t.exitTime >= 0 && stateTime + 1e-6f < t.exitTime)
		return false;
	for(const AnimCondition &c : t.conditions) {
		if(c.op == "trigger") {
			if(std::find(pendingTriggers.begin(), pendingTriggers.end(), c.parameter) == pendingTriggers.end())
				return false;
			continue;
		}
		auto it = numbers_.find(c.parameter);
		const float v = it == numbers_.end() ? 0.0f : it->second;
		const bool ok = c.op == "true" ? v != 0 : c.op == "false" ? v == 0 : c.op == ">" ? v > c.value
			: c.op == "<"                                                                  ? v < c.value
			: c.op == "=="                                                                 ? v == c.value
			: c.op == "!="                                                                 ? v != c.value
																							: false;
		if(!ok)
			return false;
	}
	return true;
}

void Animator::onAnimate()
{
	if(!ctrl_)
		return;
	stateTime += time().dt * speed;
	// One transition a frame; it consumes the triggers it tested.
	for(const AnimTransition &t : ctrl_->transitions) {
		if(t.from != "any" && t.from != state)
			continue;
		if(!conditionsHold(t))
			continue;
		for(const AnimCondition &c : t.conditions)
			if(c.op == "trigger")
				std::erase(pendingTriggers, c.parameter);
		if(t.to != state || t.restart)
			enter(t.to);
		break;
	}
}

} // namespace engine
