#pragma once
// A loosely typed value: what scene data, scenarios and tools read from and write to fields.

#include "engine/core/id.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {

struct Value {
	enum class Kind { None, Bool, Number, String, List, Map, Object };

	Kind kind = Kind::None;                         // which member below holds the value
	bool b = false;                                 // Bool
	double num = 0;                                 // Number
	bool integral = false;                          // Number written without a fraction
	std::string str;                                // String (also an object path before resolving)
	std::vector<Value> list;                        // List (also vectors and colours)
	std::vector<std::pair<std::string, Value>> map; // Map (named members, in order)
	ObjectId object;                                // Object reference; null means none

	// Declared here and defaulted below the struct, where Value is complete: the map member's element
	// type holds a Value, which some standard libraries cannot instantiate inside the struct.
	Value();
	Value(const Value &);
	Value(Value &&) noexcept;
	Value &operator=(const Value &);
	Value &operator=(Value &&) noexcept;
	~Value();

	static Value ofBool(bool v);
	static Value ofInt(long long v);
	static Value ofFloat(double v);
	static Value ofString(std::string v);
	static Value ofList(std::vector<Value> v);
	static Value ofObject(ObjectId id);
	static Value ofNumbers(std::initializer_list<double> v);

	bool isNumber() const { return kind == Kind::Number; }
	const Value *member(const std::string &name) const;
	// A readable form for messages and `print`.
	std::string toString() const;
};

inline Value::Value() = default;
inline Value::Value(const Value &) = default;
inline Value::Value(Value &&) noexcept = default;
inline Value &Value::operator=(const Value &) = default;
inline Value &Value::operator=(Value &&) noexcept = default;
inline Value::~Value() = default;

} // namespace engine
