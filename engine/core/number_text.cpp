#include "engine/core/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

// A decimal with `digits` significant digits (no leading or trailing zeros) times 10^exponent, the first
// digit standing for 10^exponent.
struct Decimal {
	std::string digits; // significant digits
	int exponent = 0;   // the power of ten of the first digit
};

// The value's correctly rounded `count` digits, from printf's %e.
Decimal rounded(float value, int count)
{
	char buf[48];
	std::snprintf(buf, sizeof buf, "%.*e", count - 1, static_cast<double>(value));
	Decimal d;
	const char *p = buf;
	for(; *p && *p != 'e'; ++p)
		if(*p >= '0' && *p <= '9')
			d.digits += *p;
	d.exponent = *p ? std::atoi(p + 1) : 0;
	return d;
}

// The decimal one unit of its last digit up or down (a carry may add a digit, a borrow drop one).
Decimal step(Decimal d, bool up)
{
	std::string &s = d.digits;
	int i = static_cast<int>(s.size()) - 1;
	if(up) {
		for(; i >= 0 && s[static_cast<std::size_t>(i)] == '9'; --i)
			s[static_cast<std::size_t>(i)] = '0';
		if(i < 0) {
			s.insert(s.begin(), '1');
			s.pop_back();
			++d.exponent;
		} else {
			++s[static_cast<std::size_t>(i)];
		}
	} else {
		for(; i >= 0 && s[static_cast<std::size_t>(i)] == '0'; --i)
			s[static_cast<std::size_t>(i)] = '9';
		if(i >= 0)
			--s[static_cast<std::size_t>(i)];
		if(s.size() > 1 && s[0] == '0') {
			s.erase(s.begin());
			s.push_back('9');
			--d.exponent;
		}
	}
	return d;
}

std::string scientific(const Decimal &d)
{
	std::string out(1, d.digits[0]);
	if(d.digits.size() > 1)
		out += "." + d.digits.substr(1);
	char exp[16];
	std::snprintf(exp, sizeof exp, "e%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
	return out + exp;
}

float readBack(const Decimal &d)
{
	return std::strtof(scientific(d).c_str(), nullptr);
}

// The fewest digits that read back as the value; of two such, the nearer one.
Decimal shortest(float value)
{
	for(int count = 1; count < 9; ++count) {
		const Decimal d = rounded(value, count);
		if(readBack(d) == value)
			return d;
		// Next to a power of two the values that read back lie unevenly about it: the rounded digits may
		// fall just outside on one side while their neighbour on the other side is inside.
		const bool below = std::strtod(scientific(d).c_str(), nullptr) < static_cast<double>(value);
		const Decimal other = step(d, below);
		if(other.digits.size() == static_cast<std::size_t>(count) && readBack(other) == value)
			return other;
	}
	return rounded(value, 9); // nine digits always read back
}

} // namespace

namespace {

// Both spellings of a finite, non-zero magnitude.
struct Spellings {
	std::string fixed;      // fixed notation
	std::string scientific; // scientific notation
};

Spellings spell(float magnitude)
{
	Decimal d = shortest(magnitude);
	while(d.digits.size() > 1 && d.digits.back() == '0')
		d.digits.pop_back();
	const int count = static_cast<int>(d.digits.size());
	Spellings out;
	if(d.exponent >= count - 1) {
		// A whole number: every digit of it is printed, as it is exactly.
		char buf[64];
		std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(magnitude));
		out.fixed = buf;
	} else if(d.exponent >= 0) {
		out.fixed = d.digits.substr(0, static_cast<std::size_t>(d.exponent) + 1) + "." +
		            d.digits.substr(static_cast<std::size_t>(d.exponent) + 1);
	} else {
		out.fixed = "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
	}
	out.scientific = scientific(d);
	return out;
}

// The text of the values that have no digits to choose: nan, infinities and zeros; empty for the rest.
std::string special(float value)
{
	if(std::isnan(value))
		return std::signbit(value) ? "-nan" : "nan";
	const std::string sign = std::signbit(value) ? "-" : "";
	if(std::isinf(value))
		return sign + "inf";
	if(value == 0)
		return sign + "0";
	return {};
}

} // namespace

std::string numberText(float value)
{
	if(std::string s = special(value); !s.empty())
		return s;
	const Spellings s = spell(std::fabs(value));
	return (std::signbit(value) ? "-" : "") +
	       (s.fixed.size() <= s.scientific.size() ? s.fixed : s.scientific);
}

std::string fixedNumberText(float value)
{
	if(std::string s = special(value); !s.empty())
		return s;
	return (std::signbit(value) ? "-" : "") + spell(std::fabs(value)).fixed;
}

} // namespace engine
