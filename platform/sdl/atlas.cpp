/*
 * Turns the atlas index and its image sheets into textures, decoding in the background where
 * threads exist. AtlasDecoding can start sheets before there is an Atlas and holds their futures
 * until the Atlas constructor takes them. A sheet becomes a texture in load, reached through
 * takeDecoded once its pixels are ready or through find when one of its sprites is first asked
 * for. A sheet that fails there takes its sprites out of sprites_ and pageOf_ together, so the two
 * maps keep the same names.
 */
#include "platform/sdl/atlas.h"

#include "engine/core/log.h"
#include "engine/data/assets.h"
#include "engine/data/content.h"

#include <SDL.h>
#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

namespace {

// The mean colour of the middle half of a sprite (straight alpha, sampled every few pixels).
engine::Color middleColour(SDL_Surface *sheet, const AtlasSprite &a)
{
	double r = 0, g = 0, b = 0, alpha = 0;
	int n = 0;
	// A sprite of 240 by 96 is sampled every 96 / 24 = 4 pixels. Under 24 pixels the division
	// gives 0, and without the lower limit of 1 the loops would never advance.
	const int step = std::max(1, std::min(a.w, a.h) / 24);
	if(SDL_LockSurface(sheet) != 0)
		return {};
	// A quarter is left off at each edge: a height of 100 samples rows from 25 up to, but not
	// including, 75.
	for(int y = a.y + a.h / 4; y < a.y + a.h - a.h / 4; y += step)
		for(int x = a.x + a.w / 4; x < a.x + a.w - a.w / 4; x += step) {
			// Four bytes a pixel holds because decode hands out RGBA32; rows are stepped by pitch,
			// which may include padding.
			const auto *p = static_cast<const Uint8 *>(sheet->pixels) + y * sheet->pitch + x * 4;
			Uint8 pr, pg, pb, pa;
			SDL_GetRGBA(*reinterpret_cast<const Uint32 *>(p), sheet->format, &pr, &pg, &pb, &pa);
			// Weighted by alpha, so clear pixels add no colour: one opaque red and one fully clear
			// green sample give pure red at half alpha.
			r += pr * pa;
			g += pg * pa;
			b += pb * pa;
			alpha += pa;
			++n;
		}
	SDL_UnlockSurface(sheet);
	if(n == 0 || alpha <= 0)
		return {0, 0, 0, 0};
	return {static_cast<float>(r / alpha / 255), static_cast<float>(g / alpha / 255),
	        static_cast<float>(b / alpha / 255), static_cast<float>(alpha / n / 255)};
}

// A PNG's size from its header, without decoding it; false when the file is not a readable PNG.
bool pngSize(const fs::path &file, int &w, int &h)
{
	// These 24 bytes hold the signature, the first chunk's length and type, then the width at 16
	// and the height at 20. The outputs are written only after every test has passed.
	std::ifstream in(file, std::ios::binary);
	unsigned char head[24] = {};
	if(!in.read(reinterpret_cast<char *>(head), sizeof head))
		return false;
	static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
	if(!std::equal(std::begin(kSignature), std::end(kSignature), head) ||
	   std::string_view(reinterpret_cast<const char *>(head + 12), 4) != "IHDR")
		return false;
	// PNG numbers put the high byte first: the bytes 0, 0, 4, 0 make 1024.
	auto word = [&](int at) {
		return static_cast<long>(head[at]) << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3];
	};
	const long width = word(16), height = word(20);
	if(width <= 0 || height <= 0 || width > 1 << 16 || height > 1 << 16)
		return false;
	w = static_cast<int>(width);
	h = static_cast<int>(height);
	return true;
}

// A sheet's pixels as RGBA32, or nullptr.
SDL_Surface *decode(const fs::path &file)
{
	// The caller owns the surface that comes back, whether or not it had to be converted.
	SDL_Surface *loaded = IMG_Load(file.string().c_str());
	if(!loaded || loaded->format->format == SDL_PIXELFORMAT_RGBA32)
		return loaded;
	SDL_Surface *sheet = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
	// Freed even when the conversion failed; the caller then gets nullptr.
	SDL_FreeSurface(loaded);
	return sheet;
}

