/*
 * Turns loosely typed scene data into fields, references and bound calls, and keeps the table of
 * component types in which their names are looked up. A type enters through insert, which builds
 * its field index, and is then found by name or by class. The setters in detail return an error
 * text, empty on success, and write their output only once the whole value has passed. A call's
 * type and operation are looked up once, in setCall, while its target is resolved again at each
 * Call::invoke.
 */
#include "engine/scene/registry.h"

#include "engine/core/names.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace engine {

// Not reversible: Vec2 and Vec3 both give "vector". The final "?" is reached only by a value
// outside the enumerators.
const char *fieldTypeName(FieldType type)
{
	switch(type) {
	case FieldType::Bool:
		return "bool";
	case FieldType::Int:
		return "int";
	case FieldType::Float:
		return "float";
	case FieldType::String:
		return "text";
	case FieldType::Vec2:
		return "vector";
	case FieldType::Vec3:
		return "vector";
	case FieldType::Color:
		return "colour";
	case FieldType::Object:
		return "object";
	case FieldType::ComponentRef:
		return "component";
	case FieldType::Template:
		return "template";
	case FieldType::Call:
		return "call";
	}
	return "?";
}

namespace {

// FNV-1a: quick for the short names of fields.
std::size_t nameHash(std::string_view name)
{
	std::uint64_t h = 14695981039346656037ull;
	// The cast matters where char is signed: a byte above 127 would otherwise widen to a negative
	// number and disturb the upper bits too.
	for(char c : name)
		h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
	return static_cast<std::size_t>(h);
}

} // namespace

// The table size is the smallest power of two that is at least twice the number of fields: 5
// fields need 10, so slots goes 1, 2, 4, 8, 16. That lets a mask replace a modulo, and the spare
// half guarantees an empty slot where a probe can end. The slots hold views of the names and
// pointers into fields, which is why fields has to stay as it is.
void ComponentType::indexFields()
{
	requiredFields.clear();
	std::size_t slots = 1;
	while(slots < fields.size() * 2)
		slots *= 2;
	fieldSlots.assign(fields.empty() ? 0 : slots, {});
	for(const FieldInfo &f : fields) {
		if(f.required)
			requiredFields.push_back(&f);
		for(std::size_t i = nameHash(f.name) & (slots - 1);; i = (i + 1) & (slots - 1)) {
			auto &[name, info] = fieldSlots[i];
			if(!info) {
				name = f.name;
				info = &f;
				break;
			}
			if(name == f.name)
				break; // the first of a name wins, as the scan below finds it
		}
	}
}

// Follows the same probe path as indexFields, so the first empty slot proves the name absent. A
// type without a table is answered by the scan.
const FieldInfo *ComponentType::field(std::string_view fieldName) const
{
	if(!fieldSlots.empty()) {
		const std::size_t mask = fieldSlots.size() - 1;
		for(std::size_t i = nameHash(fieldName) & mask;; i = (i + 1) & mask) {
			const auto &[name, info] = fieldSlots[i];
			if(!info)
				return nullptr;
			if(name == fieldName)
				return info;
		}
	}
	for(const FieldInfo &f : fields)
		if(f.name == fieldName)
			return &f;
	return nullptr;
}

const OperationInfo *ComponentType::operation(std::string_view opName) const
{
	for(const OperationInfo &op : operations)
		if(op.name == opName)
			return &op;
	return nullptr;
}

// Stops at the first argument that does not fit, counting from 1 in the message. n and x are
// throwaway targets that use setInt and setFloat as tests; args keeps its values.
std::string checkArguments(const OperationInfo &op, std::vector<Value> &args)
{
	if(args.size() != op.argTypes.size())
		return "\"" + op.name + "\" takes " + std::to_string(op.argTypes.size()) + " argument(s), got " +
		       std::to_string(args.size());
	for(std::size_t i = 0; i < args.size(); ++i) {
		Value &a = args[i];
		switch(op.argTypes[i]) {
		case FieldType::Int: {
			int n = 0;
			if(!detail::setInt(n, a).empty())
				return "argument " + std::to_string(i + 1) + " of \"" + op.name +
				       "\" must be a whole number that fits an int";
			break;
		}
		case FieldType::Float: {
			float x = 0;
			if(!detail::setFloat(x, a).empty())
				return "argument " + std::to_string(i + 1) + " of \"" + op.name +
				       "\" must be a finite number";
			break;
		}
		case FieldType::Bool:
			if(a.kind != Value::Kind::Bool)
				return "argument " + std::to_string(i + 1) + " of \"" + op.name + "\" must be true or false";
			break;
		default:
			if(a.kind != Value::Kind::String)
				return "argument " + std::to_string(i + 1) + " of \"" + op.name + "\" must be a text";
		}
	}
	return {};
}

