#include "engine/data/loader.h"

#include "engine/core/log.h"
#include "engine/core/world_limits.h"
#include "engine/data/assets.h"
#include "engine/data/content.h"
#include "engine/data/json_parse.h"
#include "engine/scene/engine.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene.h"

#include <climits>
#include <cmath>
#include <map>
#include <set>

namespace engine {

namespace {

constexpr int kMaxTemplateDepth = 16;
// Objects one load may build: eight times the map (about 2 400), so a runaway template stops quickly.
constexpr int kMaxObjectsPerLoad = 20000;

const std::vector<std::string> kObjectKeys = {"name",     "tag",      "layer",  "active",
                                              "position", "rotation", "scale",  "components",
                                              "children", "template", "comment"};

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

// A number from data as a Value: whole numbers beyond 64 bits stay numbers, not wrapped ones.
Value numberValue(const Json &j)
{
	if(j.is_number_unsigned() && j.get<unsigned long long>() > static_cast<unsigned long long>(LLONG_MAX))
		return Value::ofFloat(j.get<double>());
	if(j.is_number_integer())
		return Value::ofInt(j.get<long long>());
	return Value::ofFloat(j.get<double>());
}

struct Pending {
	Component *component; // whose fields to set
	const Json *fields;   // the object of field values
	std::string file;     // where it came from
	std::string pointer;  // JSON pointer of `fields`
	GameObject *base;     // paths are relative to this (nullptr: scene root)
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
		std::string file;    // content file
		std::string pointer; // JSON pointer of the object in it
	};
	const Where &where(const GameObject &o) { return where_[&o]; }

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
	void addComponents(GameObject &o, const Json &j, const std::string &file, const std::string &ptr,
	                   GameObject *base, bool overrides);
	Value toValue(const Json &j, const std::string &file, const std::string &ptr, const GameObject *o);

	Scene &scene_;
	Content &content_;
	const ComponentRegistry &registry_;
	std::vector<LoadError> &errors_;
	std::vector<Pending> pending_;
	std::map<Component *, std::set<std::string>> given_;
	std::map<const GameObject *, Where> where_; // every object built, for located messages
	int built_ = 0;                             // objects this load has built
	bool stopped_ = false;                      // a runaway template was reported: nothing more is built
	std::vector<std::string> expanding_;        // names of the templates being copied, outermost first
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

Value Builder::toValue(const Json &j, const std::string &file, const std::string &ptr, const GameObject *o)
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
		for(std::size_t i = 0; i < j.size(); ++i)
			r.list.push_back(toValue(j[i], file, ptr + "/" + std::to_string(i), o));
		return r;
	}
	// {"fa": "id"} or {"en": "id"}: a text from the string tables.
	if(j.size() == 1 && (j.contains("fa") || j.contains("en")) && j.begin().value().is_string()) {
		const std::string lang = j.begin().key(), id = j.begin().value().get<std::string>();
		if(const std::string *text = content_.text(lang, id))
			return Value::ofString(*text);
		error(file, ptr + "/" + lang, o,
		      "no " + lang + " text \"" + id + "\"" + didYouMean(id, content_.textIds(lang)));
		return Value::ofString("");
	}
	Value r;
	r.kind = Value::Kind::Map;
	for(auto it = j.begin(); it != j.end(); ++it)
		r.map.push_back({it.key(), toValue(it.value(), file, ptr + "/" + escapePointer(it.key()), o)});
	return r;
}