// The browser build has no threads: there a sheet is decoded when it is first drawn.
#ifdef __EMSCRIPTEN__
constexpr std::launch kDecodeLaunch = std::launch::deferred;
#else
constexpr std::launch kDecodeLaunch = std::launch::async;
#endif

// Lets go of a sheet's decoding that was never used; one not started yet is not started now.
void freeDecoded(std::future<SDL_Surface *> &pixels)
{
	// A decode already running is waited for, because its surface can be freed only once it
	// exists. A failed one yields nullptr, which SDL_FreeSurface ignores.
	if(pixels.valid() && pixels.wait_for(std::chrono::seconds(0)) != std::future_status::deferred)
		SDL_FreeSurface(pixels.get());
}

} // namespace

// With no names every PNG in the atlas folder is started; with names, only the sheets those
// sprites lie on.
AtlasDecoding::AtlasDecoding(const fs::path &content, const std::vector<std::string> &first)
{
	const fs::path folder = content / "atlas";
	if(first.empty()) {
		// Taking an error code keeps a missing folder from throwing; the loop then has nothing to
		// visit.
		std::error_code error;
		for(const auto &entry : fs::directory_iterator(folder, error))
			if(entry.path().extension() == ".png")
				pending_.emplace(entry.path().filename().string(), start(entry.path()));
		return;
	}
	// Only the index is read here; the Atlas reports what is wrong with it.
	std::ifstream in(folder / "atlas.json");
	// With exceptions off, a missing or malformed index parses to a discarded value, which is no
	// object, so the next test returns.
	const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
	if(!doc.is_object() || !doc.contains("sprites") || !doc["sprites"].is_object())
		return;
	const nlohmann::json &sprites = doc["sprites"];
	for(const std::string &name : first) {
		const auto it = sprites.find(name);
		if(it == sprites.end() || !it->is_object() || !it->contains("image") || !(*it)["image"].is_string())
			continue;
		const std::string image = (*it)["image"].get<std::string>();
		// Many sprites share a sheet; the lookup in pending_ keeps it from being decoded twice.
		if(!pending_.count(image) && fs::is_regular_file(folder / image))
			pending_.emplace(image, start(folder / image));
	}
}

AtlasDecoding::~AtlasDecoding()
{
	for(auto &[image, pixels] : pending_)
		freeDecoded(pixels);
}

// Passes the future on, and with it the duty to free the surface. An invalid future means the
// sheet was never started or was already taken.
std::future<SDL_Surface *> AtlasDecoding::take(const std::string &image)
{
	auto it = pending_.find(image);
	if(it == pending_.end())
		return {};
	std::future<SDL_Surface *> pixels = std::move(it->second);
	// Erased so that the destructor does not meet the same entry again.
	pending_.erase(it);
	return pixels;
}

// The task gets its own copy of the path, so the caller's may go away before the decoding runs.
std::future<SDL_Surface *> AtlasDecoding::start(const fs::path &file)
{
	// Decoding is most of start-up; the sheets are decoded side by side while the rest of the game loads.
	IMG_Init(IMG_INIT_PNG);
	try {
		return std::async(kDecodeLaunch, decode, file);
	} catch(const std::system_error &) {
		// No thread to spare: the sheet is decoded when it is first drawn.
		return std::async(std::launch::deferred, decode, file);
	}
}

