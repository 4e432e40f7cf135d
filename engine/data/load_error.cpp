#include "engine/data/load_error.h"

#include <algorithm>
#include <cctype>

namespace engine {

std::string LoadError::toString() const
{
	std::string s = file + ":" + pointer + ": ";
	if(!objectPath.empty())
		s += "object \"" + objectPath + "\": ";
	return s + message;
}

namespace {

std::size_t distance(std::string_view a, std::string_view b)
{
	std::vector<std::size_t> row(b.size() + 1);
	for(std::size_t j = 0; j <= b.size(); ++j)
		row[j] = j;
	for(std::size_t i = 1; i <= a.size(); ++i) {
		std::size_t diag = row[0];
		row[0] = i;
		for(std::size_t j = 1; j <= b.size(); ++j) {
			const std::size_t up = row[j];
			const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
				std::tolower(static_cast<unsigned char>(b[j - 1]));
			row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (same ? 0 : 1)});
			diag = up;
		}
	}
	return row[b.size()];
}

} // namespace

std::string closestName(std::string_view wrong, const std::vector<std::string> &candidates)
{
	std::string best;
	std::size_t bestDistance = std::max<std::size_t>(2, wrong.size() / 3) + 1;
	for(const std::string &c : candidates) {
		const std::size_t d = distance(wrong, c);
		if(d < bestDistance) {
			bestDistance = d;
			best = c;
		}
	}
	return best;
}

std::string didYouMean(std::string_view wrong, const std::vector<std::string> &candidates)
{
	std::string best = closestName(wrong, candidates);
	return best.empty() ? std::string() : " (did you mean \"" + best + "\"?)";
}

} // namespace engine
