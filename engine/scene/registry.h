#pragma once
// Component types by name, with the field and operation tables that scene data and scenarios use.

#include "engine/scene/value.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
class Scene;
class GameObject;
class Content;
struct ComponentType;

// What a field holds; lists hold elements of one of these.
enum class FieldType { Bool, Int, Float, String, Vec2, Vec3, Color, Object, ComponentRef, Template, Call };

const char *fieldTypeName(FieldType type);

// Where a value being set comes from, to resolve paths, templates and texts.
struct SetContext {
	Scene *scene = nullptr;     // the scene whose objects paths name
	GameObject *base = nullptr; // paths inside a template copy start here (nullptr: the scene root)
	Content *content = nullptr; // templates and string tables
	GameObject *self = nullptr; // the object holding the field (a call's default target)
};

struct FieldInfo {
	std::string name;                            // the data key and scenario name
	FieldType type = FieldType::Int;             // element type
	bool list = false;                           // a list of elements
	bool state = false;                          // run-time state: readable and settable, never loaded
	bool required = false;                       // scene data must give it
	bool hasMin = false, hasMax = false;         // whether a range is checked at load
	double min = 0, max = 0;                     // the range for numbers (each element of a list)
	std::type_index refType = typeid(void);      // for ComponentRef: the component class referred to
	std::function<Value(const Component &)> get; // reads the field as a value
	// Writes the field from a value; returns an error text, empty on success.
	std::function<std::string(Component &, const Value &, SetContext &)> set;
};

struct OperationInfo {
	std::string name;                // what buttons, animation events and scenarios call
	std::vector<FieldType> argTypes; // Int, Float, Bool or String
	// Calls the operation with converted arguments (the caller checked arity and kinds).
	std::function<void(Component &, const std::vector<Value> &)> invoke;
};

struct ComponentType {
	std::string name;                                   // the registered name in scene data
	std::type_index type = typeid(void);                // the C++ class
	std::function<std::unique_ptr<Component>()> create; // makes a default instance
	std::function<bool(const Component &)> isA;         // whether a component is of this class
	std::vector<FieldInfo> fields;                      // settings and state
	std::vector<OperationInfo> operations;              // bound operations
	bool namesSavedKeys = false;                        // saved keys are built from its object's name
	bool ticks = true;                                  // overrides onTick
	bool lateTicks = true;                              // overrides onLateTick
	bool physicsTicks = true;                           // overrides onPhysicsTick
	// Made from `fields` once the type is registered (see indexFields), for the loader's lookups.
	// Every field by a hash of its name, probing on to the next slot; an empty slot holds no field.
	std::vector<std::pair<std::string_view, const FieldInfo *>> fieldSlots;
	std::vector<const FieldInfo *> requiredFields; // the fields scene data must give

	// Fills fieldSlots and requiredFields; `fields` must not change afterwards.
	void indexFields();
	const FieldInfo *field(std::string_view name) const;
	const OperationInfo *operation(std::string_view name) const;
};

// Calls an operation by name on the first live component of an object that has it, as an animation
// event or an optional link does; returns false when no component has it or the arguments do not fit.
bool callOperation(GameObject &object, std::string_view operation, std::vector<Value> args = {});

// Converts call arguments to an operation's types; returns an error text, empty on success.
std::string checkArguments(const OperationInfo &op, std::vector<Value> &args);

class ComponentRegistry {
public:
	// Registers T under a name; a name registered before throws std::logic_error.
	template <class T>
	void add(std::string name);

	const ComponentType *find(std::string_view name) const;
	const ComponentType *find(std::type_index type) const;
	const std::vector<std::unique_ptr<ComponentType>> &all() const { return types_; }
	std::vector<std::string> names() const;

private:
	void insert(std::unique_ptr<ComponentType> type);

	std::vector<std::unique_ptr<ComponentType>> types_; // in registration order
	// Hashes a name given as any kind of text, so a lookup makes no string.
	struct NameHash {
		using is_transparent = void;
		std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
	};
	std::unordered_map<std::string, const ComponentType *, NameHash, std::equal_to<>>
	    byName_;                                                        // lookup by name
	std::unordered_map<std::type_index, const ComponentType *> byType_; // lookup by class
};

} // namespace engine