// A missing or broken index leaves the atlas empty with error_ set, and find then stays quiet
// about single sprites.
Atlas::Atlas(SDL_Renderer *renderer, const fs::path &content, AtlasDecoding *early)
    : renderer_(renderer), folder_(content / "atlas")
{
	const fs::path index = content / "atlas" / "atlas.json";
	std::ifstream in(index);
	if(!in) {
		error_ = index.string() + ": no sprite atlas; every sprite draws as a placeholder box";
		engine::log::warn(error_);
		return;
	}
	nlohmann::json doc;
	try {
		doc = nlohmann::json::parse(in);
	} catch(const nlohmann::json::exception &e) {
		error_ = index.string() + ": not valid JSON: " + e.what();
		engine::log::error(error_);
		return;
	}
	if(!doc.is_object() || !doc.contains("sprites") || !doc["sprites"].is_object()) {
		error_ = index.string() + ": needs a \"sprites\" object";
		engine::log::error(error_);
		return;
	}
	if(doc.contains("pixelsPerUnit") && doc["pixelsPerUnit"].is_number() &&
	   doc["pixelsPerUnit"].get<float>() > 0)
		pixelsPerUnit_ = doc["pixelsPerUnit"].get<float>();
	struct Page {
		std::size_t at = 0; // index in pages_, or npos when the sheet cannot be read
		int w = 0, h = 0;   // its size, pixels
	};
	// Keeps the outcome for each sheet, failures included, so a sheet shared by many sprites is
	// opened and reported once.
	std::map<std::string, Page> byImage;
	for(auto it = doc["sprites"].begin(); it != doc["sprites"].end(); ++it) {
		const auto &s = it.value();
		const std::string where = index.string() + ": sprite \"" + it.key() + "\"";
		if(!s.is_object() || !s.contains("image") || !s["image"].is_string()) {
			engine::log::error(where + " needs an \"image\" name");
			continue;
		}
		const std::string image = s["image"].get<std::string>();
		auto found = byImage.find(image);
		if(found == byImage.end()) {
			// Only the header is read now; a sheet that is not a plain PNG is decoded at once to learn its size.
			Page page;
			bool ok = pngSize(folder_ / image, page.w, page.h);
			if(!ok)
				if(SDL_Surface *sheet = decode(folder_ / image)) {
					// Only the size is kept from this decode; load gets the pixels from a later
					// one.
					page.w = sheet->w;
					page.h = sheet->h;
					SDL_FreeSurface(sheet);
					ok = true;
				}
			if(ok) {
				// An index and not a pointer, since pages_ may move its entries as it grows.
				page.at = pages_.size();
				pages_.push_back({image, false, {}, {}});
			} else {
				page.at = std::string::npos;
				engine::log::error(where + ": cannot load " + (folder_ / image).string() + ": " +
				                   IMG_GetError());
			}
			found = byImage.emplace(image, page).first;
		}
		const Page &page = found->second;
		if(page.at == std::string::npos)
			continue;
		AtlasSprite a;
		a.sheetW = page.w;
		a.sheetH = page.h;
		try {
			a.x = s.value("x", 0);
			a.y = s.value("y", 0);
			a.w = s.value("w", 0);
			a.h = s.value("h", 0);
		} catch(const nlohmann::json::exception &) {
			engine::log::error(where + ": x, y, w and h must be whole numbers");
			continue;
		}
		// The right and bottom edges may touch the sheet's: on a sheet 256 wide, x 200 with w 56
		// fits and w 57 does not. A missing w or h was read as 0 and is refused here.
		if(a.w <= 0 || a.h <= 0 || a.x < 0 || a.y < 0 || a.x + a.w > a.sheetW || a.y + a.h > a.sheetH) {
			engine::log::error(where + ": rectangle " + std::to_string(a.x) + "," + std::to_string(a.y) +
			                   " " + std::to_string(a.w) + "x" + std::to_string(a.h) + " lies outside " +
			                   image);
			continue;
		}
		if(s.contains("pivot") && s["pivot"].is_array() && s["pivot"].size() == 2 &&
		   s["pivot"][0].is_number() && s["pivot"][1].is_number()) {
			a.pivotX = s["pivot"][0].get<float>();
			a.pivotY = s["pivot"][1].get<float>();
		}
		// load walks this list to give the sprites their texture, so a name goes in only when it
		// is new.
		if(sprites_.insert_or_assign(it.key(), a).second)
			pages_[page.at].sprites.push_back(it.key());
		pageOf_[it.key()] = page.at;
	}
	// A sheet the early decoder did not start gets an invalid future and waits for decodeAhead or
	// its first use. Without an early decoder all sheets start now.
	if(early) {
		for(Sheet &sheet : pages_)
			sheet.pixels = early->take(sheet.image);
	} else {
		decodeAhead();
	}
	engine::log::info("atlas: " + std::to_string(sprites_.size()) + " sprites from " + index.string());
}

void Atlas::decodeAhead()
{
	// Sheets already loaded or started are left out, so a repeated call starts nothing twice.
	for(Sheet &sheet : pages_)
		if(!sheet.loaded && !sheet.pixels.valid())
			sheet.pixels = AtlasDecoding::start(folder_ / sheet.image);
}

