#include "engine/data/loader.h"

#include "engine/core/log.h"
#include "engine/core/world_limits.h"
#include "engine/data/assets.h"
#include "engine/data/content.h"
#include "engine/data/json_parse.h"
#include "engine/runtime/engine.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <deque>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace engine {

namespace {

constexpr int kMaxTemplateDepth = 16;
// Objects one load may build: eight times the map (about 2 400), so a runaway template stops quickly.
constexpr int kMaxObjectsPerLoad = 20000;

const std::vector<std::string> kObjectKeys = {"name",      "tag",    "layer",      "active",   "position",
                                              "rotation",  "scale",  "components", "children", "template",
                                              "overrides", "before", "comment"};

// Why a number given for an object's position, rotation or scale cannot be used, or "" when it can.
std::string transformProblem(const std::string &key, const Json &n)
{
	const double v = n.get<double>();
	const double limit = key == "scale" ? kMaxScale : key == "rotation" ? kMaxRotation : kWorldLimit;
	if(std::fabs(v) <= limit)
		return {};
	return "\"" + key + "\" " + Value::ofFloat(v).toString() + " is beyond " +
	       (key == "position" ? "the world (at most " : "the limit (at most ") +
	       Value::ofFloat(limit).toString() + (key == "rotation" ? " degrees" : "") + " either way)";
}

// Adds one step to a JSON pointer: "/" and the key, escaped.
void appendStep(std::string &pointer, const std::string &key)
{
	pointer += '/';
	for(char c : key) {
		if(c == '~')
			pointer += "~0";
		else if(c == '/')
			pointer += "~1";
		else
			pointer += c;
	}
}

// A number from data as a Value: whole numbers beyond 64 bits stay numbers, not wrapped ones.
Value numberValue(const Json &j)
{
	if(j.is_number_unsigned() && j.get<unsigned long long>() > static_cast<unsigned long long>(LLONG_MAX))
		return Value::ofFloat(j.get<double>());
	if(j.is_number_integer())
		return Value::ofInt(j.get<long long>());
	return Value::ofFloat(j.get<double>());
}

// A JSON pointer one step below another, spelled out only when a message needs it.
struct PointerStep {
	const std::string *whole; // the pointer itself, when this is the top (`up` is null)
	const PointerStep *up;    // the pointer this step is below
	const std::string *key;   // the key of this step (nullptr: the step is `index`)
	std::size_t index;        // the list index of this step
	std::string text() const
	{
		if(!up)
			return *whole;
		return up->text() + "/" + (key ? escapePointer(*key) : std::to_string(index));
	}
};

struct Pending {
	Component *component;    // whose fields to set
	const Json *fields;      // the object of field values
	const std::string *file; // where it came from (a content file's name, which outlives the load)
	std::string pointer;     // JSON pointer of `fields`
	GameObject *base;        // paths are relative to this (nullptr: scene root)
};

// Template copies are built from the template's own file with layers of changes laid over its objects:
// the entry that places the copy (its keys, components and children), each outer layer where a template
// is itself a copy of another, and "overrides" entries, which reach an object inside the copy by path.
struct Overlay {
	const Json *j;           // object keys, "components" and "children" laid over the object
	const std::string *file; // where it is written (a content file's name)
	std::string pointer;     // its JSON pointer
	GameObject *base;        // its paths are relative to this (nullptr: the scene root)...
	GameObject **copyRoot;   // ...or, when set, to the copy this slot is filled with once made
	GameObject *pathBase() const { return copyRoot ? *copyRoot : base; }
};

// An "overrides" entry on its way down to the object its path names.
struct Reaching {
	std::string rest;  // the path still to go, below the object being built
	Overlay overlay;   // laid over that object when it arrives
	std::size_t entry; // its record in Builder::overrides_
};

// What an object being built gets from the copies it is part of.
struct Layers {
	std::vector<Overlay> over;      // laid over the object itself, innermost first
	std::vector<Reaching> reaching; // on their way to objects below it
};

// A component planned for an object: its type and the field sets laid on it, in order.
struct PlannedComponent {
	const ComponentType *type; // what to add
	std::vector<Pending> sets; // the template's fields, then each layer's
};

// A child planned for an object, in sibling order.
struct PlannedChild {
	std::string name;        // its name once built, for "before" and override paths
	const Json *j;           // its entry
	const std::string *file; // where it is written (a content file's name)
	std::string pointer;     // the entry's JSON pointer
	GameObject *base;        // its paths are relative to this
};

class Builder {
public:
	Builder(Scene &scene, std::vector<LoadError> &errors)
	    : scene_(scene), content_(scene.engine().content()), registry_(scene.registry()), errors_(errors)
	{}

