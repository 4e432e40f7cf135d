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
#include <cstdint>
#include <deque>
#include <mutex>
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
	const std::string_view k = key;
	const double limit = k == "scale" ? kMaxScale : k == "rotation" ? kMaxRotation : kWorldLimit;
	if(std::fabs(v) <= limit)
		return {};
	return "\"" + key + "\" " + Value::ofFloat(v).toString() + " is beyond " +
	       (k == "position" ? "the world (at most " : "the limit (at most ") +
	       Value::ofFloat(limit).toString() + (k == "rotation" ? " degrees" : "") + " either way)";
}

// A JSON pointer kept as its last step and the pointer above it, spelled out only when a message needs it.
struct Pointer {
	const Pointer *up;   // the pointer this step is below (nullptr: the document itself)
	const char *key;     // this step's key, from a document or a literal, both outliving the load (nullptr:
	                     // the step is `index`)
	std::uint32_t size;  // the key's length
	std::uint32_t index; // this step's list index

	static Pointer below(const Pointer *up, std::string_view key)
	{
		return {up, key.data(), static_cast<std::uint32_t>(key.size()), 0};
	}
	static Pointer at(const Pointer *up, std::size_t index)
	{
		return {up, nullptr, 0, static_cast<std::uint32_t>(index)};
	}
};

// Adds the text of a pointer to `out`: "" for the document itself, "/objects/3/name" below it.
void appendPointer(std::string &out, const Pointer *p)
{
	if(!p)
		return;
	appendPointer(out, p->up);
	out += '/';
	if(!p->key) {
		out += std::to_string(p->index);
		return;
	}
	out += escapePointer(std::string_view(p->key, p->size));
}

std::string spell(const Pointer *p)
{
	std::string out;
	appendPointer(out, p);
	return out;
}

// A pointer one key below another, for a message.
std::string spell(const Pointer *p, std::string_view key)
{
	const Pointer step = Pointer::below(p, key);
	return spell(&step);
}

// Under the address sanitizer a load's pointer chunks are freed when it ends, so it can tell a step used
// after its load.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepChunks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kKeepChunks = false;
#else
constexpr bool kKeepChunks = true;
#endif
#else
constexpr bool kKeepChunks = true;
#endif

// The steps of pointers that outlive the call that made them (fields are set and objects reported once
// the whole tree is built), cut from chunks that never move. The chunks go back to a shared spare list
// when the load ends, so the next load writes to memory it has touched before.
class Pointers {
public:
	Pointers() = default;
	Pointers(const Pointers &) = delete;
	Pointers &operator=(const Pointers &) = delete;
	~Pointers()
	{
		if(!kKeepChunks)
			return;
		Spare &spare = spareChunks();
		std::lock_guard lock(spare.mutex);
		for(auto &chunk : chunks_)
			if(spare.chunks.size() < kSpareChunks)
				spare.chunks.push_back(std::move(chunk));
	}

	const Pointer *key(const Pointer *up, std::string_view key) { return add(Pointer::below(up, key)); }
	const Pointer *index(const Pointer *up, std::size_t index) { return add(Pointer::at(up, index)); }

private:
	static constexpr std::size_t kChunk = 2048;     // steps a chunk holds (48 KiB)
	static constexpr std::size_t kSpareChunks = 64; // chunks kept between loads at most (3 MiB)
	struct Spare {
		std::mutex mutex;                               // loads may run on any thread
		std::vector<std::unique_ptr<Pointer[]>> chunks; // chunks no load is using
	};
	static Spare &spareChunks()
	{
		static Spare *spare = new Spare; // never freed, so a load during exit still finds it
		return *spare;
	}

	const Pointer *add(const Pointer &p)
	{
		if(used_ == kChunk) {
			std::unique_ptr<Pointer[]> chunk;
			{
				Spare &spare = spareChunks();
				std::lock_guard lock(spare.mutex);
				if(!spare.chunks.empty()) {
					chunk = std::move(spare.chunks.back());
					spare.chunks.pop_back();
				}
			}
			chunks_.push_back(chunk ? std::move(chunk) : std::unique_ptr<Pointer[]>(new Pointer[kChunk]));
			used_ = 0;
		}
		Pointer *out = &chunks_.back()[used_++];
		*out = p;
		return out;
	}