void Builder::applyObjectKeys(GameObject &o, const Json &j, const std::string &file, const std::string &ptr)
{
	for(auto it = j.begin(); it != j.end(); ++it) {
		const std::string &key = it.key();
		const Json &v = it.value();
		const std::string at = ptr + "/" + escapePointer(key);
		auto numbers = [&](int lo, int hi, float *out) {
			if(!v.is_array() || static_cast<int>(v.size()) < lo || static_cast<int>(v.size()) > hi) {
				error(file, at, &o,
				      "\"" + key + "\" must be a list of " + std::to_string(lo) + " to " +
				          std::to_string(hi) + " numbers");
				return;
			}
			for(std::size_t i = 0; i < v.size(); ++i) {
				if(!v[i].is_number()) {
					error(file, at + "/" + std::to_string(i), &o, "expected a number");
					return;
				}
				if(std::string bad = transformProblem(key, v[i]); !bad.empty()) {
					error(file, at + "/" + std::to_string(i), &o, bad);
					return;
				}
				out[i] = v[i].get<float>();
			}
		};
		if(key == "name" || key == "template" || key == "components" || key == "children" || key == "comment")
			continue;
		if(key == "tag" || key == "layer") {
			if(!v.is_string())
				error(file, at, &o, "\"" + key + "\" must be a text");
			else
				(key == "tag" ? o.tag : o.layer) = v.get<std::string>();
		} else if(key == "active") {
			if(!v.is_boolean())
				error(file, at, &o, "\"active\" must be true or false");
			else
				o.setActive(v.get<bool>());
		} else if(key == "position") {
			numbers(2, 3, &o.localPosition.x);
		} else if(key == "rotation") {
			if(!v.is_number())
				error(file, at, &o, "\"rotation\" must be a number of degrees");
			else if(std::string bad = transformProblem(key, v); !bad.empty())
				error(file, at, &o, bad);
			else
				o.localRotation = v.get<float>();
		} else if(key == "scale") {
			numbers(2, 2, &o.localScale.x);
		} else {
			error(file, at, &o, "unknown object key \"" + key + "\"" + didYouMean(key, kObjectKeys));
		}
	}
}

void Builder::addComponents(GameObject &o, const Json &j, const std::string &file, const std::string &ptr,
                            GameObject *base, bool overrides)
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
		const std::string eat = at + "/" + std::to_string(i);
		if(!entry.is_object() || entry.size() != 1) {
			error(file, eat, &o, "a component is written {\"Type\": {fields}}");
			continue;
		}
		const std::string typeName = entry.begin().key();
		const Json &fields = entry.begin().value();
		const std::string fat = eat + "/" + escapePointer(typeName);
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
		Component *c = overrides ? o.find(*type) : nullptr;
		if(!c)
			c = o.add(*type);
		given_[c];
		pending_.push_back({c, &fields, file, fat, base});
	}
}

GameObject *Builder::build(const Json &j, const std::string &file, const std::string &ptr, GameObject *parent,
                           GameObject *base, bool templateRoot, int depth)
{
	if(stopped_)
		return nullptr;
	if(!j.is_object()) {
		error(file, ptr, parent, "an object must be a JSON object");
		return nullptr;
	}
	GameObject *o = nullptr;
	if(j.contains("template")) {
		// A copy that cannot be made is named by the path it would have had.
		const std::string given =
		    j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "";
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
			      "templates nest more than " + std::to_string(kMaxTemplateDepth) + " deep copying \"" +
			          name + "\" (does it include itself?)");
			return nullptr;
		}
		expanding_.push_back(name);
		o = build(asset->doc, asset->file, "", parent, nullptr, true, depth + 1);
		expanding_.pop_back();
		if(!o)
			return nullptr;
		where_[o] = {file, ptr};
		if(j.contains("name")) {
			if(j["name"].is_string())
				o->name = j["name"].get<std::string>();
			else
				error(file, ptr + "/name", o, "\"name\" must be a text");
		}
		applyObjectKeys(*o, j, file, ptr);
		addComponents(*o, j, file, ptr, base, true);
	} else {
		if(!j.contains("name") || !j["name"].is_string()) {
			error(file, ptr + "/name", parent, "an object needs a \"name\" text");
			return nullptr;
		}
		if(!countObject(file, ptr, parent))
			return nullptr;
		o = scene_.create(j["name"].get<std::string>(), parent, false);
		where_[o] = {file, ptr};
		if(templateRoot)
			base = o;
		applyObjectKeys(*o, j, file, ptr);
		addComponents(*o, j, file, ptr, base, false);
	}
	if(j.contains("children")) {
		const Json &children = j["children"];
		if(!children.is_array()) {
			error(file, ptr + "/children", o, "\"children\" must be a list of objects");
		} else {
			for(std::size_t i = 0; i < children.size(); ++i)
				build(children[i], file, ptr + "/children/" + std::to_string(i), o, base, false, depth);
			checkSiblings(o->children(), "children");
		}
	}
	return o;
}

