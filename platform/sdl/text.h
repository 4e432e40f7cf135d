#pragma once
// TextCache: lines of text rasterised with DejaVu Sans once per text, size and colour, kept while used.

#include <cstdint>
#include <filesystem>
#include <list>
#include <map>
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace platform {

// One rasterised line.
struct TextImage {
	SDL_Texture *texture = nullptr; // the line, straight alpha
	int w = 0, h = 0;               // its size, pixels
};

class TextCache {
public:
	// Most lines kept; the least recently drawn goes first.
	static constexpr std::size_t kCapacity = 256;

	explicit TextCache(SDL_Renderer *renderer);
	~TextCache();
	TextCache(const TextCache &) = delete;
	TextCache &operator=(const TextCache &) = delete;

	// The line at a pixel size in an RGBA colour; nullptr for empty text or without a font.
	const TextImage *get(const std::string &text, int pixelSize, std::uint32_t rgba);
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
	TTF_Font *font(int pixelSize);

	SDL_Renderer *renderer_;                                           // where textures are made
	std::filesystem::path fontPath_;                                   // DejaVu Sans, or empty
	std::map<int, TTF_Font *> fonts_;                                  // opened sizes
	std::list<Line> lines_;                                            // most recently used first
	std::unordered_map<std::string, std::list<Line>::iterator> index_; // lines by key
	std::uint64_t rasterised_ = 0;                                     // cache misses so far
	bool ttfInit_ = false;                                             // this cache started SDL_ttf
};

} // namespace platform