	std::vector<std::unique_ptr<Pointer[]>> chunks_; // every chunk this load uses
	std::size_t used_ = kChunk;                      // steps used of the newest chunk
};

// The members of an object entry the builder asks for (nullptr: absent), found in one pass over its keys.
struct EntryKeys {
	const Json *name = nullptr;       // "name"
	const Json *tmpl = nullptr;       // "template"
	const Json *components = nullptr; // "components"
	const Json *children = nullptr;   // "children"
	const Json *overrides = nullptr;  // "overrides"
	const Json *before = nullptr;     // "before"
};

// The members of an object (which `j` must be).
EntryKeys keysOf(const Json &j)
{
	EntryKeys k;
	for(auto it = j.begin(); it != j.end(); ++it) {
		const std::string_view key = it.key();
		const Json *v = &it.value();
		if(key == "name")
			k.name = v;
		else if(key == "template")
			k.tmpl = v;
		else if(key == "components")
			k.components = v;
		else if(key == "children")
			k.children = v;
		else if(key == "overrides")
			k.overrides = v;
		else if(key == "before")
			k.before = v;
	}
	return k;
}

struct Pending {
	Component *component;    // whose fields to set
	const Json *fields;      // the object of field values
	const std::string *file; // where it came from (a content file's name, which outlives the load)
	const Pointer *pointer;  // JSON pointer of `fields`
	GameObject *base;        // paths are relative to this (nullptr: scene root)
};

// Template copies are built from the template's own file with layers of changes laid over its objects:
// the entry that places the copy (its keys, components and children), each outer layer where a template
// is itself a copy of another, and "overrides" entries, which reach an object inside the copy by path.
struct Overlay {
	const Json *j;           // object keys, "components" and "children" laid over the object
	const std::string *file; // where it is written (a content file's name)
	const Pointer *pointer;  // its JSON pointer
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

// A component planned for an object, in order; its field sets are kept apart (see PlannedSet).
struct PlannedComponent {
	const ComponentType *type; // what to add
	std::size_t id;            // tells its sets from the others', as entries move for "before"
};

// A field set laid on a planned component: the template's fields, then each layer's, in order.
struct PlannedSet {
	std::size_t id; // the planned component's
	Pending set;    // its fields (the component is filled in once added)
};

// A child planned for an object, in sibling order.
struct PlannedChild {
	const std::string *name; // its name once built, for "before" and override paths (nullptr: none)
	const Json *j;           // its entry
	EntryKeys keys;          // the entry's members, when it is an object
	const std::string *file; // where it is written (a content file's name)
	const Pointer *pointer;  // the entry's JSON pointer
	GameObject *base;        // its paths are relative to this
};

class Builder {
public:
	Builder(Scene &scene, std::vector<LoadError> &errors)
	    : scene_(scene), content_(scene.engine().content()), registry_(scene.registry()), errors_(errors)
	{}

	// Creates an object (and its subtree) from a document object; a template root becomes its own base.
	GameObject *build(const Json &j, const std::string &file, const Pointer *ptr, GameObject *parent,
	                  GameObject *base, bool templateRoot, int depth);
	void setFields();
	// Reports each object whose name an earlier one in the list has; `what` names the list in messages.
	void checkSiblings(const std::vector<GameObject *> &siblings, const std::string &what);

	// Where an object was written: its file and JSON pointer (for a template copy, where it was placed).
	struct Where {
		const GameObject *object = nullptr; // the object built
		const std::string *file = nullptr;  // content file
		const Pointer *pointer = nullptr;   // JSON pointer of the object in it
	};
	// Asked only for messages, so a search of the list is enough.
	Where where(const GameObject &o) const
	{
		static const std::string none;
		for(const Where &w : where_)
			if(w.object == &o)
				return w;
		return {&o, &none, nullptr};
	}
	// Steps of JSON pointers that outlive the call making them.
	Pointers &pointers() { return pointers_; }

private:
	void error(const std::string &file, std::string ptr, const GameObject *o, std::string message)
	{
		error(file, std::move(ptr), o ? o->path() : std::string(), std::move(message));
	}
	void error(const std::string &file, std::string ptr, std::string objectPath, std::string message)
	{
		errors_.push_back({file, std::move(ptr), std::move(objectPath), std::move(message)});
	}
	// Counts one more object; false once the load has built as many as it may (reported once) or stopped.
	bool countObject(const std::string &file, const Pointer *ptr, const GameObject *parent);
	void applyObjectKeys(GameObject &o, const Json &j, const std::string &file, const Pointer *ptr);
	// Reads a value from data into `out`, reusing the room its text and lists already have.
	void readValue(Value &out, const Json &j, const std::string &file, const Pointer &ptr,
	               const GameObject *o);
	// Reports a number the field now holds (or one of its list) that lies outside its range.
	void checkRange(Component &c, const FieldInfo &f, const std::string &file, const Pointer &step);

