/*
 * Builds loosely typed values and prints them as text. Each factory starts from a default Value
 * and sets the kind with its matching member, so the others keep their defaults. Printing switches
 * on that kind and recurses through lists and maps.
 */
#include "engine/scene/value.h"

#include <cmath>
#include <cstdio>

namespace engine {

Value Value::ofBool(bool v)
{
	Value r;
	r.kind = Kind::Bool;
	r.b = v;
	return r;
}

Value Value::ofInt(long long v)
{
	Value r;
	r.kind = Kind::Number;
	// A double is exact only up to 2^53, so 9007199254740993 is stored as 9007199254740992.
	r.num = static_cast<double>(v);
	r.integral = true;
	return r;
}

Value Value::ofFloat(double v)
{
	Value r;
	r.kind = Kind::Number;
	r.num = v;
	return r;
}

Value Value::ofString(std::string v)
{
	Value r;
	r.kind = Kind::String;
	r.str = std::move(v);
	return r;
}

Value Value::ofList(std::vector<Value> v)
{
	Value r;
	r.kind = Kind::List;
	r.list = std::move(v);
	return r;
}

Value Value::ofObject(ObjectId id)
{
	Value r;
	r.kind = Kind::Object;
	r.object = id;
	return r;
}

Value Value::ofNumbers(std::initializer_list<double> v)
{
	Value r;
	r.kind = Kind::List;
	for(double d : v)
		r.list.push_back(ofFloat(d));
	return r;
}

// Scans in stored order without checking the kind, so the first duplicate wins; the pointer lasts
// only until the map changes.
const Value *Value::member(const std::string &name) const
{
	for(const auto &[key, value] : map)
		if(key == name)
			return &value;
	return nullptr;
}

std::string Value::toString() const
{
	switch(kind) {
	case Kind::None:
		return "none";
	case Kind::Bool:
		return b ? "true" : "false";
	case Kind::Number: {
		// Only whole numbers a long long holds print as one (NaN, infinities and 1e300 do not).
		if(std::floor(num) == num && std::fabs(num) < (integral ? 9.2e18 : 1e15)) {
			char buf[32];
			// The bounds above keep this cast in range; a float of 3.0 prints as 3, but 2e15 goes
			// on to %g.
			std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(num));
			return buf;
		}
		char buf[32];
		// Six significant digits, so 0.1234567 prints as 0.123457.
		std::snprintf(buf, sizeof buf, "%g", num);
		return buf;
	}
	case Kind::String:
		return "\"" + str + "\"";
	case Kind::List: {
		std::string s = "[";
		for(std::size_t i = 0; i < list.size(); ++i)
			s += (i ? ", " : "") + list[i].toString();
		return s + "]";
	}
	case Kind::Map: {
		std::string s = "{";
		for(std::size_t i = 0; i < map.size(); ++i)
			s += (i ? ", " : "") + map[i].first + ": " + map[i].second.toString();
		return s + "}";
	}
	case Kind::Object:
		return object.isNull() ? "none" : "object#" + std::to_string(object.index);
	}
	return "?";
}

} // namespace engine
