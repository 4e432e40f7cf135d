#pragma once
// Suggestions for a misspelt name, for every message that names something that does not exist.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The candidate closest to a misspelt name, or "" when none is close.
std::string closestName(std::string_view wrong, const std::vector<std::string> &candidates);
// " (did you mean \"x\"?)" or "".
std::string didYouMean(std::string_view wrong, const std::vector<std::string> &candidates);

} // namespace engine
