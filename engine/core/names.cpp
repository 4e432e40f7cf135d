#include "engine/core/names.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

// Edits between two names, letter case ignored; swapping two neighbouring letters is one edit.
std::size_t distance(std::string_view a, std::string_view b)
{
	auto same = [](char x, char y) {
		return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
	};
	std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
	for(std::size_t i = 0; i <= a.size(); ++i)
		d[i][0] = i;
	for(std::size_t j = 0; j <= b.size(); ++j)
		d[0][j] = j;
	for(std::size_t i = 1; i <= a.size(); ++i)
		for(std::size_t j = 1; j <= b.size(); ++j) {
			d[i][j] = std::min(
			    {d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (same(a[i - 1], b[j - 1]) ? 0 : 1)});
			if(i > 1 && j > 1 && same(a[i - 1], b[j - 2]) && same(a[i - 2], b[j - 1]))
				d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
		}
	return d[a.size()][b.size()];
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