void Builder::checkSiblings(const std::vector<GameObject *> &siblings, const std::string &what)
{
	std::set<std::string> seen;
	for(const GameObject *c : siblings)
		if(!seen.insert(c->name).second) {
			const Where &w = where(*c);
			error(w.file, w.pointer, c,
			      "two " + what + " are named \"" + c->name + "\" (names must be unique among siblings)");
		}
}

void Builder::setFields()
{
	for(const Pending &p : pending_) {
		Component &c = *p.component;
		const ComponentType &type = c.type();
		SetContext ctx{&scene_, p.base, &content_, &c.object()};
		for(auto it = p.fields->begin(); it != p.fields->end(); ++it) {
			const std::string &key = it.key();
			const std::string at = p.pointer + "/" + escapePointer(key);
			const FieldInfo *f = type.field(key);
			if(!f && key == "enabled") {
				// Every component may start switched off, as some pick-ups and effects do until called.
				if(it.value().is_boolean())
					c.setEnabled(it.value().get<bool>());
				else
					error(p.file, at, &c.object(), "\"enabled\" must be true or false");
				continue;
			}
			if(!f) {
				std::vector<std::string> names;
				for(const FieldInfo &fi : type.fields)
					if(!fi.state)
						names.push_back(fi.name);
				error(p.file, at, &c.object(),
				      type.name + " has no setting \"" + key + "\"" + didYouMean(key, names));
				continue;
			}
			if(f->state) {
				error(p.file, at, &c.object(),
				      "\"" + key + "\" is run-time state of " + type.name + ", not a setting");
				continue;
			}
			Value v = toValue(it.value(), p.file, at, &c.object());
			std::string err = f->set(c, v, ctx);
			if(!err.empty()) {
				error(p.file, at, &c.object(), type.name + "." + key + ": " + err);
				continue;
			}
			given_[&c].insert(key);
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
						error(p.file, at, &c.object(),
						      type.name + "." + key + ": " + n->toString() + " is out of range" +
						          (f->hasMin ? " (at least " + Value::ofFloat(f->min).toString() + ")" : "") +
						          (f->hasMax ? " (at most " + Value::ofFloat(f->max).toString() + ")" : ""));
						break;
					}
			}
		}
	}
	std::set<Component *> checked;
	for(const Pending &p : pending_) {
		Component *c = p.component;
		if(!checked.insert(c).second)
			continue;
		for(const FieldInfo &f : c->type().fields)
			if(f.required && !given_[c].count(f.name))
				error(p.file, p.pointer, &c->object(),
				      c->type().name + " needs the setting \"" + f.name + "\"");
	}
}

} // namespace

std::unique_ptr<Scene> buildScene(Engine &engine, const SceneAsset &asset, std::vector<LoadError> &errors)
{
	const std::size_t before = errors.size();
	auto scene = std::make_unique<Scene>(engine, asset.name, engine.nextSceneSerial());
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
					errors.push_back({b.where(o).file, b.where(o).pointer, o.path(),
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

GameObject *Scene::instantiate(const TemplateRef &tmpl, Vec3 position, float rotation, GameObject *parent,
                               std::string name)
{
	if(!tmpl.asset) {
		log::error("no template to copy" + (tmpl.name.empty() ? std::string() : " (\"" + tmpl.name + "\")"));
		return nullptr;
	}
	std::vector<LoadError> errors;
	GameObject *o =
	    instantiateTemplate(*this, *tmpl.asset, parent, position, rotation, std::move(name), errors);
	for(const LoadError &e : errors)
		log::error(e.toString());
	return o;
}

} // namespace engine
