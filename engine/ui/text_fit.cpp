/*
 * Chooses the lines and pixel size at which a text fits a box, and picks outline colours by
 * contrast. fitLabel converts canvas units to pixels and hands over to fitText, which tries the
 * full size through layoutAt, then halves the range of smaller sizes, and at last accepts the
 * smallest size marked as overflowing. Nothing is kept between calls, though fitLabel depends on
 * the current UI scale through pixelsPerUnit.
 */
#include "engine/ui/text_fit.h"

#include "engine/ui/ui.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

constexpr float kSlack = 0.5f; // pixels a line may exceed its box by rounding

// Decodes one UTF-8 code point and moves i past it. The bytes D8 B3 give 0x18 << 6 | 0x33 = 0x633.
// A stray continuation byte counts as one character, so i moves on at each call; a sequence cut
// off at the end can leave i beyond the size, so callers must loop on i < size. s[i] must exist.
char32_t nextCodePoint(std::string_view s, std::size_t &i)
{
	const auto b = static_cast<unsigned char>(s[i]);
	const int length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
	char32_t c = length == 1 ? b : length == 2 ? b & 0x1f : length == 3 ? b & 0x0f : b & 0x07;
	for(int k = 1; k < length && i + k < s.size(); ++k)
		c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
	i += length;
	return c;
}

std::vector<std::string> words(const std::string &text)
{
	std::vector<std::string> out;
	std::size_t start = 0;
	while(start <= text.size()) {
		const std::size_t end = std::min(text.find(' ', start), text.size());
		// A run of spaces, or one at either end, makes no empty word; joining the words again
		// therefore leaves single spaces.
		if(end > start)
			out.push_back(text.substr(start, end - start));
		start = end + 1;
	}
	return out;
}

// Greedy lines no wider than `width`; false when one word alone is wider. Right-to-left text fills its
// first line from the right end of the stored form.
bool wrapLines(const std::vector<std::string> &ws, bool rtl, float width, int px, const TextMeasure &m,
               std::vector<std::string> &lines)
{
	lines.clear();
	if(ws.empty())
		return true;
	const std::size_t n = ws.size();
	// Word 0 is the first one read: for right-to-left text that is the last stored word. Stored "C
	// B A" with room for two words becomes "B A", then "C".
	auto word = [&](std::size_t k) -> const std::string & { return rtl ? ws[n - 1 - k] : ws[k]; };
	std::string line = word(0);
	if(m.width(line, px) > width + kSlack)
		return false;
	for(std::size_t k = 1; k < n; ++k) {
		const std::string &w = word(k);
		std::string joined = rtl ? w + " " + line : line + " " + w;
		if(m.width(joined, px) <= width + kSlack) {
			line = std::move(joined);
			continue;
		}
		// The word starts a new line, so it has to fit alone. On this failure `lines` may hold a
		// partial result, which layoutAt replaces.
		if(m.width(w, px) > width + kSlack)
			return false;
		lines.push_back(std::move(line));
		line = w;
	}
	lines.push_back(std::move(line));
	return true;
}

// The layout at one size, or false when it does not fit.
bool layoutAt(const std::string &text, const std::vector<std::string> &ws, bool rtl, Vec2 box, int px,
              bool wrap, const TextMeasure &m, TextFit &out)
{
	const float lineH = m.lineHeight(px);
	out.pixelSize = px;
	const float w = m.width(text, px);
	// One line is final when it fits, and also when wrapping is off or there is nothing to break;
	// in those cases too wide means failure at this size.
	if(w <= box.x + kSlack || !wrap || ws.size() < 2) {
		out.lines = {text};
		out.width = w;
		out.height = lineH;
		return w <= box.x + kSlack && lineH <= box.y + kSlack;
	}
	// Wrapping yields at least two lines here, so a box too low for two is refused before any word
	// is measured. A failure still leaves the whole text as one line, so the result can be drawn.
	if(2 * lineH > box.y + kSlack || !wrapLines(ws, rtl, box.x, px, m, out.lines)) {
		out.lines = {text};
		out.width = w;
		out.height = lineH;
		return false;
	}
	out.width = 0;
	for(const std::string &l : out.lines)
		out.width = std::max(out.width, m.width(l, px));
	out.height = lineH * static_cast<float>(out.lines.size());
	return out.height <= box.y + kSlack;
}