// The name check precedes any change, so a throw leaves the registry as it was. The maps' plain
// pointers survive growth of types_ because each ComponentType has its own allocation. For a class
// registered under two names, the lookup by class gives the later one.
void ComponentRegistry::insert(std::unique_ptr<ComponentType> type)
{
	// Scene data names a type: a second one under the same name would silently replace the first.
	if(byName_.contains(type->name))
		throw std::logic_error("the component type \"" + type->name + "\" is registered twice");
	type->indexFields();
	byName_[type->name] = type.get();
	byType_[type->type] = type.get();
	types_.push_back(std::move(type));
}

const ComponentType *ComponentRegistry::find(std::string_view name) const
{
	auto it = byName_.find(name);
	return it == byName_.end() ? nullptr : it->second;
}

const ComponentType *ComponentRegistry::find(std::type_index type) const
{
	auto it = byType_.find(type);
	return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::names() const
{
	std::vector<std::string> out;
	for(const auto &t : types_)
		out.push_back(t->name);
	return out;
}

// The first live component whose type has the operation decides the outcome: if the arguments do
// not fit it, later components are not tried.
bool callOperation(GameObject &object, std::string_view operation, std::vector<Value> args)
{
	for(const auto &c : object.components()) {
		if(c->destroyed())
			continue;
		const OperationInfo *op = c->type().operation(operation);
		if(!op)
			continue;
		if(!checkArguments(*op, args).empty())
			return false;
		op->invoke(*c, args);
		return true;
	}
	return false;
}

// Finds the object and component afresh each time, so a call whose target has gone since it was
// bound quietly does nothing.
void Call::invoke() const
{
	if(!type || !op)
		return;
	GameObject *o = target.get();
	if(!o)
		return;
	if(Component *c = o->find(*type))
		op->invoke(*c, args);
}

namespace detail {

// Converts into got first, so an error in the last element leaves out untouched. The buffer limits
// count to 4. Elements are numbered from 0 in the error text.
std::string setNumbers(float *out, int count, const Value &v, const char *what)
{
	if(v.kind != Value::Kind::List || static_cast<int>(v.list.size()) != count)
		return std::string("expected [") + what + "], got " + v.toString();
	for(int i = 0; i < count; ++i)
		if(!v.list[i].isNumber())
			return std::string("expected [") + what + "], got " + v.toString();
	float got[4];
	for(int i = 0; i < count; ++i)
		if(std::string err = setFloat(got[i], v.list[i]); !err.empty())
			return "element " + std::to_string(i) + ": " + err;
	std::copy(got, got + count, out);
	return {};
}

// 2.0 gives 2, while 2.5 is refused. NaN fails the first test because it is unequal to itself. The
// range is tested before the cast, since converting an out-of-range floating value to int is
// undefined.
std::string setInt(int &out, const Value &v)
{
	if(!v.isNumber() || std::floor(v.num) != v.num)
		return "expected a whole number, got " + v.toString();
	if(v.num < std::numeric_limits<int>::min() || v.num > std::numeric_limits<int>::max())
		return v.toString() + " is beyond the range of whole numbers (" +
		       std::to_string(std::numeric_limits<int>::min()) + " to " +
		       std::to_string(std::numeric_limits<int>::max()) + ")";
	out = static_cast<int>(v.num);
	return {};
}

std::string setFloat(float &out, const Value &v)
{
	if(!v.isNumber())
		return "expected a number, got " + v.toString();
	// The negated <= also refuses NaN, for which the comparison is false; a plain > would let it
	// through.
	if(!(std::fabs(v.num) <= std::numeric_limits<float>::max()))
		return v.toString() + " is beyond the range of numbers";
	out = static_cast<float>(v.num);
	return {};
}

Value numbersToValue(const float *in, int count)
{
	Value r;
	r.kind = Value::Kind::List;
	for(int i = 0; i < count; ++i)
		r.list.push_back(Value::ofFloat(in[i]));
	return r;
}

namespace {

void collectPaths(const GameObject &o, std::vector<std::string> &out)
{
	out.push_back(o.path());
	for(const GameObject *c : o.children())
		collectPaths(*c, out);
}

} // namespace

// Null and a null object id both clear the reference. Otherwise only the id is stored, so the
// field does not keep the object alive.
std::string setObjectRef(ObjectId &out, const Value &v, SetContext &ctx, std::type_index refType)
{
	GameObject *o = nullptr;
	if(v.kind == Value::Kind::None || (v.kind == Value::Kind::Object && v.object.isNull())) {
		out = {};
		return {};
	}
	if(v.kind == Value::Kind::Object) {
		o = resolveObject(v.object);
		if(!o)
			return "the object referred to is gone";
	} else if(v.kind == Value::Kind::String) {
		if(!ctx.scene)
			return "no scene to find \"" + v.str + "\" in";
		o = ctx.scene->findPath(v.str, ctx.base);
		if(!o) {
			// Suggest paths written the way this one is: from the scene root or within the copy.
			const bool fromRoot = !ctx.base || v.str.starts_with('/');
			std::vector<std::string> paths;
			if(!fromRoot)
				for(const GameObject *c : ctx.base->children())
					collectPaths(*c, paths);
			else
				for(const GameObject *r : ctx.scene->roots())
					collectPaths(*r, paths);
			if(fromRoot && v.str.starts_with('/'))
				for(std::string &p : paths)
					p = "/" + p;
			if(!fromRoot) {
				// Cuts off the base's own path, so suggestions read as the data would write them:
				// under "Menu", "Menu/Panel/Ok" becomes "Panel/Ok".
				const std::string prefix = ctx.base->path() + "/";
				for(std::string &p : paths)
					if(p.starts_with(prefix))
						p = p.substr(prefix.size());
			}
			return "no object \"" + v.str + "\"" + didYouMean(v.str, paths);
		}
	} else {
		return "expected an object path or null, got " + v.toString();
	}
	// typeid(void) marks a reference to a plain object, which needs no component. For another
	// class, the object must already have that component when the reference is set.
	if(refType != typeid(void)) {
		const ComponentType *type = ctx.scene ? ctx.scene->registry().find(refType) : nullptr;
		if(!type || !o->find(*type))
			return "object \"" + o->path() + "\" has no " +
			       (type ? type->name : std::string("such component"));
	}
	out = o->id();
	return {};
}

std::string setTemplate(TemplateRef &out, const Value &v, SetContext &ctx)
{
	if(v.kind == Value::Kind::None) {
		out = {};
		return {};
	}
	if(v.kind != Value::Kind::String)
		return "expected a template name, got " + v.toString();
	const TemplateSource *templates = ctx.scene ? ctx.scene->host().templates : nullptr;
	const TemplateAsset *asset = templates ? templates->findTemplate(v.str) : nullptr;
	if(!asset)
		return "no template \"" + v.str + "\"" +
		       (templates ? didYouMean(v.str, templates->templateNames()) : std::string());
	out.name = v.str;
	out.asset = asset;
	return {};
}

// Takes a bare "Component.operation", aimed at the object holding the field, or a map that may add
// a target path and arguments.
std::string setCall(Call &out, const Value &v, SetContext &ctx)
{
	std::string target, what;
	std::vector<Value> args;
	if(v.kind == Value::Kind::String) {
		what = v.str;
	} else if(v.kind == Value::Kind::Map) {
		const Value *c = v.member("call");
		if(!c || c->kind != Value::Kind::String)
			return "a call needs \"call\": \"Component.operation\"";
		what = c->str;
		if(const Value *t = v.member("target")) {
			if(t->kind != Value::Kind::String)
				return "a call's \"target\" is an object path";
			target = t->str;
		}
		if(const Value *a = v.member("args")) {
			if(a->kind != Value::Kind::List)
				return "a call's \"args\" is a list";
			args = a->list;
		}
		// A misspelt key is an error: "arg" for "args" would otherwise lose the arguments without
		// a word.
		for(const auto &[key, value] : v.map)
			if(key != "call" && key != "target" && key != "args")
				return "unknown key \"" + key + "\" in a call" + didYouMean(key, {"call", "target", "args"});
	} else {
		return "expected a call {\"target\": path, \"call\": \"Component.operation\"}, got " + v.toString();
	}
	// Only the first dot splits: "Door.open.now" asks type "Door" for an operation "open.now".
	const std::size_t dot = what.find('.');
	if(dot == std::string::npos)
		return "a call is written \"Component.operation\", got \"" + what + "\"";
	const std::string typeName = what.substr(0, dot), opName = what.substr(dot + 1);
	const ComponentRegistry &reg = ctx.scene->registry();
	const ComponentType *type = reg.find(typeName);
	if(!type)
		return "no component type \"" + typeName + "\"" + didYouMean(typeName, reg.names());
	const OperationInfo *op = type->operation(opName);
	if(!op) {
		std::vector<std::string> ops;
		for(const auto &o : type->operations)
			ops.push_back(o.name);
		return "\"" + typeName + "\" has no operation \"" + opName + "\"" + didYouMean(opName, ops);
	}
	std::string err = checkArguments(*op, args);
	if(!err.empty())
		return err;
	GameObject *o = target.empty() ? ctx.self : ctx.scene->findPath(target, ctx.base);
	if(!o)
		return "no object \"" + target + "\" to call";
	if(!o->find(*type))
		return "object \"" + o->path() + "\" has no " + typeName + " to call";
	// type and op point into the registry, which therefore has to outlive the call; the target is
	// held by id and may go earlier.
	out.target = ObjectRef(o->id());
	out.type = type;
	out.op = op;
	out.args = std::move(args);
	return {};
}

// Writes the map form that setCall reads. The target is left out when its object no longer
// resolves.
Value callToValue(const Call &c)
{
	if(!c.type || !c.op)
		return {};
	Value r;
	r.kind = Value::Kind::Map;
	r.map.push_back({"call", Value::ofString(c.type->name + "." + c.op->name)});
	if(GameObject *o = c.target.get())
		r.map.push_back({"target", Value::ofString(o->path())});
	r.map.push_back({"args", Value::ofList(c.args)});
	return r;
}

} // namespace detail

} // namespace engine
