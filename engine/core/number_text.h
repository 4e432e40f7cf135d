#pragma once
// Numbers shown to the player, spelled the same on every platform.

#include <string>

namespace engine {

// The shortest text that reads back as exactly this float: fixed notation ("100", "0.25", "123456792")
// unless scientific is shorter ("1e+07", "1e-05"); "inf", "-inf", "nan" otherwise. The same text as
// std::to_chars(float) with no format, built from printf and strtof so it needs no library support for it.
std::string numberText(float value);
// The same digits always in fixed notation ("10000000000", "0.00001"): std::to_chars with
// std::chars_format::fixed.
std::string fixedNumberText(float value);

} // namespace engine