	// Template copies and their layers (see Overlay).
	// `known` are the keys of `j` when the caller has found them already.
	GameObject *place(const Json &j, const std::string &file, const Pointer *ptr, GameObject *parent,
	                  GameObject *base, bool templateRoot, int depth, Layers layers,
	                  const EntryKeys *known = nullptr);
	GameObject *placeCopy(const Json &j, const EntryKeys &keys, const std::string &file, const Pointer *ptr,
	                      GameObject *parent, GameObject *base, bool templateRoot, int depth, Layers layers);
	// Reads a copy's "overrides" object into the layers on their way to its objects.
	void readOverrides(const Json &list, const Overlay &own, const std::string &copyPath,
	                   const std::string &templateName, Layers &into);
	struct OverrideEntry;
	void reportOverrideThatNamesNothing(const OverrideEntry &e, const GameObject *copy);
	// `list` and `children` are an entry's "components" and "children" (nullptr: it has none).
	void planComponents(GameObject &o, const Json *list, const std::string &file, const Pointer *ptr,
	                    GameObject *base, bool laid, std::vector<PlannedComponent> &plan,
	                    std::vector<PlannedSet> &sets);
	void addComponents(GameObject &o, const Json *list, const std::string &file, const Pointer *ptr,
	                   GameObject *base, const std::vector<Overlay> &over);
	// Adds to plannedChildren_ after `start`, in sibling order.
	void planChildren(const GameObject &o, const Json *children, const std::string &file, const Pointer *ptr,
	                  GameObject *base, std::size_t start);
	void addChildren(GameObject &o, const Json *children, const std::string &file, const Pointer *ptr,
	                 GameObject *base, int depth, const Layers &layers);
	const std::string *plannedName(const Json &j, int depth) const;
	const std::string *plannedName(const EntryKeys &keys, int depth) const;
	// Where "before" puts a new entry among names planned so far (their end if it names none).
	template <class Names>
	std::size_t placeBefore(const Json &before, std::size_t count, const Names &nameAt,
	                        const std::string &file, const Pointer *ptr, const GameObject *o);