	// Creates an object (and its subtree) from a document object; a template root becomes its own base.
	GameObject *build(const Json &j, const std::string &file, const std::string &ptr, GameObject *parent,
	                  GameObject *base, bool templateRoot, int depth);
	void setFields();
	// Reports each object whose name an earlier one in the list has; `what` names the list in messages.
	void checkSiblings(const std::vector<GameObject *> &siblings, const std::string &what);

	// Where an object was written: its file and JSON pointer (for a template copy, where it was placed).
	struct Where {
		const std::string *file; // content file
		std::string pointer;     // JSON pointer of the object in it
	};
	const Where &where(const GameObject &o)
	{
		static const std::string none;
		static const Where nowhere{&none, {}};
		const auto it = where_.find(&o);
		return it == where_.end() ? nowhere : it->second;
	}

private:
	void error(const std::string &file, const std::string &ptr, const GameObject *o, std::string message)
	{
		error(file, ptr, o ? o->path() : std::string(), std::move(message));
	}
	void error(const std::string &file, const std::string &ptr, std::string objectPath, std::string message)
	{
		errors_.push_back({file, ptr, std::move(objectPath), std::move(message)});
	}
	// Counts one more object; false once the load has built as many as it may (reported once) or stopped.
	bool countObject(const std::string &file, const std::string &ptr, const GameObject *parent);
	void applyObjectKeys(GameObject &o, const Json &j, const std::string &file, const std::string &ptr);
	Value toValue(const Json &j, const std::string &file, const PointerStep &ptr, const GameObject *o);

	// Template copies and their layers (see Overlay).
	GameObject *place(const Json &j, const std::string &file, const std::string &ptr, GameObject *parent,
	                  GameObject *base, bool templateRoot, int depth, Layers layers);
	GameObject *placeCopy(const Json &j, const std::string &file, const std::string &ptr, GameObject *parent,
	                      GameObject *base, bool templateRoot, int depth, Layers layers);
	void readOverrides(const Json &j, const Overlay &own, const std::string &copyPath,
	                   const std::string &templateName, Layers &into);
	struct OverrideEntry;
	void reportOverrideThatNamesNothing(const OverrideEntry &e, const GameObject *copy);
	void planComponents(GameObject &o, const Json &j, const std::string &file, const std::string &ptr,
	                    GameObject *base, bool laid, std::vector<PlannedComponent> &plan);
	void addComponents(GameObject &o, const Json &j, const std::string &file, const std::string &ptr,
	                   GameObject *base, const std::vector<Overlay> &over);
	void planChildren(const GameObject &o, const Json &j, const std::string &file, const std::string &ptr,
	                  GameObject *base, std::vector<PlannedChild> &plan);
	void addChildren(GameObject &o, const Json &j, const std::string &file, const std::string &ptr,
	                 GameObject *base, int depth, const Layers &layers);
	std::string plannedName(const Json &j, int depth) const;
	// Where "before" puts a new entry among names planned so far (their end if it names none).
	std::size_t placeBefore(const Json &entry, const std::vector<std::string> &names, const std::string &file,
	                        const std::string &ptr, const GameObject *o);