// Uploads at most one sheet a call, which spreads the cost over several calls. After an upload it
// returns true even if that was the last sheet; the next call then gives false.
bool Atlas::takeDecoded()
{
	bool decoding = false;
	for(Sheet &sheet : pages_) {
		if(sheet.loaded || !sheet.pixels.valid())
			continue;
		const std::future_status status = sheet.pixels.wait_for(std::chrono::seconds(0));
		if(status == std::future_status::ready) {
			load(sheet);
			return true;
		}
		// A deferred sheet does not count as decoding: it runs only when get is called, so a
		// caller waiting for it here would wait forever.
		decoding = decoding || status == std::future_status::timeout;
	}
	return decoding;
}

// Walks the scene's JSON and the templates it names with a stack of its own instead of recursion.
// Names may repeat in the result. An unknown scene gives an empty list, which AtlasDecoding takes
// to mean all sheets.
std::vector<std::string> spritesNamedBy(const engine::Content &content, std::string_view scene)
{
	std::vector<std::string> names;
	// Opening each template once also ends the walk when templates name each other in a circle.
	std::unordered_set<std::string> seenTemplates;
	// Points into documents held by content; nothing is copied.
	std::vector<const engine::Json *> todo;
	if(const engine::SceneAsset *asset = content.findScene(scene))
		todo.push_back(&asset->doc);
	while(!todo.empty()) {
		const engine::Json &j = *todo.back();
		todo.pop_back();
		if(j.is_array()) {
			for(const engine::Json &v : j)
				todo.push_back(&v);
			continue;
		}
		if(!j.is_object())
			continue;
		for(auto it = j.begin(); it != j.end(); ++it) {
			if(it.value().is_string()) {
				const std::string &text = it.value().get_ref<const std::string &>();
				if(it.key() == "sprite" && !text.empty())
					names.push_back(text);
				else if(it.key() == "template" && seenTemplates.insert(text).second)
					if(const engine::TemplateAsset *t = content.findTemplate(text))
						todo.push_back(&t->doc);
			} else {
				todo.push_back(&it.value());
			}
		}
	}
	return names;
}

void Atlas::load(Sheet &sheet)
{
	// Set before anything can fail, so a bad sheet is tried only once.
	sheet.loaded = true;
	const fs::path file = folder_ / sheet.image;
	// get waits for a thread still at work and runs a deferred decode right here; a sheet never
	// started is decoded directly.
	SDL_Surface *pixels = sheet.pixels.valid() ? sheet.pixels.get() : decode(file);
	SDL_Texture *t = pixels ? SDL_CreateTextureFromSurface(renderer_, pixels) : nullptr;
	if(!t) {
		engine::log::error(file.string() + ": cannot load: " + (pixels ? SDL_GetError() : IMG_GetError()));
		SDL_FreeSurface(pixels);
		// Without their entries these sprites count as missing from the atlas, and find returns
		// nullptr for them.
		for(const std::string &name : sheet.sprites) {
			sprites_.erase(name);
			pageOf_.erase(name);
		}
		return;
	}
	SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
	sheets_.push_back(t);
	int w = 0, h = 0;
	SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
	for(const std::string &name : sheet.sprites) {
		auto it = sprites_.find(name);
		if(it == sprites_.end())
			continue;
		AtlasSprite &a = it->second;
		a.texture = t;
		a.sheetW = w;
		a.sheetH = h;
		// Has to be worked out here, while the decoded pixels are still in memory.
		a.average = middleColour(pixels, a);
	}
	// The texture holds the pixels from here on; the decoded copy is not kept.
	SDL_FreeSurface(pixels);
}

// Has to run while the renderer still exists, because SDL_DestroyRenderer also frees the textures
// made with it.
Atlas::~Atlas()
{
	for(Sheet &sheet : pages_)
		freeDecoded(sheet.pixels);
	for(SDL_Texture *t : sheets_)
		SDL_DestroyTexture(t);
	for(auto &[name, t] : tiles_)
		if(t.sprite.texture)
			SDL_DestroyTexture(t.sprite.texture);
}

