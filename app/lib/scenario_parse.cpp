/*
 * Turns one script line into words and typed values. tokenize cuts the line and keeps each word's
 * offsets; the Line readers convert single words to numbers or booleans, while Line::value goes
 * back to the raw text between those offsets and hands it to ValueParser, since the words have
 * already lost their quotes. Input that cannot be read is reported by throwing Malformed. The
 * readers index tokens without a bounds check, so a command must call atLeast or exactly before
 * them.
 */
#include "app/lib/scenario_parse.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <sstream>

namespace app::scenario {

using engine::Value;

namespace {

// Reads one value left to right; lists nest, and bare words end at list punctuation inside a list.
class ValueParser {
public:
	explicit ValueParser(std::string_view s) : s_(s) {}

	Value parseAll()
	{
		skip();
		Value v = parse(true);
		skip();
		// Text left over means the input was more than one value, as in [1] 2, or had a stray
		// closing bracket.
		if(i_ != s_.size())
			throw Malformed{"unexpected \"" + std::string(s_.substr(i_)) + "\" after a value"};
		return v;
	}

private:
	void skip()
	{
		while(i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_])))
			++i_;
	}

	// top is true only for the outermost value, where a bare word may hold spaces and commas: 1, 2
	// is read as one word and becomes a vector. Inside a list the same text gives two elements.
	Value parse(bool top)
	{
		// Each list level is a call: a runaway line must not exhaust the stack.
		if(depth_ > kMaxValueDepth)
			throw Malformed{"lists nest deeper than " + std::to_string(kMaxValueDepth) + " levels"};
		skip();
		if(i_ >= s_.size())
			throw Malformed{"a value is missing"};
		if(s_[i_] == '"') {
			std::string text;
			++i_;
			while(i_ < s_.size() && s_[i_] != '"') {
				// A backslash takes the next character literally, so \" does not close the text
				// and \n is just n. tokenize follows the same rule, which keeps both in agreement
				// on where a quoted text ends.
				if(s_[i_] == '\\' && i_ + 1 < s_.size())
					++i_;
				text += s_[i_++];
			}
			if(i_ >= s_.size())
				throw Malformed{"a double quote is not closed"};
			++i_;
			return Value::ofString(text);
		}
		if(s_[i_] == '[') {
			++i_;
			Value list;
			list.kind = Value::Kind::List;
			skip();
			// The empty list is caught here because parse(false) would stop at the bracket at once
			// and add an empty string as an element.
			if(i_ < s_.size() && s_[i_] == ']') {
				++i_;
				return list;
			}
			while(true) {
				++depth_;
				list.list.push_back(parse(false));
				--depth_;
				skip();
				if(i_ < s_.size() && s_[i_] == ',') {
					++i_;
					continue;
				}
				if(i_ < s_.size() && s_[i_] == ']') {
					++i_;
					return list;
				}
				throw Malformed{"a list needs \",\" between elements and a closing \"]\""};
			}
		}
		// A bare word ends at white space, a comma inside a list, or a closing bracket.
		std::size_t start = i_;
		while(i_ < s_.size() && s_[i_] != ']' && (top || s_[i_] != ',') &&
		      (top || !std::isspace(static_cast<unsigned char>(s_[i_]))))
			++i_;
		std::string word(s_.substr(start, i_ - start));
		while(!word.empty() && std::isspace(static_cast<unsigned char>(word.back())))
			word.pop_back();
		return bare(word);
	}

	// A word that reads as a number; nan, inf and numbers beyond double range mean nothing here.
	static std::optional<double> number(const std::string &w)
	{
		// strtod consumes nothing from empty text and would pass the end check below as 0, so 1,,2
		// would gain an element.
		if(w.empty())
			return std::nullopt;
		char *end = nullptr;
		double d = std::strtod(w.c_str(), &end);
		if(end != w.c_str() + w.size())
			return std::nullopt;
		if(!std::isfinite(d))
			throw Malformed{"\"" + w + "\" is not a finite number"};
		return d;
	}

	// The order of the tests decides the type: keywords first, then numbers, then comma vectors,
	// and whatever is left is text. Text such as true, 12 or a, b must therefore be quoted to stay
	// text.
	static Value bare(const std::string &w)
	{
		if(w == "true" || w == "false")
			return Value::ofBool(w == "true");
		if(w == "none")
			return Value::ofObject({});
		if(auto d = number(w)) {
			Value v = Value::ofFloat(*d);
			// 3 is marked integral, while 3.0 and 3e0 are not, although all hold the same number.
			v.integral = w.find_first_of(".eE") == std::string::npos;
			return v;
		}
		if(w.find(',') != std::string::npos) {
			Value list;
			list.kind = Value::Kind::List;
			std::stringstream ss(w);
			std::string part;
			while(std::getline(ss, part, ',')) {
				// For an all-blank part find_first_not_of gives npos and the whole part is erased;
				// number then rejects it as empty.
				part.erase(0, part.find_first_not_of(" \t"));
				part.erase(part.find_last_not_of(" \t") + 1);
				auto d = number(part);
				if(!d)
					throw Malformed{"\"" + w + "\" is not a vector of numbers"};
				list.list.push_back(Value::ofFloat(*d));
			}
			return list;
		}
		return Value::ofString(w);
	}

	std::string_view s_; // the text
	std::size_t i_ = 0;  // read position
	int depth_ = 0;      // lists open at the read position
};

} // namespace