	Scene &scene_;
	Content &content_;
	const ComponentRegistry &registry_;
	std::vector<LoadError> &errors_;
	Pointers pointers_;            // the pointers that Pending, Overlay and Where keep
	std::vector<Pending> pending_; // every field set, in the order the components were added
	Value scratch_;                // the value being set, kept for the room of its text and lists
	std::vector<Where> where_;     // every object built, in the order made, for located messages
	std::vector<PlannedComponent> plannedComponents_; // addComponents' plan, kept for its capacity
	std::vector<PlannedSet> plannedSets_;             // and its field sets
	std::vector<PlannedChild> plannedChildren_;       // the child plans of the objects being built
	int built_ = 0;                                   // objects this load has built
	bool stopped_ = false;                       // a runaway template was reported: nothing more is built
	std::vector<const std::string *> expanding_; // names of the templates being copied, outermost first
	std::deque<GameObject *> copyRoots_;         // slots filled with copy roots as they are made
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

bool Builder::countObject(const std::string &file, const Pointer *ptr, const GameObject *parent)
{
	if(stopped_)
		return false;
	if(built_ < kMaxObjectsPerLoad) {
		++built_;
		return true;
	}
	stopped_ = true;
	error(file, spell(ptr), parent,
	      "one load builds at most " + std::to_string(kMaxObjectsPerLoad) + " objects" +
	          (expanding_.empty() ? std::string()
	                              : " (reached copying template \"" + *expanding_.back() + "\")"));
	return false;
}

void Builder::readValue(Value &out, const Json &j, const std::string &file, const Pointer &ptr,
                        const GameObject *o)
{
	// Every member is set as a fresh value would have it; only the room of its text and lists is kept.
	out.kind = Value::Kind::None;
	out.b = false;
	out.num = 0;
	out.integral = false;
	out.str.clear();
	out.object = {};
	if(!j.is_array())
		out.list.clear();
	if(!j.is_object())
		out.map.clear();
	if(j.is_null())
		return;
	if(j.is_boolean()) {
		out.kind = Value::Kind::Bool;
		out.b = j.get<bool>();
	} else if(j.is_number()) {
		// Whole numbers beyond 64 bits stay numbers, not wrapped ones.
		out.kind = Value::Kind::Number;
		if(j.is_number_unsigned() &&
		   j.get<unsigned long long>() > static_cast<unsigned long long>(LLONG_MAX)) {
			out.num = j.get<double>();
		} else if(j.is_number_integer()) {
			out.num = static_cast<double>(j.get<long long>());
			out.integral = true;
		} else {
			out.num = j.get<double>();
		}
	} else if(j.is_string()) {
		out.kind = Value::Kind::String;
		out.str = j.get_ref<const std::string &>();
	} else if(j.is_array()) {
		out.kind = Value::Kind::List;
		out.list.resize(j.size());
		for(std::size_t i = 0; i < j.size(); ++i)
			readValue(out.list[i], j[i], file, Pointer::at(&ptr, i), o);
	} else if(j.size() == 1 && (j.contains("fa") || j.contains("en")) && j.begin().value().is_string()) {
		// {"fa": "id"} or {"en": "id"}: a text from the string tables.
		out.map.clear();
		out.kind = Value::Kind::String;
		const std::string &lang = j.begin().key(), &id = j.begin().value().get_ref<const std::string &>();
		if(const std::string *text = content_.text(lang, id))
			out.str = *text;
		else
			error(file, spell(&ptr, lang), o,
			      "no " + lang + " text \"" + id + "\"" + didYouMean(id, content_.textIds(lang)));
	} else {
		out.kind = Value::Kind::Map;
		out.map.resize(j.size());
		std::size_t i = 0;
		for(auto it = j.begin(); it != j.end(); ++it, ++i) {
			out.map[i].first = it.key();
			readValue(out.map[i].second, it.value(), file, Pointer::below(&ptr, it.key()), o);
		}
	}
}

void Builder::applyObjectKeys(GameObject &o, const Json &j, const std::string &file, const Pointer *ptr)
{
	for(auto it = j.begin(); it != j.end(); ++it) {
		const std::string &key = it.key();
		const std::string_view k = key; // compared by length first
		const Json &v = it.value();
		// The key's JSON pointer, spelled out only for a message.
		const auto at = [&] { return spell(ptr, key); };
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
		if(k == "name" || k == "template" || k == "components" || k == "children" || k == "comment" ||
		   k == "overrides" || k == "before")
			continue;
		if(k == "tag" || k == "layer") {
			if(!v.is_string())
				error(file, at(), &o, "\"" + key + "\" must be a text");
			else
				(k == "tag" ? o.tag : o.layer) = v.get<std::string>();
		} else if(k == "active") {
			if(!v.is_boolean())
				error(file, at(), &o, "\"active\" must be true or false");
			else
				o.setActive(v.get<bool>());
		} else if(k == "position") {
			numbers(2, 3, &o.localPosition.x);
		} else if(k == "rotation") {
			if(!v.is_number())
				error(file, at(), &o, "\"rotation\" must be a number of degrees");
			else if(std::string bad = transformProblem(key, v); !bad.empty())
				error(file, at(), &o, bad);
			else
				o.localRotation = v.get<float>();
		} else if(k == "scale") {
			numbers(2, 2, &o.localScale.x);
		} else {
			error(file, at(), &o, "unknown object key \"" + key + "\"" + didYouMean(key, kObjectKeys));
		}
	}
}

GameObject *Builder::build(const Json &j, const std::string &file, const Pointer *ptr, GameObject *parent,
                           GameObject *base, bool templateRoot, int depth)
{
	return place(j, file, ptr, parent, base, templateRoot, depth, {});
}

GameObject *Builder::place(const Json &j, const std::string &file, const Pointer *ptr, GameObject *parent,
                           GameObject *base, bool templateRoot, int depth, Layers layers,
                           const EntryKeys *known)
{
	if(stopped_)
		return nullptr;
	if(!j.is_object()) {
		error(file, spell(ptr), parent, "an object must be a JSON object");
		return nullptr;
	}
	const EntryKeys keys = known ? *known : keysOf(j);
	if(keys.tmpl)
		return placeCopy(j, keys, file, ptr, parent, base, templateRoot, depth, std::move(layers));
	if(!keys.name || !keys.name->is_string()) {
		error(file, spell(ptr, "name"), parent, "an object needs a \"name\" text");
		return nullptr;
	}
	if(!countObject(file, ptr, parent))
		return nullptr;
	GameObject *o = scene_.create(keys.name->get_ref<const std::string &>(), parent, false);
	// An object of a copy is known by the outermost entry that changed it (a copy's root: where it is placed).
	where_.push_back(layers.over.empty() ? Where{o, &file, ptr}
	                                     : Where{o, layers.over.back().file, layers.over.back().pointer});
	if(templateRoot)
		base = o;
	for(const Overlay &ov : layers.over)
		if(ov.copyRoot && !*ov.copyRoot)
			*ov.copyRoot = o;
	applyObjectKeys(*o, j, file, ptr);
	if(keys.overrides)
		error(file, spell(ptr, "overrides"), o,
		      "\"overrides\" change objects inside a template copy; this is no copy");
	for(const Overlay &ov : layers.over)
		applyObjectKeys(*o, *ov.j, *ov.file, ov.pointer);
	addComponents(*o, keys.components, file, ptr, base, layers.over);
	addChildren(*o, keys.children, file, ptr, base, depth, layers);
	// A copy takes the name it is placed under once built, as a copy made by code does.
	for(const Overlay &ov : layers.over)
		if(const Json *name = keysOf(*ov.j).name) {
			if(name->is_string())
				o->name = name->get<std::string>();
			else
				error(*ov.file, spell(ov.pointer, "name"), o, "\"name\" must be a text");
		}
	return o;
}

GameObject *Builder::placeCopy(const Json &j, const EntryKeys &keys, const std::string &file,
                               const Pointer *ptr, GameObject *parent, GameObject *base, bool templateRoot,
                               int depth, Layers layers)
{
	// A copy that cannot be made is named by the path it would have had.
	static const std::string unnamed;
	const std::string &given =
	    keys.name && keys.name->is_string() ? keys.name->get_ref<const std::string &>() : unnamed;
	auto wouldBe = [&](const std::string &name) { return (parent ? parent->path() + "/" : "") + name; };
	const Json &t = *keys.tmpl;
	if(!t.is_string()) {
		error(file, spell(ptr, "template"), wouldBe(given), "\"template\" must be a template name");
		return nullptr;
	}
	const std::string &name = t.get_ref<const std::string &>();
	const TemplateAsset *asset = content_.findTemplate(name);
	if(!asset) {
		error(file, spell(ptr, "template"), wouldBe(given.empty() ? name : given),
		      "no template \"" + name + "\"" + didYouMean(name, content_.templateNames()));
		return nullptr;
	}
	if(depth >= kMaxTemplateDepth) {
		// Reported once: the copies beside this one would all say the same.
		stopped_ = true;
		error(file, spell(ptr, "template"), wouldBe(given.empty() ? name : given),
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
	inner.over.reserve(layers.over.size() + 1);
	inner.over.push_back(own);
	inner.over.insert(inner.over.end(), layers.over.begin(), layers.over.end());
	const std::size_t first = overrides_.size();
	if(keys.overrides) {
		const std::string *planned = given.empty() ? plannedName(asset->doc, depth + 1) : &given;
		readOverrides(*keys.overrides, own, wouldBe(planned ? *planned : unnamed), name, inner);
	}
	const std::size_t end = overrides_.size();
	inner.reaching.insert(inner.reaching.end(), layers.reaching.begin(), layers.reaching.end());
	expanding_.push_back(&name);
	GameObject *o =
	    place(asset->doc, asset->file, nullptr, parent, nullptr, true, depth + 1, std::move(inner));
	expanding_.pop_back();
	for(std::size_t i = first; i < end; ++i)
		if(!overrides_[i].arrived)
			reportOverrideThatNamesNothing(overrides_[i], o);
	return o;
}

void Builder::readOverrides(const Json &list, const Overlay &own, const std::string &copyPath,
                            const std::string &templateName, Layers &into)
{
	const Pointer *at = pointers_.key(own.pointer, "overrides");
	if(!list.is_object()) {
		error(*own.file, spell(at), copyPath,
		      "\"overrides\" must be an object of {\"path/in/the/copy\": {changes}}");
		return;
	}
	for(auto it = list.begin(); it != list.end(); ++it) {
		const Pointer *eat = pointers_.key(at, it.key());
		const Json &changes = it.value();
		if(!changes.is_object()) {
			error(*own.file, spell(eat), copyPath,
			      "an override is an object of keys, \"components\" and \"children\"");
			continue;
		}
		bool sound = true;
		for(const char *key : {"name", "template", "overrides"})
			if(changes.contains(key)) {
				error(*own.file, spell(eat, key), copyPath,
				      std::string("an override changes an object of the copy in place; it cannot change \"") +
				          key + "\"");
				sound = false;
			}
		if(!sound)
			continue;
		overrides_.push_back({*own.file, spell(eat), copyPath, it.key(), templateName});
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

const std::string *Builder::plannedName(const Json &j, int depth) const
{
	return j.is_object() ? plannedName(keysOf(j), depth) : nullptr;
}

const std::string *Builder::plannedName(const EntryKeys &keys, int depth) const
{
	if(keys.name && keys.name->is_string())
		return &keys.name->get_ref<const std::string &>();
	if(keys.tmpl && keys.tmpl->is_string() && depth < kMaxTemplateDepth)
		if(const TemplateAsset *asset = content_.findTemplate(keys.tmpl->get_ref<const std::string &>()))
			return plannedName(asset->doc, depth + 1);
	return nullptr;
}

template <class Names>
std::size_t Builder::placeBefore(const Json &before, std::size_t count, const Names &nameAt,
                                 const std::string &file, const Pointer *ptr, const GameObject *o)
{
	if(before.is_string()) {
		const std::string &wanted = before.get_ref<const std::string &>();
		for(std::size_t i = 0; i < count; ++i)
			if(nameAt(i) == wanted)
				return i;
		std::vector<std::string> names;
		for(std::size_t i = 0; i < count; ++i)
			names.push_back(nameAt(i));
		error(file, spell(ptr, "before"), o,
		      "\"before\" names no earlier entry \"" + wanted + "\"" + didYouMean(wanted, names));
	} else {
		error(file, spell(ptr, "before"), o, "\"before\" must be a name");
	}
	return count;
}

void Builder::planComponents(GameObject &o, const Json *list, const std::string &file, const Pointer *ptr,
                             GameObject *base, bool laid, std::vector<PlannedComponent> &plan,
                             std::vector<PlannedSet> &sets)
{
	if(!list)
		return;
	const Pointer *at = pointers_.key(ptr, "components");
	if(!list->is_array()) {
		error(file, spell(at), &o, "\"components\" must be a list of {\"Type\": {fields}}");
		return;
	}
	for(std::size_t i = 0; i < list->size(); ++i) {
		const Json &entry = (*list)[i];
		const Pointer *eat = pointers_.index(at, i);
		// {"Type": {fields}}; one added to a copy may say "before": "Type" to go before another.
		const Json *before = entry.is_object() ? keysOf(entry).before : nullptr;
		if(!entry.is_object() || entry.size() != (before ? 2u : 1u)) {
			error(file, spell(eat), &o, "a component is written {\"Type\": {fields}}");
			continue;
		}
		auto typeEntry = entry.begin();
		if(std::string_view(typeEntry.key()) == "before")
			++typeEntry;
		const std::string &typeName = typeEntry.key();
		const Json &fields = typeEntry.value();
		const Pointer *fat = pointers_.key(eat, typeName);
		const ComponentType *type = registry_.find(typeName);
		if(!type) {
			error(file, spell(fat), &o,
			      "no component type \"" + typeName + "\"" + didYouMean(typeName, registry_.names()));
			continue;
		}
		if(!fields.is_object()) {
			error(file, spell(fat), &o, "the fields of " + typeName + " must be an object");
			continue;
		}
		const Pending set{nullptr, &fields, &file, fat, base};
		// Laid over a copy, a type the copy has already changes that component's settings.
		auto same =
		    std::find_if(plan.begin(), plan.end(), [&](const PlannedComponent &p) { return p.type == type; });
		if(laid && same != plan.end()) {
			if(before)
				error(file, spell(eat, "before"), &o,
				      "\"before\" places a component added to the copy; the copy's own " + typeName +
				          " keeps its place");
			sets.push_back({same->id, set});
			continue;
		}
		std::size_t where = plan.size();
		if(before)
			where = placeBefore(
			    *before, plan.size(),
			    [&](std::size_t k) -> const std::string & { return plan[k].type->name; }, file, eat, &o);
		const std::size_t id = plan.size(); // the plan only grows, so its length names each entry once
		plan.insert(plan.begin() + static_cast<std::ptrdiff_t>(where), PlannedComponent{type, id});
		sets.push_back({id, set});
	}
}

void Builder::addComponents(GameObject &o, const Json *list, const std::string &file, const Pointer *ptr,
                            GameObject *base, const std::vector<Overlay> &over)
{
	std::vector<PlannedComponent> &plan = plannedComponents_;
	std::vector<PlannedSet> &sets = plannedSets_;
	plan.clear();
	sets.clear();
	planComponents(o, list, file, ptr, base, false, plan, sets);
	for(const Overlay &ov : over)
		planComponents(o, keysOf(*ov.j).components, *ov.file, ov.pointer, ov.pathBase(), true, plan, sets);
	for(const PlannedComponent &p : plan) {
		Component *c = o.add(*p.type);
		for(const PlannedSet &s : sets)
			if(s.id == p.id) {
				pending_.push_back(s.set);
				pending_.back().component = c;
			}
	}
}

void Builder::planChildren(const GameObject &o, const Json *children, const std::string &file,
                           const Pointer *ptr, GameObject *base, std::size_t start)
{
	if(!children)
		return;
	const Pointer *at = pointers_.key(ptr, "children");
	if(!children->is_array()) {
		error(file, spell(at), &o, "\"children\" must be a list of objects");
		return;
	}
	static const std::string unnamed;
	std::vector<PlannedChild> &plan = plannedChildren_;
	for(std::size_t i = 0; i < children->size(); ++i) {
		const Json &c = (*children)[i];
		const Pointer *cat = pointers_.index(at, i);
		std::size_t where = plan.size() - start;
		const EntryKeys keys = c.is_object() ? keysOf(c) : EntryKeys{};
		if(const Json *before = keys.before)
			where = placeBefore(
			    *before, plan.size() - start,
			    [&](std::size_t k) -> const std::string & {
				    const std::string *name = plan[start + k].name;
				    return name ? *name : unnamed;
			    },
			    file, cat, &o);
		plan.insert(plan.begin() + static_cast<std::ptrdiff_t>(start + where),
		            PlannedChild{c.is_object() ? plannedName(keys, 0) : nullptr, &c, keys, &file, cat, base});
	}
}

void Builder::addChildren(GameObject &o, const Json *children, const std::string &file, const Pointer *ptr,
                          GameObject *base, int depth, const Layers &layers)
{
	// The plans of every object being built share one list: this object's are those from `start` on,
	// and each child's are taken off again before the next child is built.
	const std::size_t start = plannedChildren_.size();
	planChildren(o, children, file, ptr, base, start);
	for(const Overlay &ov : layers.over)
		planChildren(o, keysOf(*ov.j).children, *ov.file, ov.pointer, ov.pathBase(), start);
	const std::size_t end = plannedChildren_.size();
	for(std::size_t i = start; i < end; ++i) {
		const PlannedChild c = plannedChildren_[i]; // a copy: building the child grows the list
		const std::string_view name = c.name ? std::string_view(*c.name) : std::string_view();
		// Overrides whose path goes through this child travel on; those that end here are laid over it.
		Layers below;
		for(const Reaching &r : layers.reaching) {
			const std::size_t slash = r.rest.find('/');
			if(std::string_view(r.rest).substr(0, slash) != name)
				continue;
			if(slash == std::string::npos) {
				below.over.push_back(r.overlay);
				overrides_[r.entry].arrived = true;
			} else {
				below.reaching.push_back({r.rest.substr(slash + 1), r.overlay, r.entry});
			}
		}
		place(*c.j, *c.file, c.pointer, &o, c.base, false, depth, std::move(below), &c.keys);
	}
	plannedChildren_.resize(start);
	checkSiblings(o.children(), "children");
}

void Builder::checkSiblings(const std::vector<GameObject *> &siblings, const std::string &what)
{
	// A short list is compared pair by pair; a long one through a table of the names seen.
	constexpr std::size_t kShort = 16;
	std::unordered_set<std::string_view> seen;
	for(std::size_t i = 0; i < siblings.size(); ++i) {
		const GameObject *c = siblings[i];
		bool twice = false;
		if(siblings.size() <= kShort) {
			for(std::size_t k = 0; k < i && !twice; ++k)
				twice = siblings[k]->name == c->name;
		} else {
			twice = !seen.insert(c->name).second;
		}
		if(twice) {
			const Where w = where(*c);
			error(*w.file, spell(w.pointer), c,
			      "two " + what + " are named \"" + c->name + "\" (names must be unique among siblings)");
		}
	}
}

void Builder::setFields()
{
	// A missing required field is reported after every field's own problems, in the order of the components.
	std::vector<LoadError> missing;
	std::vector<const FieldInfo *> given; // the required fields the component being set was given
	for(std::size_t first = 0; first < pending_.size();) {
		Component &c = *pending_[first].component;
		const ComponentType &type = c.type();
		given.clear();
		// A component's sets lie side by side: its template's, then each layer's.
		std::size_t next = first;
		for(; next < pending_.size() && pending_[next].component == &c; ++next) {
			const Pending &p = pending_[next];
			const std::string &file = *p.file;
			SetContext ctx{&scene_, p.base, &content_, &c.object()};
			for(auto it = p.fields->begin(); it != p.fields->end(); ++it) {
				const std::string &key = it.key();
				// The field's JSON pointer, spelled out only for a message.
				const Pointer step = Pointer::below(p.pointer, key);
				const auto at = [&] { return spell(&step); };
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
				readValue(scratch_, it.value(), file, step, &c.object());
				std::string err = f->set(c, scratch_, ctx);
				if(!err.empty()) {
					error(file, at(), &c.object(), type.name + "." + key + ": " + err);
					continue;
				}
				if(f->required)
					given.push_back(f);
				if(f->hasMin || f->hasMax)
					checkRange(c, *f, file, step);
			}
		}
		for(const FieldInfo *f : type.requiredFields)
			if(std::find(given.begin(), given.end(), f) == given.end())
				missing.push_back({*pending_[first].file, spell(pending_[first].pointer), c.object().path(),
				                   type.name + " needs the setting \"" + f->name + "\""});
		first = next;
	}
	errors_.insert(errors_.end(), std::make_move_iterator(missing.begin()),
	               std::make_move_iterator(missing.end()));
}

void Builder::checkRange(Component &c, const FieldInfo &f, const std::string &file, const Pointer &step)
{
	const ComponentType &type = c.type();
	Value got = f.get(c);
	std::vector<const Value *> nums;
	if(got.kind == Value::Kind::List)
		for(const Value &e : got.list)
			nums.push_back(&e);
	else
		nums.push_back(&got);
	for(const Value *n : nums)
		if(n->isNumber() && ((f.hasMin && n->num < f.min) || (f.hasMax && n->num > f.max))) {
			error(file, spell(&step), &c.object(),
			      type.name + "." + f.name + ": " + n->toString() + " is out of range" +
			          (f.hasMin ? " (at least " + Value::ofFloat(f.min).toString() + ")" : "") +
			          (f.hasMax ? " (at most " + Value::ofFloat(f.max).toString() + ")" : ""));
			break;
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
			const Pointer *at = b.pointers().key(nullptr, "objects");
			for(std::size_t i = 0; i < objects.size(); ++i)
				b.build(objects[i], asset.file, b.pointers().index(at, i), nullptr, nullptr, false, 0);
			b.checkSiblings(scene->roots(), "root objects");
		}
	}
	b.setFields();
	// Objects whose names form saved keys must be unique in the whole scene.
	std::unordered_map<std::string_view, const GameObject *> keyed;
	scene->forEachObject([&](GameObject &o) {
		for(const auto &c : o.components())
			if(c->type().namesSavedKeys) {
				auto [it, fresh] = keyed.emplace(o.name, &o);
				if(!fresh)
					errors.push_back({*b.where(o).file, spell(b.where(o).pointer), o.path(),
					                  "\"" + o.name + "\" forms saved keys (" + c->type().name +
					                      ") and is also the name of \"" + it->second->path() + "\""});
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
	GameObject *o = b.build(asset.doc, asset.file, nullptr, parent, nullptr, true, 0);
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