	Scene &scene_;
	Content &content_;
	const ComponentRegistry &registry_;
	std::vector<LoadError> &errors_;
	std::vector<Pending> pending_;
	// The required fields each component was given, for the check that none is missing.
	std::unordered_map<const Component *, std::vector<const FieldInfo *>> given_;
	std::unordered_map<const GameObject *, Where> where_; // every object built, for located messages
	int built_ = 0;                                       // objects this load has built
	bool stopped_ = false;               // a runaway template was reported: nothing more is built
	std::vector<std::string> expanding_; // names of the templates being copied, outermost first
	std::deque<GameObject *> copyRoots_; // slots filled with copy roots as they are made
	// Every "overrides" entry read, to report those whose path names no object of the copy.
	struct OverrideEntry {
		std::string file, pointer; // where it is written
		std::string copyPath;      // the copy's path, for messages
		std::string path;          // the path it names inside the copy
		std::string templateName;  // the template copied
		bool arrived = false;      // it reached its object
	};
	std::vector<OverrideEntry> overrides_;
};

bool Builder::countObject(const std::string &file, const std::string &ptr, const GameObject *parent)
{
	if(stopped_)
		return false;
	if(built_ < kMaxObjectsPerLoad) {
		++built_;
		return true;
	}
	stopped_ = true;
	error(file, ptr, parent,
	      "one load builds at most " + std::to_string(kMaxObjectsPerLoad) + " objects" +
	          (expanding_.empty() ? std::string()
	                              : " (reached copying template \"" + expanding_.back() + "\")"));
	return false;
}

Value Builder::toValue(const Json &j, const std::string &file, const PointerStep &ptr, const GameObject *o)
{
	if(j.is_null())
		return {};
	if(j.is_boolean())
		return Value::ofBool(j.get<bool>());
	if(j.is_number())
		return numberValue(j);
	if(j.is_string())
		return Value::ofString(j.get<std::string>());
	if(j.is_array()) {
		Value r;
		r.kind = Value::Kind::List;
		r.list.reserve(j.size());
		for(std::size_t i = 0; i < j.size(); ++i)
			r.list.push_back(toValue(j[i], file, PointerStep{nullptr, &ptr, nullptr, i}, o));
		return r;
	}
	// {"fa": "id"} or {"en": "id"}: a text from the string tables.
	if(j.size() == 1 && (j.contains("fa") || j.contains("en")) && j.begin().value().is_string()) {
		const std::string lang = j.begin().key(), id = j.begin().value().get<std::string>();
		if(const std::string *text = content_.text(lang, id))
			return Value::ofString(*text);
		error(file, PointerStep{nullptr, &ptr, &lang, 0}.text(), o,
		      "no " + lang + " text \"" + id + "\"" + didYouMean(id, content_.textIds(lang)));
		return Value::ofString("");
	}
	Value r;
	r.kind = Value::Kind::Map;
	r.map.reserve(j.size());
	for(auto it = j.begin(); it != j.end(); ++it)
		r.map.push_back({it.key(), toValue(it.value(), file, PointerStep{nullptr, &ptr, &it.key(), 0}, o)});
	return r;
}

void Builder::applyObjectKeys(GameObject &o, const Json &j, const std::string &file, const std::string &ptr)
{
	for(auto it = j.begin(); it != j.end(); ++it) {
		const std::string &key = it.key();
		const Json &v = it.value();
		// The key's JSON pointer, spelled out only for a message.
		const auto at = [&] { return ptr + "/" + escapePointer(key); };
		auto numbers = [&](int lo, int hi, float *out) {
			if(!v.is_array() || static_cast<int>(v.size()) < lo || static_cast<int>(v.size()) > hi) {
				error(file, at(), &o,
				      "\"" + key + "\" must be a list of " + std::to_string(lo) + " to " +
				          std::to_string(hi) + " numbers");
				return;
			}
			for(std::size_t i = 0; i < v.size(); ++i) {
				if(!v[i].is_number()) {
					error(file, at() + "/" + std::to_string(i), &o, "expected a number");
					return;
				}
				if(std::string bad = transformProblem(key, v[i]); !bad.empty()) {
					error(file, at() + "/" + std::to_string(i), &o, bad);
					return;
				}
				out[i] = v[i].get<float>();
			}
		};
		if(key == "name" || key == "template" || key == "components" || key == "children" ||
		   key == "comment" || key == "overrides" || key == "before")
			continue;
		if(key == "tag" || key == "layer") {
			if(!v.is_string())
				error(file, at(), &o, "\"" + key + "\" must be a text");
			else
				(key == "tag" ? o.tag : o.layer) = v.get<std::string>();
		} else if(key == "active") {
			if(!v.is_boolean())
				error(file, at(), &o, "\"active\" must be true or false");
			else
				o.setActive(v.get<bool>());
		} else if(key == "position") {
			numbers(2, 3, &o.localPosition.x);
		} else if(key == "rotation") {
			if(!v.is_number())
				error(file, at(), &o, "\"rotation\" must be a number of degrees");
			else if(std::string bad = transformProblem(key, v); !bad.empty())
				error(file, at(), &o, bad);
			else
				o.localRotation = v.get<float>();
		} else if(key == "scale") {
			numbers(2, 2, &o.localScale.x);
		} else {
			error(file, at(), &o, "unknown object key \"" + key + "\"" + didYouMean(key, kObjectKeys));
		}
	}
}

GameObject *Builder::build(const Json &j, const std::string &file, const std::string &ptr, GameObject *parent,
                           GameObject *base, bool templateRoot, int depth)
{
	return place(j, file, ptr, parent, base, templateRoot, depth, {});
}

GameObject *Builder::place(const Json &j, const std::string &file, const std::string &ptr, GameObject *parent,
                           GameObject *base, bool templateRoot, int depth, Layers layers)
{
	if(stopped_)
		return nullptr;
	if(!j.is_object()) {
		error(file, ptr, parent, "an object must be a JSON object");
		return nullptr;
	}
	if(j.contains("template"))
		return placeCopy(j, file, ptr, parent, base, templateRoot, depth, std::move(layers));
	if(!j.contains("name") || !j["name"].is_string()) {
		error(file, ptr + "/name", parent, "an object needs a \"name\" text");
		return nullptr;
	}
	if(!countObject(file, ptr, parent))
		return nullptr;
	GameObject *o = scene_.create(j["name"].get<std::string>(), parent, false);
	// An object of a copy is known by the outermost entry that changed it (a copy's root: where it is placed).
	where_[o] =
	    layers.over.empty() ? Where{&file, ptr} : Where{layers.over.back().file, layers.over.back().pointer};
	if(templateRoot)
		base = o;
	for(const Overlay &ov : layers.over)
		if(ov.copyRoot && !*ov.copyRoot)
			*ov.copyRoot = o;
	applyObjectKeys(*o, j, file, ptr);
	if(j.contains("overrides"))
		error(file, ptr + "/overrides", o,
		      "\"overrides\" change objects inside a template copy; this is no copy");
	for(const Overlay &ov : layers.over)
		applyObjectKeys(*o, *ov.j, *ov.file, ov.pointer);
	addComponents(*o, j, file, ptr, base, layers.over);
	addChildren(*o, j, file, ptr, base, depth, layers);
	// A copy takes the name it is placed under once built, as a copy made by code does.
	for(const Overlay &ov : layers.over)
		if(ov.j->contains("name")) {
			if((*ov.j)["name"].is_string())
				o->name = (*ov.j)["name"].get<std::string>();
			else
				error(*ov.file, ov.pointer + "/name", o, "\"name\" must be a text");
		}
	return o;
}

GameObject *Builder::placeCopy(const Json &j, const std::string &file, const std::string &ptr,
                               GameObject *parent, GameObject *base, bool templateRoot, int depth,
                               Layers layers)
{
	// A copy that cannot be made is named by the path it would have had.
	const std::string given = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "";
	auto wouldBe = [&](const std::string &name) { return (parent ? parent->path() + "/" : "") + name; };
	const Json &t = j["template"];
	if(!t.is_string()) {
		error(file, ptr + "/template", wouldBe(given), "\"template\" must be a template name");
		return nullptr;
	}
	const std::string name = t.get<std::string>();
	const TemplateAsset *asset = content_.findTemplate(name);
	if(!asset) {
		error(file, ptr + "/template", wouldBe(given.empty() ? name : given),
		      "no template \"" + name + "\"" + didYouMean(name, content_.templateNames()));
		return nullptr;
	}
	if(depth >= kMaxTemplateDepth) {
		// Reported once: the copies beside this one would all say the same.
		stopped_ = true;
		error(file, ptr + "/template", wouldBe(given.empty() ? name : given),
		      "templates nest more than " + std::to_string(kMaxTemplateDepth) + " deep copying \"" + name +
		          "\" (does it include itself?)");
		return nullptr;
	}
	Overlay own{&j, &file, ptr, base, nullptr};
	if(templateRoot) {
		// A template that is a copy of another: its paths are within the copy being made.
		copyRoots_.push_back(nullptr);
		own.copyRoot = &copyRoots_.back();
	}
	Layers inner;
	inner.over.push_back(own);
	inner.over.insert(inner.over.end(), layers.over.begin(), layers.over.end());
	const std::size_t first = overrides_.size();
	readOverrides(j, own, wouldBe(given.empty() ? plannedName(asset->doc, depth + 1) : given), name, inner);
	const std::size_t end = overrides_.size();
	inner.reaching.insert(inner.reaching.end(), layers.reaching.begin(), layers.reaching.end());
	expanding_.push_back(name);
	GameObject *o = place(asset->doc, asset->file, "", parent, nullptr, true, depth + 1, std::move(inner));
	expanding_.pop_back();
	for(std::size_t i = first; i < end; ++i)
		if(!overrides_[i].arrived)
			reportOverrideThatNamesNothing(overrides_[i], o);
	return o;
}

void Builder::readOverrides(const Json &j, const Overlay &own, const std::string &copyPath,
                            const std::string &templateName, Layers &into)
{
	if(!j.contains("overrides"))
		return;
	const Json &list = j["overrides"];
	const std::string at = own.pointer + "/overrides";
	if(!list.is_object()) {
		error(*own.file, at, copyPath,
		      "\"overrides\" must be an object of {\"path/in/the/copy\": {changes}}");
		return;
	}
	for(auto it = list.begin(); it != list.end(); ++it) {
		const std::string eat = at + "/" + escapePointer(it.key());
		const Json &changes = it.value();
		if(!changes.is_object()) {
			error(*own.file, eat, copyPath,
			      "an override is an object of keys, \"components\" and \"children\"");
			continue;
		}
		bool sound = true;
		for(const char *key : {"name", "template", "overrides"})
			if(changes.contains(key)) {
				error(*own.file, eat + "/" + key, copyPath,
				      std::string("an override changes an object of the copy in place; it cannot change \"") +
				          key + "\"");
				sound = false;
			}
		if(!sound)
			continue;
		overrides_.push_back({*own.file, eat, copyPath, it.key(), templateName});
		Overlay ov = own;
		ov.j = &changes;
		ov.pointer = eat;
		into.reaching.push_back({it.key(), ov, overrides_.size() - 1});
	}
}

void Builder::reportOverrideThatNamesNothing(const OverrideEntry &e, const GameObject *copy)
{
	std::vector<std::string> paths;
	if(copy) {
		const std::string prefix = copy->path() + "/";
		std::vector<const GameObject *> todo(copy->children().begin(), copy->children().end());
		while(!todo.empty()) {
			const GameObject *o = todo.back();
			todo.pop_back();
			paths.push_back(o->path().substr(prefix.size()));
			todo.insert(todo.end(), o->children().begin(), o->children().end());
		}
	}
	error(e.file, e.pointer, copy ? copy->path() : e.copyPath,
	      "no object \"" + e.path + "\" in this copy of \"" + e.templateName + "\" to override" +
	          didYouMean(e.path, paths));
}

std::string Builder::plannedName(const Json &j, int depth) const
{
	if(!j.is_object())
		return {};
	if(j.contains("name") && j["name"].is_string())
		return j["name"].get<std::string>();
	if(j.contains("template") && j["template"].is_string() && depth < kMaxTemplateDepth)
		if(const TemplateAsset *asset = content_.findTemplate(j["template"].get<std::string>()))
			return plannedName(asset->doc, depth + 1);
	return {};
}

std::size_t Builder::placeBefore(const Json &entry, const std::vector<std::string> &names,
                                 const std::string &file, const std::string &ptr, const GameObject *o)
{
	if(!entry.contains("before"))
		return names.size();
	const Json &before = entry["before"];
	if(before.is_string()) {
		for(std::size_t i = 0; i < names.size(); ++i)
			if(names[i] == before.get<std::string>())
				return i;
		error(file, ptr + "/before", o,
		      "\"before\" names no earlier entry \"" + before.get<std::string>() + "\"" +
		          didYouMean(before.get<std::string>(), names));
	} else {
		error(file, ptr + "/before", o, "\"before\" must be a name");
	}
	return names.size();
}

void Builder::planComponents(GameObject &o, const Json &j, const std::string &file, const std::string &ptr,
                             GameObject *base, bool laid, std::vector<PlannedComponent> &plan)
{
	if(!j.contains("components"))
		return;
	const Json &list = j["components"];
	const std::string at = ptr + "/components";
	if(!list.is_array()) {
		error(file, at, &o, "\"components\" must be a list of {\"Type\": {fields}}");
		return;
	}
	for(std::size_t i = 0; i < list.size(); ++i) {
		const Json &entry = list[i];
		std::string eat;
		eat.reserve(at.size() + 8);
		eat += at;
		eat += '/';
		eat += std::to_string(i);
		// {"Type": {fields}}; one added to a copy may say "before": "Type" to go before another.
		if(!entry.is_object() || entry.size() != (entry.contains("before") ? 2u : 1u)) {
			error(file, eat, &o, "a component is written {\"Type\": {fields}}");
			continue;
		}
		auto typeEntry = entry.begin();
		if(typeEntry.key() == "before")
			++typeEntry;
		const std::string &typeName = typeEntry.key();
		const Json &fields = typeEntry.value();
		std::string fat;
		fat.reserve(eat.size() + 1 + typeName.size());
		fat += eat;
		appendStep(fat, typeName);
		const ComponentType *type = registry_.find(typeName);
		if(!type) {
			error(file, fat, &o,
			      "no component type \"" + typeName + "\"" + didYouMean(typeName, registry_.names()));
			continue;
		}
		if(!fields.is_object()) {
			error(file, fat, &o, "the fields of " + typeName + " must be an object");
			continue;
		}
		Pending set{nullptr, &fields, &file, std::move(fat), base};
		// Laid over a copy, a type the copy has already changes that component's settings.
		auto same =
		    std::find_if(plan.begin(), plan.end(), [&](const PlannedComponent &p) { return p.type == type; });
		if(laid && same != plan.end()) {
			if(entry.contains("before"))
				error(file, eat + "/before", &o,
				      "\"before\" places a component added to the copy; the copy's own " + typeName +
				          " keeps its place");
			same->sets.push_back(std::move(set));
			continue;
		}
		std::size_t where = plan.size();
		if(entry.contains("before")) {
			std::vector<std::string> names;
			for(const PlannedComponent &p : plan)
				names.push_back(p.type->name);
			where = placeBefore(entry, names, file, eat, &o);
		}
		PlannedComponent planned{type, {}};
		planned.sets.push_back(std::move(set));
		plan.insert(plan.begin() + static_cast<std::ptrdiff_t>(where), std::move(planned));
	}
}

void Builder::addComponents(GameObject &o, const Json &j, const std::string &file, const std::string &ptr,
                            GameObject *base, const std::vector<Overlay> &over)
{
	std::vector<PlannedComponent> plan;
	planComponents(o, j, file, ptr, base, false, plan);
	for(const Overlay &ov : over)
		planComponents(o, *ov.j, *ov.file, ov.pointer, ov.pathBase(), true, plan);
	for(PlannedComponent &p : plan) {
		Component *c = o.add(*p.type);
		for(Pending &set : p.sets) {
			set.component = c;
			pending_.push_back(std::move(set));
		}
	}
}

void Builder::planChildren(const GameObject &o, const Json &j, const std::string &file,
                           const std::string &ptr, GameObject *base, std::vector<PlannedChild> &plan)
{
	if(!j.contains("children"))
		return;
	const Json &children = j["children"];
	if(!children.is_array()) {
		error(file, ptr + "/children", &o, "\"children\" must be a list of objects");
		return;
	}
	for(std::size_t i = 0; i < children.size(); ++i) {
		const Json &c = children[i];
		const std::string cat = ptr + "/children/" + std::to_string(i);
		std::size_t where = plan.size();
		if(c.is_object() && c.contains("before")) {
			std::vector<std::string> names;
			for(const PlannedChild &p : plan)
				names.push_back(p.name);
			where = placeBefore(c, names, file, cat, &o);
		}
		plan.insert(plan.begin() + static_cast<std::ptrdiff_t>(where),
		            PlannedChild{plannedName(c, 0), &c, &file, cat, base});
	}
}

void Builder::addChildren(GameObject &o, const Json &j, const std::string &file, const std::string &ptr,
                          GameObject *base, int depth, const Layers &layers)
{
	std::vector<PlannedChild> plan;
	planChildren(o, j, file, ptr, base, plan);
	for(const Overlay &ov : layers.over)
		planChildren(o, *ov.j, *ov.file, ov.pointer, ov.pathBase(), plan);
	for(const PlannedChild &c : plan) {
		// Overrides whose path goes through this child travel on; those that end here are laid over it.
		Layers below;
		for(const Reaching &r : layers.reaching) {
			const std::size_t slash = r.rest.find('/');
			if(r.rest.compare(0, slash, c.name) != 0)
				continue;
			if(slash == std::string::npos) {
				below.over.push_back(r.overlay);
				overrides_[r.entry].arrived = true;
			} else {
				below.reaching.push_back({r.rest.substr(slash + 1), r.overlay, r.entry});
			}
		}
		place(*c.j, *c.file, c.pointer, &o, c.base, false, depth, std::move(below));
	}
	checkSiblings(o.children(), "children");
}

void Builder::checkSiblings(const std::vector<GameObject *> &siblings, const std::string &what)
{
	std::set<std::string> seen;
	for(const GameObject *c : siblings)
		if(!seen.insert(c->name).second) {
			const Where &w = where(*c);
			error(*w.file, w.pointer, c,
			      "two " + what + " are named \"" + c->name + "\" (names must be unique among siblings)");
		}
}

void Builder::setFields()
{
	for(const Pending &p : pending_) {
		Component &c = *p.component;
		const ComponentType &type = c.type();
		const std::string &file = *p.file;
		const PointerStep fields{&p.pointer, nullptr, nullptr, 0};
		SetContext ctx{&scene_, p.base, &content_, &c.object()};
		for(auto it = p.fields->begin(); it != p.fields->end(); ++it) {
			const std::string &key = it.key();
			// The field's JSON pointer, spelled out only for a message.
			const PointerStep step{nullptr, &fields, &key, 0};
			const auto at = [&] { return step.text(); };
			const FieldInfo *f = type.field(key);
			if(!f && key == "enabled") {
				// Every component may start switched off, as some pick-ups and effects do until called.
				if(it.value().is_boolean())
					c.setEnabled(it.value().get<bool>());
				else
					error(file, at(), &c.object(), "\"enabled\" must be true or false");
				continue;
			}
			if(!f) {
				std::vector<std::string> names;
				for(const FieldInfo &fi : type.fields)
					if(!fi.state)
						names.push_back(fi.name);
				error(file, at(), &c.object(),
				      type.name + " has no setting \"" + key + "\"" + didYouMean(key, names));
				continue;
			}
			if(f->state) {
				error(file, at(), &c.object(),
				      "\"" + key + "\" is run-time state of " + type.name + ", not a setting");
				continue;
			}
			Value v = toValue(it.value(), file, step, &c.object());
			std::string err = f->set(c, v, ctx);
			if(!err.empty()) {
				error(file, at(), &c.object(), type.name + "." + key + ": " + err);
				continue;
			}
			if(f->required)
				given_[&c].push_back(f);
			if(f->hasMin || f->hasMax) {
				Value got = f->get(c);
				std::vector<const Value *> nums;
				if(got.kind == Value::Kind::List)
					for(const Value &e : got.list)
						nums.push_back(&e);
				else
					nums.push_back(&got);
				for(const Value *n : nums)
					if(n->isNumber() && ((f->hasMin && n->num < f->min) || (f->hasMax && n->num > f->max))) {
						error(file, at(), &c.object(),
						      type.name + "." + key + ": " + n->toString() + " is out of range" +
						          (f->hasMin ? " (at least " + Value::ofFloat(f->min).toString() + ")" : "") +
						          (f->hasMax ? " (at most " + Value::ofFloat(f->max).toString() + ")" : ""));
						break;
					}
			}
		}
	}
	std::unordered_set<const Component *> checked;
	for(const Pending &p : pending_) {
		Component *c = p.component;
		if(!checked.insert(c).second)
			continue;
		const auto given = given_.find(c);
		for(const FieldInfo &f : c->type().fields)
			if(f.required && (given == given_.end() || std::find(given->second.begin(), given->second.end(),
			                                                     &f) == given->second.end()))
				error(*p.file, p.pointer, &c->object(),
				      c->type().name + " needs the setting \"" + f.name + "\"");
	}
}

} // namespace