std::vector<Token> tokenize(const std::string &line)
{
	std::vector<Token> out;
	std::size_t i = 0;
	while(i < line.size()) {
		if(std::isspace(static_cast<unsigned char>(line[i]))) {
			++i;
			continue;
		}
		// Tested only where a token starts, so the # in TYPE#2 stays part of its word.
		if(line[i] == '#')
			break;
		Token t;
		t.begin = i;
		bool inQuote = false;
		while(i < line.size() && (inQuote || !std::isspace(static_cast<unsigned char>(line[i])))) {
			if(line[i] == '"') {
				// Quotes may open in the middle of a word: a="b c" is one token with the text a=b
				// c.
				inQuote = !inQuote;
				t.quoted = true;
			} else if(line[i] == '\\' && inQuote && i + 1 < line.size()) {
				t.text += line[++i];
			} else {
				t.text += line[i];
			}
			++i;
		}
		if(inQuote)
			throw Malformed{"a double quote is not closed"};
		t.end = i;
		out.push_back(t);
	}
	return out;
}

Value parseValue(std::string_view text)
{
	return ValueParser(text).parseAll();
}

std::string lower(std::string s)
{
	for(char &c : s)
		c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
	return s;
}

void Line::atLeast(std::size_t n, const char *usage) const
{
	if(tokens.size() < n)
		throw Malformed{std::string("usage: ") + usage};
}

void Line::exactly(std::size_t n, const char *usage) const
{
	if(tokens.size() != n)
		throw Malformed{std::string("usage: ") + usage};
}

int wholeNumber(const std::string &t)
{
	char *end = nullptr;
	// strtoll sets errno on overflow but never clears it, so an old ERANGE would otherwise reject
	// a good number.
	errno = 0;
	const long long v = std::strtoll(t.c_str(), &end, 10);
	if(t.empty() || end != t.c_str() + t.size())
		throw Malformed{"\"" + t + "\" is not a whole number"};
	// Both tests are needed: 2147483648 fits a long long without ERANGE but not an int.
	if(errno == ERANGE || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
		throw Malformed{"\"" + t + "\" is beyond the range of whole numbers (" +
		                std::to_string(std::numeric_limits<int>::min()) + " to " +
		                std::to_string(std::numeric_limits<int>::max()) + ")"};
	return static_cast<int>(v);
}

int Line::wholeNumber(std::size_t i) const
{
	return scenario::wholeNumber(word(i));
}

double Line::number(std::size_t i) const
{
	const std::string &t = word(i);
	char *end = nullptr;
	double v = std::strtod(t.c_str(), &end);
	if(t.empty() || end != t.c_str() + t.size())
		throw Malformed{"\"" + t + "\" is not a number"};
	if(!std::isfinite(v))
		throw Malformed{"\"" + t + "\" is not a finite number"};
	return v;
}

bool Line::boolean(std::size_t i) const
{
	const std::string &t = word(i);
	if(t != "true" && t != "false")
		throw Malformed{"\"" + t + "\" is not true or false"};
	return t == "true";
}

Value Line::value(std::size_t first, double *tol) const
{
	if(first >= tokens.size())
		throw Malformed{"a value is missing"};
	std::size_t last = tokens.size();
	if(tol) {
		*tol = kDefaultTolerance;
		// At least two words must remain, so a lone ~5 is read as the value itself. A quoted "~5"
		// is text too, never a tolerance.
		if(last - first >= 2 && !tokens.back().quoted && tokens.back().text.starts_with("~")) {
			char *end = nullptr;
			const std::string t = tokens.back().text.substr(1);
			*tol = std::strtod(t.c_str(), &end);
			if(t.empty() || end != t.c_str() + t.size() || !std::isfinite(*tol) || *tol < 0)
				throw Malformed{"\"" + tokens.back().text + "\" is not a tolerance (write ~0.01)"};
			--last;
		}
	}
	// last now excludes any tolerance word. For the words [1, and 2] the slice is the original [1,
	// 2], inner spacing included.
	return parseValue(
	    std::string_view(text).substr(tokens[first].begin, tokens[last - 1].end - tokens[first].begin));
}

} // namespace app::scenario
