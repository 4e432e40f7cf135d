#include "engine/core/names.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace engine {

namespace {

// A letter with its case dropped, as names are compared.
unsigned char folded(char c)
{
	return static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(c)));
}

// A floor under the edits between a name and the wrong one whose letter counts `wrongCount` holds (case
// folded): the letters one has that the other lacks, counted for the side with more. Each edit changes that
// by one at most and a swap not at all, so a far candidate is ruled out in one pass over its letters.
// `taken` is all zeros and is left so.
std::size_t lettersApart(std::size_t wrongSize, const std::array<std::size_t, 256> &wrongCount,
                         std::string_view candidate, std::array<std::size_t, 256> &taken)
{
	std::size_t shared = 0;
	for(char c : candidate)
		if(taken[folded(c)] < wrongCount[folded(c)]) {
			++taken[folded(c)];
			++shared;
		}
	for(char c : candidate)
		taken[folded(c)] = 0;
	return std::max(wrongSize - shared, candidate.size() - shared);
}

// Edits between two names, letter case ignored; swapping two neighbouring letters is one edit. Counting
// stops at `limit`: a distance of `limit` or more reads as `limit`, so a far candidate costs little (a load
// with many broken paths asks this of every object path for each of them).
std::size_t distance(std::string_view a, std::string_view b, std::size_t limit)
{
	if((a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()) >= limit)
		return limit;
	auto same = [](char x, char y) { return folded(x) == folded(y); };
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
	std::array<std::size_t, 256> wrongCount{}, taken{};
	for(char c : wrong)
		++wrongCount[folded(c)];
	for(const std::string &c : candidates) {
		if(lettersApart(wrong.size(), wrongCount, c, taken) >= bestDistance)
			continue;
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