std::unique_ptr<Scene> buildScene(Engine &engine, const SceneAsset &asset, std::vector<LoadError> &errors)
{
	const std::size_t before = errors.size();
	auto scene = std::make_unique<Scene>(engine.sceneHost(), asset.name, engine.nextSceneSerial());
	Builder b(*scene, errors);
	const Json &doc = asset.doc;
	for(auto it = doc.begin(); it != doc.end(); ++it)
		if(it.key() != "name" && it.key() != "objects" && it.key() != "comment")
			errors.push_back(
			    {asset.file, "/" + escapePointer(it.key()), "",
			     "unknown scene key \"" + it.key() + "\"" + didYouMean(it.key(), {"name", "objects"})});
	if(doc.contains("objects")) {
		const Json &objects = doc["objects"];
		if(!objects.is_array()) {
			errors.push_back({asset.file, "/objects", "", "\"objects\" must be a list"});
		} else {
			for(std::size_t i = 0; i < objects.size(); ++i)
				b.build(objects[i], asset.file, "/objects/" + std::to_string(i), nullptr, nullptr, false, 0);
			b.checkSiblings(scene->roots(), "root objects");
		}
	}
	b.setFields();
	// Objects whose names form saved keys must be unique in the whole scene.
	std::map<std::string, std::string> keyed;
	scene->forEachObject([&](GameObject &o) {
		for(const auto &c : o.components())
			if(c->type().namesSavedKeys) {
				auto [it, fresh] = keyed.emplace(o.name, o.path());
				if(!fresh)
					errors.push_back({*b.where(o).file, b.where(o).pointer, o.path(),
					                  "\"" + o.name + "\" forms saved keys (" + c->type().name +
					                      ") and is also the name of \"" + it->second + "\""});
				break;
			}
		return true;
	});
	if(errors.size() != before)
		return nullptr;
	return scene;
}

