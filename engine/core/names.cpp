#include "engine/core/names.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

// Edits between two names, letter case ignored; swapping two neighbouring letters is one edit. Counting
// stops at `limit`: a distance of `limit` or more reads as `limit`, so a far candidate costs little (a load
// with many broken paths asks this of every object path for each of them).
std::size_t distance(std::string_view a, std::string_view b, std::size_t limit)
{
	if((a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()) >= limit)
		return limit;
	auto same = [](char x, char y) {
		return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
	};
	// Three rows of the table: this one, the one before and the one before that (for a swap).
	std::vector<std::size_t> before(b.size() + 1), last(b.size() + 1), row(b.size() + 1);
	for(std::size_t j = 0; j <= b.size(); ++j)
		last[j] = j;
	for(std::size_t i = 1; i <= a.size(); ++i) {
		row[0] = i;
		std::size_t least = i;
		for(std::size_t j = 1; j <= b.size(); ++j) {
			std::size_t d =
			    std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + (same(a[i - 1], b[j - 1]) ? 0 : 1)});
			if(i > 1 && j > 1 && same(a[i - 1], b[j - 2]) && same(a[i - 2], b[j - 1]))
				d = std::min(d, before[j - 2] + 1);
			row[j] = d;
			least = std::min(least, d);
		}
		// No later row can come back below this one's least (a swap costs one more than two rows up).
		if(least >= limit)
			return limit;
		std::swap(before, last);
		std::swap(last, row);
	}
	return std::min(last[b.size()], limit);
}

} // namespace

std::string closestName(std::string_view wrong, const std::vector<std::string> &candidates)
{
	std::string best;
	std::size_t bestDistance = std::max<std::size_t>(2, wrong.size() / 3) + 1;
	for(const std::string &c : candidates) {
		const std::size_t d = distance(wrong, c, bestDistance);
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
