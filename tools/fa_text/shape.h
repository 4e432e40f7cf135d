#pragma once
// Turns Persian text into the form the game stores: presentation-form glyphs in display order.
#include <string>
#include <string_view>

// Shapes and reorders one logical-order UTF-8 text into the left-to-right glyph order the renderer draws
// without shaping. Each '\n'-separated line is reordered on its own with a right-to-left base; a line with
// no right-to-left letter keeps its order. Joiners and direction marks are dropped once they have done
// their work. Throws std::invalid_argument on malformed UTF-8, naming the byte offset.
std::string shapePersian(std::string_view utf8Logical);
