#pragma once
// Fitting a label's text into its box: the text keeps its size on one line when it fits, else wraps onto
// lines where the box is tall enough, else shrinks step by step down to the label's smallest size. The
// drawer and the layout check share it, so what is checked is what is drawn. Also the contrast of text
// against what lies behind it.

#include "engine/core/math.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Label;

// Widths of text in the font that draws it; the platform gives the real metrics.
class TextMeasure {
public:
	virtual ~TextMeasure() = default;
	// Width of one line of stored text at a pixel size, pixels.
	virtual float width(const std::string &text, int pixelSize) const = 0;
	// Height of one line (the distance from one line to the next), pixels.
	virtual float lineHeight(int pixelSize) const = 0;
};

// How a text is laid out in its box.
struct TextFit {
	std::vector<std::string> lines; // top to bottom, each in stored (drawing) order
	int pixelSize = 0;              // the size it is drawn at
	float width = 0;                // the widest line, pixels
	float height = 0;               // all lines, pixels
	bool fits = true;               // false: it overflows even at the smallest size
};

namespace ui {

// Whether a stored text is right-to-left (Persian, stored in display order): its wrapped lines are taken
// from the right end of the stored form.
bool rightToLeft(std::string_view text);

// Fits a text into a box of box.x by box.y pixels, starting at pixelSize and shrinking to minPixelSize.
TextFit fitText(const std::string &text, Vec2 box, int pixelSize, int minPixelSize, bool wrap,
                const TextMeasure &measure);

// Fits a label into its rectangle (canvas units) on a screen of screenSize pixels at the current UI scale;
// units: canvas units per font-size unit (ui::unitsOf, below 1 inside a scaled-down panel).
TextFit fitLabel(const Label &label, const Rect &box, Vec2 screenSize, const TextMeasure &measure,
                 float units = 1);

// The contrast ratio of two colours by their relative luminance (1 to 21; 4.5 is readable text).
float contrastRatio(Color a, Color b);
// Of the palette's ink and cream the one that stands out more against a text colour (for outlines); black
// or white when neither reaches 4.5 : 1.
Color outlineFor(Color text);

} // namespace ui

} // namespace engine
