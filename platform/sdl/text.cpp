/*
 * Turns strings into SDL textures and measures them, opening the font file once per pixel size and
 * outline width. The constructor starts SDL_ttf and picks the file; an empty path then stands for
 * "no font", which get() answers with nullptr and the measuring methods with estimates. On a miss
 * in index_, get() rasterises the line, uploads it and puts it at the front of lines_, dropping
 * the back one when full. The returned pointer leads into lines_, so it lasts until that line is
 * dropped.
 */
#include "platform/sdl/text.h"

#include "engine/core/log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

namespace platform {

namespace fs = std::filesystem;

fs::path TextCache::findFont()
{
	// With an error code, exists() reports a path it cannot examine as absent instead of throwing.
	std::error_code ec;
#ifdef SUNFIELD_FONT
	if(fs::exists(SUNFIELD_FONT, ec))
		return SUNFIELD_FONT;
#endif
	for(const char *p :
	    {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/TTF/DejaVuSans.ttf",
	     "/usr/share/fonts/dejavu/DejaVuSans.ttf", "/usr/local/share/fonts/DejaVuSans.ttf"})
		if(fs::exists(p, ec))
			return p;
	return {};
}

TextCache::TextCache(SDL_Renderer *renderer) : renderer_(renderer)
{
	// Counted by SDL_ttf: every cache starts it and the last one closes it.
	if(TTF_Init() != 0) {
		engine::log::error(std::string("SDL_ttf cannot start: ") + TTF_GetError() + "; no text is drawn");
		return;
	}
	ttfInit_ = true;
	fontPath_ = findFont();
	if(fontPath_.empty())
		engine::log::error("DejaVuSans.ttf was not found (install fonts-dejavu-core); no text is drawn");
}

// Textures go first and need a live renderer, since SDL_DestroyRenderer frees its textures itself.
// Fonts must be closed before TTF_Quit, and a failed TTF_Init is not matched by a quit.
TextCache::~TextCache()
{
	for(Line &l : lines_)
		SDL_DestroyTexture(l.image.texture);
	for(auto &[key, f] : fonts_)
		if(f)
			TTF_CloseFont(f);
	if(ttfInit_)
		TTF_Quit();
}

TTF_Font *TextCache::font(int pixelSize, int outlinePx) const
{
	if(fontPath_.empty())
		return nullptr;
	const std::pair<int, int> key{pixelSize, outlinePx};
	auto it = fonts_.find(key);
	if(it != fonts_.end())
		return it->second;
	TTF_Font *f = TTF_OpenFont(fontPath_.string().c_str(), pixelSize);
	if(!f)
		engine::log::error(fontPath_.string() + ": cannot open at " + std::to_string(pixelSize) +
		                   " px: " + TTF_GetError());
	else {
		TTF_SetFontDirection(f, TTF_DIRECTION_LTR); // stored text is already in display order
		TTF_SetFontOutline(f, outlinePx);
	}
	// A failed open is stored as nullptr too, so it is tried and logged once per size and outline
	// rather than on every call.
	fonts_[key] = f;
	return f;
}

float TextCache::width(const std::string &text, int pixelSize) const
{
	if(text.empty())
		return 0;
	std::string key = text;
	// The separator keeps text and size apart: without it "a1" at 6 px and "a" at 16 px would
	// share the key "a16".
	key += '\x1f';
	key += std::to_string(pixelSize);
	if(auto it = widths_.find(key); it != widths_.end())
		return it->second;
	// Counts bytes, not characters: 5 bytes at 16 px give 0.6 * 80 = 48, and multi-byte letters
	// come out wider still.
	float w = 0.6f * static_cast<float>(pixelSize * static_cast<int>(text.size())); // no font: a wide guess
	int iw = 0, ih = 0;
	if(TTF_Font *f = font(pixelSize); f && TTF_SizeUTF8(f, text.c_str(), &iw, &ih) == 0)
		w = static_cast<float>(iw);
	if(widths_.size() > 16384)
		widths_.clear();
	widths_.emplace(std::move(key), w);
	return w;
}

float TextCache::lineHeight(int pixelSize) const
{
	if(TTF_Font *f = font(pixelSize))
		return static_cast<float>(TTF_FontHeight(f));
	return 1.2f * static_cast<float>(pixelSize);
}

std::u32string TextCache::missingGlyphs(const std::string &text)
{
	std::u32string missing;
	// The size does not matter here, only which glyphs the font holds. Without a font every
	// character from 0x20 up counts as missing.
	TTF_Font *f = fontPath_.empty() ? nullptr : font(16);
	for(std::size_t i = 0; i < text.size();) {
		// One UTF-8 sequence; a broken one counts as the replacement character.
		const auto b = static_cast<unsigned char>(text[i]);
		const int length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
		// Keeps the payload bits of the lead byte; each following byte adds six. For C3 A9 that is
		// 0x03, then 0x03 << 6 | 0x29 = 0xE9.
		char32_t c = length == 1 ? b : length == 2 ? b & 0x1f : length == 3 ? b & 0x0f : b & 0x07;
		bool ok = length > 0 && i + length <= text.size();
		for(int k = 1; ok && k < length; ++k) {
			const auto next = static_cast<unsigned char>(text[i + k]);
			ok = (next & 0xc0) == 0x80;
			c = (c << 6) | (next & 0x3f);
		}
		// After a broken sequence only one byte is skipped, so a valid character right behind it
		// is still read.
		i += ok ? length : 1;
		if(!ok)
			c = 0xfffd;
		if(c >= 0x20 && (!f || !TTF_GlyphIsProvided32(f, c)))
			missing.push_back(c);
	}
	return missing;
}

const TextImage *TextCache::get(const std::string &text, int pixelSize, std::uint32_t rgba, int outlinePx,
                                std::uint32_t outlineRgba)
{
	if(text.empty() || pixelSize <= 0 || fontPath_.empty() || !renderer_)
		return nullptr;
	outlinePx = std::max(outlinePx, 0);
	std::string key = text;
	key += '\x1f';
	key += std::to_string(pixelSize);
	key += '\x1f';
	key += std::to_string(rgba);
	// Without an outline its colour is left out, so calls that differ only in outlineRgba share
	// one line.
	if(outlinePx > 0) {
		key += '\x1f';
		key += std::to_string(outlinePx);
		key += '\x1f';
		key += std::to_string(outlineRgba);
	}
	if(auto it = index_.find(key); it != index_.end()) {
		// Moving the node keeps its iterator valid, so index_ needs no update.
		lines_.splice(lines_.begin(), lines_, it->second);
		return &lines_.front().image;
	}
	TTF_Font *f = font(pixelSize);
	if(!f)
		return nullptr;
	const SDL_Color color{static_cast<Uint8>(rgba >> 24), static_cast<Uint8>(rgba >> 16),
	                      static_cast<Uint8>(rgba >> 8), 255};
	SDL_Surface *surface = TTF_RenderUTF8_Blended(f, text.c_str(), color);
	if(!surface)
		return nullptr;
	// If the outlined font or its picture cannot be had, the plain letters are used and pad
	// becomes 0.
	if(TTF_Font *o = outlinePx > 0 ? font(pixelSize, outlinePx) : nullptr) {
		// The outline drawn first, the letters over it, in one picture.
		const SDL_Color oc{static_cast<Uint8>(outlineRgba >> 24), static_cast<Uint8>(outlineRgba >> 16),
		                   static_cast<Uint8>(outlineRgba >> 8), 255};
		if(SDL_Surface *back = TTF_RenderUTF8_Blended(o, text.c_str(), oc)) {
			// The outlined picture is larger by the outline on every side, so the letters start
			// that far in: at (2, 2) for 2 px.
			SDL_Rect at{outlinePx, outlinePx, surface->w, surface->h};
			SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
			SDL_BlitSurface(surface, nullptr, back, &at);
			SDL_FreeSurface(surface);
			surface = back;
		} else
			outlinePx = 0;
	} else
		outlinePx = 0;
	TextImage image;
	image.pad = outlinePx;
	image.texture = SDL_CreateTextureFromSurface(renderer_, surface);
	image.w = surface->w;
	image.h = surface->h;
	SDL_FreeSurface(surface);
	// Nothing is stored on failure, so the next call tries again.
	if(!image.texture)
		return nullptr;
	SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_BLEND);
	// The letters were rendered opaque; the low byte of rgba fades the whole picture, outline
	// included. 0xFF8000C0 gives 255, 128, 0 at alpha 192.
	SDL_SetTextureAlphaMod(image.texture, static_cast<Uint8>(rgba));
	++rasterised_;
	if(lines_.size() >= kCapacity) {
		SDL_DestroyTexture(lines_.back().image.texture);
		// The index entry goes before the node, which owns the key being read.
		index_.erase(lines_.back().key);
		lines_.pop_back();
	}
	lines_.push_front({key, image});
	index_[key] = lines_.begin();
	return &lines_.front().image;
}

} // namespace platform
