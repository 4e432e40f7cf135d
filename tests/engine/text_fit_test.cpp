// Fitting text to a box: one line when it fits, else lines where the box is tall enough, else smaller,
// down to the smallest size; Persian lines are taken from the right end of the stored form.

#include "engine/ui/text_fit.h"

#include <gtest/gtest.h>

namespace {

// Every character (code point) is as wide as the pixel size; a line is 1.2 sizes high.
class Monospace : public engine::TextMeasure {
public:
	float width(const std::string &text, int px) const override
	{
		int n = 0;
		for(unsigned char c : text)
			n += (c & 0xc0) != 0x80;
		return static_cast<float>(n * px);
	}
	float lineHeight(int px) const override { return 1.2f * static_cast<float>(px); }
};

using Lines = std::vector<std::string>;

struct FitCase {
	const char *what;
	std::string text;
	engine::Vec2 box;
	bool wrap;
	Lines lines;
	int size;
	bool fits;
};

TEST(TextFit, KeepsWrapsOrShrinksToTheBox)
{
	const Monospace m;
	// Sizes from 10 down to 4 pixels.
	const FitCase cases[] = {
	    {"fits as it is", "ab cd", {50, 12}, true, {"ab cd"}, 10, true},
	    {"wraps where two lines fit", "ab cd ef", {50, 24}, true, {"ab cd", "ef"}, 10, true},
	    {"shrinks to one line when the box is one line high",
	     "ab cd ef",
	     {50, 12},
	     true,
	     {"ab cd ef"},
	     6,
	     true},
	    {"shrinks without wrapping when told", "ab cd ef", {50, 24}, false, {"ab cd ef"}, 6, true},
	    {"a long word shrinks rather than breaks", "abcdefgh", {50, 30}, true, {"abcdefgh"}, 6, true},
	    {"overflows at the smallest size",
	     "abcdefghijklmnop",
	     {50, 30},
	     true,
	     {"abcdefghijklmnop"},
	     4,
	     false},
	    {"too low for any size", "ab", {50, 3}, true, {"ab"}, 4, false},
	};
	for(const FitCase &c : cases) {
		const engine::TextFit fit = engine::ui::fitText(c.text, c.box, 10, 4, c.wrap, m);
		EXPECT_EQ(fit.lines, c.lines) << c.what;
		EXPECT_EQ(fit.pixelSize, c.size) << c.what;
		EXPECT_EQ(fit.fits, c.fits) << c.what;
		EXPECT_LE(fit.height, c.fits ? c.box.y + 0.5f : 1e9f) << c.what;
	}
}

TEST(TextFit, PersianLinesComeFromTheRightEndOfTheStoredForm)
{
	// Stored in display order: the first word read is the rightmost one.
	const std::string third = "\uFE8D\uFE8D", second = "\uFE91\uFE91", first = "\uFEE1\uFEE1";
	ASSERT_TRUE(engine::ui::rightToLeft(third));
	EXPECT_FALSE(engine::ui::rightToLeft("Sleep 18:00"));
	const engine::TextFit fit =
	    engine::ui::fitText(third + " " + second + " " + first, {50, 24}, 10, 4, true, Monospace());
	EXPECT_EQ(fit.lines, (Lines{second + " " + first, third}));
	EXPECT_TRUE(fit.fits);
}

TEST(TextFit, ContrastAndOutlines)
{
	const engine::Color white{1, 1, 1, 1}, black{0, 0, 0, 1}, yellow{1, 0.92f, 0.3f, 1};
	EXPECT_NEAR(engine::ui::contrastRatio(white, black), 21, 0.01);
	EXPECT_NEAR(engine::ui::contrastRatio(black, white), 21, 0.01);
	EXPECT_NEAR(engine::ui::contrastRatio(yellow, yellow), 1, 0.001);
	// A light text gets a dark outline and a dark text a light one, each readable against it.
	for(const engine::Color text : {white, black, yellow, engine::Color{0, 1, 0, 1}}) {
		const engine::Color outline = engine::ui::outlineFor(text);
		EXPECT_GE(engine::ui::contrastRatio(text, outline), 4.5f);
	}
	EXPECT_LT(engine::ui::outlineFor(white).r, 0.5f);
	EXPECT_GT(engine::ui::outlineFor(black).r, 0.5f);
}

} // namespace