// Builds a larger texture of repeated copies on first use and keeps it by name. A failure is kept
// too, so it is logged once and later calls return nullptr at once. The repeat counts are written
// only on success.
const AtlasSprite *Atlas::tile(std::string_view name, int &repeatX, int &repeatY)
{
	const AtlasSprite *a = find(name);
	if(!a)
		return nullptr;
	const std::string key(name);
	auto it = tiles_.find(key);
	if(it == tiles_.end()) {
		Tile t;
		constexpr int kSide = 512; // pixels a tile texture aims for: few copies, modest memory
		// A sprite 200 wide gets 512 / 200 = 2 copies, 400 pixels in all; one 600 wide would get 0
		// and is raised to 1.
		t.repeatX = std::max(1, kSide / a->w);
		t.repeatY = std::max(1, kSide / a->h);
		// Copied by the renderer from the sheet's texture, one to one, so the sheet is not decoded again.
		const int w = a->w * t.repeatX, h = a->h * t.repeatY;
		if(SDL_Texture *made =
		       SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h)) {
			// The render target, the blend modes and the sheet's tint are shared with ordinary
			// drawing, so they are noted here and put back after the copying.
			SDL_Texture *previous = SDL_GetRenderTarget(renderer_);
			SDL_BlendMode sheetBlend = SDL_BLENDMODE_BLEND, drawBlend = SDL_BLENDMODE_BLEND;
			SDL_GetTextureBlendMode(a->texture, &sheetBlend);
			SDL_GetRenderDrawBlendMode(renderer_, &drawBlend);
			Uint8 r = 255, g = 255, b = 255, alpha = 255;
			SDL_GetTextureColorMod(a->texture, &r, &g, &b);
			SDL_GetTextureAlphaMod(a->texture, &alpha);
			bool ok = SDL_SetRenderTarget(renderer_, made) == 0;
			if(ok) {
				SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
				SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
				SDL_RenderClear(renderer_);
				// Without blending and tint the sprite's pixels, alpha included, arrive unchanged;
				// a tint left by an earlier draw would otherwise stay in the tile for good.
				SDL_SetTextureBlendMode(a->texture, SDL_BLENDMODE_NONE);
				SDL_SetTextureColorMod(a->texture, 255, 255, 255);
				SDL_SetTextureAlphaMod(a->texture, 255);
				const SDL_Rect src{a->x, a->y, a->w, a->h};
				for(int y = 0; ok && y < t.repeatY; ++y)
					for(int x = 0; ok && x < t.repeatX; ++x) {
						const SDL_Rect dst{x * a->w, y * a->h, a->w, a->h};
						ok = SDL_RenderCopy(renderer_, a->texture, &src, &dst) == 0;
					}
				SDL_SetTextureBlendMode(a->texture, sheetBlend);
				SDL_SetTextureColorMod(a->texture, r, g, b);
				SDL_SetTextureAlphaMod(a->texture, alpha);
			}
			SDL_SetRenderTarget(renderer_, previous);
			SDL_SetRenderDrawBlendMode(renderer_, drawBlend);
			if(ok) {
				SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
				// The copy keeps the sprite's pivot and average colour; its rectangle then becomes
				// the whole new texture.
				t.sprite = *a;
				t.sprite.texture = made;
				t.sprite.x = t.sprite.y = 0;
				t.sprite.w = t.sprite.sheetW = w;
				t.sprite.h = t.sprite.sheetH = h;
			} else {
				SDL_DestroyTexture(made);
			}
		}
		if(!t.sprite.texture)
			engine::log::error("sprite \"" + key + "\" cannot be made into a tile: " + SDL_GetError());
		it = tiles_.emplace(key, t).first;
	}
	if(!it->second.sprite.texture)
		return nullptr;
	repeatX = it->second.repeatX;
	repeatY = it->second.repeatY;
	return &it->second.sprite;
}

const AtlasSprite *Atlas::find(std::string_view name)
{
	if(name.empty())
		return nullptr;
	const std::string key(name);
	auto it = sprites_.find(key);
	if(it != sprites_.end() && !it->second.texture && !pages_[pageOf_[key]].loaded) {
		load(pages_[pageOf_[key]]);
		// Looked up again because a failed load erases the sheet's sprites, which leaves the old
		// iterator invalid.
		it = sprites_.find(key);
	}
	if(it != sprites_.end())
		return &it->second;
	// Each missing name is warned about once, and not at all when the index itself failed, since
	// the constructor has already logged that.
	if(error_.empty() && reported_.insert(key).second)
		engine::log::warn("sprite \"" + key + "\" is not in the atlas; it draws as a magenta box");
	return nullptr;
}

} // namespace platform
