#pragma once
// Reads one JSON document so that nothing in it can throw or overflow the stack later: a syntax error, a
// number beyond double range or nesting deeper than kMaxJsonDepth becomes a located LoadError.

#include "engine/data/load_error.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Lists and objects nested deeper than this are refused (the deepest content nests about 20).
inline constexpr int kMaxJsonDepth = 64;

// "~" and "/" in a key written as a JSON pointer segment.
std::string escapePointer(std::string_view key);

namespace detail {

// Builds the document from parser events, keeping the path to the value being read for messages.
template <class J>
class JsonBuilder {
public:
	using number_integer_t = typename J::number_integer_t;
	using number_unsigned_t = typename J::number_unsigned_t;
	using number_float_t = typename J::number_float_t;
	using string_t = typename J::string_t;
	using binary_t = typename J::binary_t;

	explicit JsonBuilder(J &root) : root_(root) {}

	bool null() { return put(J(nullptr)); }
	bool boolean(bool v) { return put(J(v)); }
	bool number_integer(number_integer_t v) { return put(J(v)); }
	bool number_unsigned(number_unsigned_t v) { return put(J(v)); }
	bool number_float(number_float_t v, const string_t &) { return put(J(v)); }
	bool string(string_t &v) { return put(J(std::move(v))); }
	bool binary(binary_t &v) { return put(J::binary(std::move(v))); }
	bool start_object(std::size_t) { return open(J::object()); }
	bool start_array(std::size_t) { return open(J::array()); }
	bool key(string_t &k)
	{
		key_ = k;
		return true;
	}
	bool end_object() { return close(); }
	bool end_array() { return close(); }
	bool parse_error(std::size_t, const std::string &token, const nlohmann::json::exception &e)
	{
		if(e.id == 406) { // the lexer's "number overflow": a whole number was read, so it has its place
			pointer_ = here();
			message_ = "the number " + token + " is beyond the range of numbers";
		} else { // a syntax error: the list or object being read (the message has line and column)
			pointer_ = joined();
			message_ = std::string("not valid JSON: ") + e.what();
		}
		return false;
	}

	const std::string &pointer() const { return pointer_; }
	const std::string &message() const { return message_; }

private:
	// The innermost open list or object, as a JSON pointer.
	std::string joined() const
	{
		std::string p;
		for(const std::string &s : path_)
			p += "/" + s;
		return p;
	}
	// Where the next value goes, as a JSON pointer.
	std::string here() const
	{
		std::string p = joined();
		if(!open_.empty())
			p +=
			    "/" + (open_.back()->is_array() ? std::to_string(open_.back()->size()) : escapePointer(key_));
		return p;
	}
	J *place(J &&v)
	{
		if(open_.empty()) {
			root_ = std::move(v);
			return &root_;
		}
		J &top = *open_.back();
		if(top.is_array()) {
			top.push_back(std::move(v));
			return &top.back();
		}
		J &slot = top[key_];
		slot = std::move(v);
		return &slot;
	}
	bool put(J &&v)
	{
		place(std::move(v));
		return true;
	}
	bool open(J &&container)
	{
		if(static_cast<int>(open_.size()) >= kMaxJsonDepth) {
			pointer_ = here();
			message_ = "lists and objects nest deeper than " + std::to_string(kMaxJsonDepth) + " levels";
			return false;
		}
		if(!open_.empty())
			path_.push_back(open_.back()->is_array() ? std::to_string(open_.back()->size())
			                                         : escapePointer(key_));
		open_.push_back(place(std::move(container)));
		return true;
	}
	bool close()
	{
		if(open_.size() > 1)
			path_.pop_back();
		open_.pop_back();
		return true;
	}

	J &root_;                       // the document being built
	std::vector<J *> open_;         // the lists and objects being filled, outermost first
	std::vector<std::string> path_; // pointer segments of open_[1...] within their parents
	string_t key_;                  // the key of the next member of the innermost object
	std::string pointer_;           // where reading stopped, on failure
	std::string message_;           // why, on failure
};

} // namespace detail

// Parses `text` into `out`; on failure adds one error located in `file` and leaves `out` null.
template <class J>
bool parseJson(std::string_view text, const std::string &file, J &out, std::vector<LoadError> &errors)
{
	J doc;
	detail::JsonBuilder<J> builder(doc);
	bool ok = false;
	try {
		ok = J::sax_parse(text, &builder);
	} catch(const nlohmann::json::exception &e) {
		errors.push_back({file, "", "", std::string("not valid JSON: ") + e.what()});
		return false;
	}
	if(!ok) {
		errors.push_back({file, builder.pointer(), "", builder.message()});
		out = J();
		return false;
	}
	out = std::move(doc);
	return true;
}

// A JSON number as a float; false (out untouched) when it is not a number or lies beyond float's range.
template <class J>
bool floatOf(const J &j, float &out)
{
	if(!j.is_number())
		return false;
	const double v = j.template get<double>();
	if(!(std::fabs(v) <= std::numeric_limits<float>::max()))
		return false;
	out = static_cast<float>(v);
	return true;
}

} // namespace engine