// Relative luminance of an sRGB colour: each channel is made linear before weighting, and alpha
// plays no part.
float luminance(Color c)
{
	auto channel = [](float v) {
		v = std::clamp(v, 0.0f, 1.0f);
		return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
	};
	return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
}

} // namespace

bool rightToLeft(std::string_view text)
{
	for(std::size_t i = 0; i < text.size();) {
		const char32_t c = nextCodePoint(text, i);
		if((c >= 0x0590 && c <= 0x08ff) || (c >= 0xfb1d && c <= 0xfdff) || (c >= 0xfe70 && c <= 0xfeff))
			return true;
	}
	return false;
}

TextFit fitText(const std::string &text, Vec2 box, int pixelSize, int minPixelSize, bool wrap,
                const TextMeasure &measure)
{
	TextFit fit;
	pixelSize = std::max(pixelSize, 1);
	// Keeps 1 <= minimum <= starting size, which the search below relies on.
	minPixelSize = std::clamp(minPixelSize, 1, pixelSize);
	if(text.empty()) {
		fit.pixelSize = pixelSize;
		return fit;
	}
	const std::vector<std::string> ws = words(text);
	const bool rtl = rightToLeft(text);
	if(layoutAt(text, ws, rtl, box, pixelSize, wrap, measure, fit))
		return fit;
	// The largest size that fits, by halving the range (a smaller size never fits worse).
	TextFit best;
	// With a range of 16 to 27 and 20 the largest fitting size, mid goes 21 (no), 18, 19, 20
	// (yes), and 20 is kept. When the minimum equals the full size the range is empty and the loop
	// is skipped.
	int lo = minPixelSize, hi = pixelSize - 1;
	bool found = false;
	while(lo <= hi) {
		const int mid = (lo + hi) / 2;
		TextFit at;
		if(layoutAt(text, ws, rtl, box, mid, wrap, measure, at)) {
			best = std::move(at);
			found = true;
			lo = mid + 1;
		} else
			hi = mid - 1;
	}
	if(found)
		return best;
	// Laid out once more at the smallest size, so the caller gets lines to draw along with fits =
	// false.
	layoutAt(text, ws, rtl, box, minPixelSize, wrap, measure, fit);
	fit.fits = false;
	return fit;
}

TextFit fitLabel(const Label &label, const Rect &box, Vec2 screenSize, const TextMeasure &measure,
                 float units)
{
	// Font sizes are in the object's own units and need both factors, while the box is already in
	// canvas units and needs only the first. At 1.5 pixels per unit and units 0.8, size 28 becomes
	// 33.6, rounded to 34.
	const float k = pixelsPerUnit(screenSize) * units;
	const int px = static_cast<int>(std::lround(static_cast<float>(label.fontSize) * k));
	const int minPx =
	    static_cast<int>(std::lround(static_cast<float>(std::min(label.minFontSize, label.fontSize)) * k));
	const float toPixels = pixelsPerUnit(screenSize);
	return fitText(label.text, {box.w * toPixels, box.h * toPixels}, px, minPx, label.wrap, measure);
}

float contrastRatio(Color a, Color b)
{
	const float la = luminance(a), lb = luminance(b);
	// The 0.05 keeps the divisor above zero: white on black gives 1.05 / 0.05 = 21. The order of
	// the arguments does not matter.
	return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

Color outlineFor(Color text)
{
	const Color ink{0x3b / 255.0f, 0x26 / 255.0f, 0x18 / 255.0f, 1};
	const Color cream{1, 0xf3 / 255.0f, 0xd6 / 255.0f, 1};
	const Color best = contrastRatio(text, ink) >= contrastRatio(text, cream) ? ink : cream;
	if(contrastRatio(text, best) >= 4.5f)
		return best;
	// A middle tone (a pure red) stands out only against black or white.
	const Color black{0, 0, 0, 1}, white{1, 1, 1, 1};
	// Pure red has luminance 0.2126: about 3.6 against ink or cream, 4.0 against white and 5.25
	// against black, so it gets black.
	return contrastRatio(text, black) >= contrastRatio(text, white) ? black : white;
}

} // namespace engine::ui
