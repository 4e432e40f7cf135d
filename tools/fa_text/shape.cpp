#include "shape.h"

#include <fribidi.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace {

// Decodes strict UTF-8 (no overlongs, no surrogates); FriBidi's own decoder accepts garbage silently.
std::vector<FriBidiChar> decodeUtf8(std::string_view text)
{
	std::vector<FriBidiChar> out;
	out.reserve(text.size());
	std::size_t i = 0;
	while(i < text.size()) {
		const auto lead = static_cast<unsigned char>(text[i]);
		int extra = 0;
		FriBidiChar cp = 0;
		FriBidiChar minimum = 0;
		if(lead < 0x80) {
			cp = lead;
		} else if((lead & 0xE0) == 0xC0) {
			extra = 1;
			cp = lead & 0x1F;
			minimum = 0x80;
		} else if((lead & 0xF0) == 0xE0) {
			extra = 2;
			cp = lead & 0x0F;
			minimum = 0x800;
		} else if((lead & 0xF8) == 0xF0) {
			extra = 3;
			cp = lead & 0x07;
			minimum = 0x10000;
		} else {
			throw std::invalid_argument("malformed UTF-8 at byte " + std::to_string(i));
		}
		for(int k = 1; k <= extra; ++k) {
			if(i + k >= text.size()) {
				throw std::invalid_argument("truncated UTF-8 sequence at byte " + std::to_string(i));
			}
			const auto cont = static_cast<unsigned char>(text[i + k]);
			if((cont & 0xC0) != 0x80) {
				throw std::invalid_argument("malformed UTF-8 at byte " + std::to_string(i));
			}
			cp = (cp << 6) | (cont & 0x3F);
		}
		if(cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
			throw std::invalid_argument("invalid UTF-8 code point at byte " + std::to_string(i));
		}
		out.push_back(cp);
		i += static_cast<std::size_t>(extra) + 1;
	}
	return out;
}

void appendUtf8(std::string &out, FriBidiChar cp)
{
	if(cp < 0x80) {
		out += static_cast<char>(cp);
	} else if(cp < 0x800) {
		out += static_cast<char>(0xC0 | (cp >> 6));
		out += static_cast<char>(0x80 | (cp & 0x3F));
	} else if(cp < 0x10000) {
		out += static_cast<char>(0xE0 | (cp >> 12));
		out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
		out += static_cast<char>(0x80 | (cp & 0x3F));
	} else {
		out += static_cast<char>(0xF0 | (cp >> 18));
		out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
		out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
		out += static_cast<char>(0x80 | (cp & 0x3F));
	}
}

// Characters that only steer shaping or direction; the renderer has no glyph for them.
bool isInvisibleControl(FriBidiChar cp)
{
	switch(cp) {
	case FRIBIDI_CHAR_FILL: // U+FEFF, left where a lam-alef ligature swallowed the alef
	case FRIBIDI_CHAR_ZWNJ:
	case FRIBIDI_CHAR_ZWJ:
	case FRIBIDI_CHAR_LRM:
	case FRIBIDI_CHAR_RLM:
	case 0x061C: // Arabic letter mark
		return true;
	default:
		return (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069); // embeddings, isolates
	}
}

// Resolves levels with a right-to-left base, joins and shapes Arabic letters (with ligatures), then puts
// the line in display order; `line` is replaced in place.
void reorderRtl(std::vector<FriBidiChar> &line, const std::vector<FriBidiCharType> &types)
{
	const auto len = static_cast<FriBidiStrIndex>(line.size());
	const FriBidiFlags flags = FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC;
	std::vector<FriBidiCharType> lineTypes = types;
	std::vector<FriBidiBracketType> brackets(line.size());
	std::vector<FriBidiLevel> levels(line.size());
	std::vector<FriBidiArabicProp> joining(line.size());

	fribidi_get_bracket_types(line.data(), len, lineTypes.data(), brackets.data());
	FriBidiParType baseDir = FRIBIDI_PAR_RTL;
	if(fribidi_get_par_embedding_levels_ex(lineTypes.data(), brackets.data(), len, &baseDir, levels.data()) ==
	   0) {
		throw std::runtime_error("FriBidi could not resolve embedding levels");
	}
	fribidi_get_joining_types(line.data(), len, joining.data());
	fribidi_join_arabic(lineTypes.data(), len, levels.data(), joining.data());
	fribidi_shape(flags, levels.data(), len, joining.data(), line.data());
	if(fribidi_reorder_line(flags, lineTypes.data(), len, 0, baseDir, levels.data(), line.data(), nullptr) ==
	   0) {
		throw std::runtime_error("FriBidi could not reorder the line");
	}
}

// Appends one line (no '\n') in stored form to `out`.
void shapeLine(std::vector<FriBidiChar> &line, std::string &out)
{
	std::vector<FriBidiCharType> types(line.size());
	fribidi_get_bidi_types(line.data(), static_cast<FriBidiStrIndex>(line.size()), types.data());
	// Persian lines read right to left; a line with no right-to-left letter (a name, "English") keeps its order.
	bool hasRtl = false;
	for(const FriBidiCharType type : types) {
		hasRtl = hasRtl || FRIBIDI_IS_RTL(type);
	}
	if(hasRtl) {
		reorderRtl(line, types);
	}
	for(const FriBidiChar cp : line) {
		if(!isInvisibleControl(cp)) {
			appendUtf8(out, cp);
		}
	}
}

} // namespace

std::string shapePersian(std::string_view utf8Logical)
{
	const std::vector<FriBidiChar> logical = decodeUtf8(utf8Logical);
	std::string out;
	out.reserve(utf8Logical.size());
	std::vector<FriBidiChar> line;
	for(const FriBidiChar cp : logical) {
		if(cp == '\n') {
			shapeLine(line, out);
			line.clear();
			out += '\n';
		} else {
			line.push_back(cp);
		}
	}
	shapeLine(line, out);
	return out;
}
