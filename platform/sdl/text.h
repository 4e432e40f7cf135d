#pragma once
// TextCache: lines of text rasterised with DejaVu Sans once per text, size and colour, kept while used;
// also the font's real metrics for fitting text into boxes.

#include "engine/ui/text_fit.h"

#include <cstdint>
#include <filesystem>
#include <list>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace platform {

// One rasterised line.
struct TextImage {
	SDL_Texture *texture = nullptr; // the line, straight alpha
	int w = 0, h = 0;               // its size with the outline, pixels
	int pad = 0;                    // the outline's width on each side, pixels
};

class TextCache final : public engine::TextMeasure {
public:
	// Most lines kept; the least recently drawn goes first.
	static constexpr std::size_t kCapacity = 256;

	// Without a renderer it only measures.
	explicit TextCache(SDL_Renderer *renderer);
	~TextCache() override;
	TextCache(const TextCache &) = delete;
	TextCache &operator=(const TextCache &) = delete;

	// The line at a pixel size in an RGBA colour, with an outline of outlinePx pixels in outlineRgba when
	// outlinePx > 0; nullptr for empty text or without a font or renderer.
	const TextImage *get(const std::string &text, int pixelSize, std::uint32_t rgba, int outlinePx = 0,
	                     std::uint32_t outlineRgba = 0);
	// The font's metrics (an estimate without the font).
	float width(const std::string &text, int pixelSize) const override;
	float lineHeight(int pixelSize) const override;
	// The characters of a UTF-8 text that the font has no glyph for (they would draw as boxes), in order.
	std::u32string missingGlyphs(const std::string &text);
	// Whether a font was found.
	bool ok() const { return !fontPath_.empty(); }
	std::size_t size() const { return lines_.size(); }
	// Lines rasterised so far (cache misses).
	std::uint64_t rasterised() const { return rasterised_; }

	// The DejaVu Sans file: the build's fontconfig answer, else the usual Debian places; empty if none.
	static std::filesystem::path findFont();

private:
	struct Line {
		std::string key; // text, size and colour
		TextImage image; // what is drawn
	};
	// The font at a size, with an outline of that many pixels (0: none); nullptr if it cannot open.
	TTF_Font *font(int pixelSize, int outlinePx = 0) const;

	SDL_Renderer *renderer_;                                           // where textures are made
	std::filesystem::path fontPath_;                                   // DejaVu Sans, or empty
	mutable std::map<std::pair<int, int>, TTF_Font *> fonts_;          // opened sizes and outlines
	mutable std::unordered_map<std::string, float> widths_;            // measured lines by text and size
	std::list<Line> lines_;                                            // most recently used first
	std::unordered_map<std::string, std::list<Line>::iterator> index_; // lines by key
	std::uint64_t rasterised_ = 0;                                     // cache misses so far
	bool ttfInit_ = false;                                             // this cache started SDL_ttf
};

} // namespace platform