void finishScene(Scene &scene)
{
	scene.created(std::vector<GameObject *>(scene.roots()));
}

GameObject *instantiateTemplate(Scene &scene, const TemplateAsset &asset, GameObject *parent, Vec3 position,
                                float rotation, std::string name, std::vector<LoadError> &errors)
{
	const std::size_t before = errors.size();
	Builder b(scene, errors);
	GameObject *o = b.build(asset.doc, asset.file, "", parent, nullptr, true, 0);
	if(o)
		b.setFields();
	if(!o || errors.size() != before) {
		if(o)
			o->destroy();
		return nullptr;
	}
	if(!name.empty())
		o->name = std::move(name);
	o->setWorldPosition(position);
	o->localRotation = rotation - (parent ? parent->worldRotation() : 0.0f);
	scene.created(*o);
	return o;
}

ContentTemplates::ContentTemplates(Content &content) : content_(content)
{}

const TemplateAsset *ContentTemplates::findTemplate(std::string_view name) const
{
	return content_.findTemplate(name);
}

std::vector<std::string> ContentTemplates::templateNames() const
{
	return content_.templateNames();
}

GameObject *ContentTemplates::instantiate(Scene &scene, const TemplateRef &tmpl, Vec3 position,
                                          float rotation, GameObject *parent, std::string name)
{
	if(!tmpl.asset) {
		log::error("no template to copy" + (tmpl.name.empty() ? std::string() : " (\"" + tmpl.name + "\")"));
		return nullptr;
	}
	std::vector<LoadError> errors;
	GameObject *o =
	    instantiateTemplate(scene, *tmpl.asset, parent, position, rotation, std::move(name), errors);
	for(const LoadError &e : errors)
		log::error(e.toString());
	return o;
}

} // namespace engine
