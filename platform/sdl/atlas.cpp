#include "platform/sdl/atlas.h"

#include "engine/core/log.h"

#include <SDL.h>
#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <map>

namespace platform {

namespace fs = std::filesystem;

namespace {

// The mean colour of the middle half of a sprite (straight alpha, sampled every few pixels).
engine::Color middleColour(SDL_Surface *sheet, const AtlasSprite &a)
{
	double r = 0, g = 0, b = 0, alpha = 0;
	int n = 0;
	const int step = std::max(1, std::min(a.w, a.h) / 24);
	if(SDL_LockSurface(sheet) != 0)
		return {};
	for(int y = a.y + a.h / 4; y < a.y + a.h - a.h / 4; y += step)
		for(int x = a.x + a.w / 4; x < a.x + a.w - a.w / 4; x += step) {
			const auto *p = static_cast<const Uint8 *>(sheet->pixels) + y * sheet->pitch + x * 4;
			Uint8 pr, pg, pb, pa;
			SDL_GetRGBA(*reinterpret_cast<const Uint32 *>(p), sheet->format, &pr, &pg, &pb, &pa);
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

} // namespace

Atlas::Atlas(SDL_Renderer *renderer, const fs::path &content)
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
	std::map<std::string, SDL_Texture *> byImage;
	std::map<std::string, SDL_Surface *> pixels; // each sheet's pixels while the index is read
	struct FreePixels {
		std::map<std::string, SDL_Surface *> &surfaces;
		~FreePixels()
		{
			for(auto &[name, s] : surfaces)
				SDL_FreeSurface(s);
		}
	} freePixels{pixels};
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
			SDL_Surface *loaded = IMG_Load((content / "atlas" / image).string().c_str());
			SDL_Surface *sheet =
			    loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
			SDL_FreeSurface(loaded);
			SDL_Texture *t = sheet ? SDL_CreateTextureFromSurface(renderer, sheet) : nullptr;
			pixels[image] = sheet;
			if(!t)
				engine::log::error(where + ": cannot load " + (content / "atlas" / image).string() + ": " +
				                   IMG_GetError());
			else {
				SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
				sheets_.push_back(t);
			}
			found = byImage.emplace(image, t).first;
		}
		if(!found->second)
			continue;
		AtlasSprite a;
		a.texture = found->second;
		SDL_QueryTexture(a.texture, nullptr, nullptr, &a.sheetW, &a.sheetH);
		try {
			a.x = s.value("x", 0);
			a.y = s.value("y", 0);
			a.w = s.value("w", 0);
			a.h = s.value("h", 0);
		} catch(const nlohmann::json::exception &) {
			engine::log::error(where + ": x, y, w and h must be whole numbers");
			continue;
		}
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
		if(SDL_Surface *sheet = pixels[image])
			a.average = middleColour(sheet, a);
		sprites_[it.key()] = a;
		imageOf_[it.key()] = image;
	}
	engine::log::info("atlas: " + std::to_string(sprites_.size()) + " sprites from " + index.string());
}

Atlas::~Atlas()
{
	for(SDL_Texture *t : sheets_)
		SDL_DestroyTexture(t);
	for(auto &[name, t] : tiles_)
		if(t.sprite.texture)
			SDL_DestroyTexture(t.sprite.texture);
}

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
		t.repeatX = std::max(1, kSide / a->w);
		t.repeatY = std::max(1, kSide / a->h);
		const fs::path page = folder_ / imageOf_[key];
		if(SDL_Surface *sheet = IMG_Load(page.string().c_str())) {
			SDL_Surface *out = SDL_CreateRGBSurfaceWithFormat(0, a->w * t.repeatX, a->h * t.repeatY, 32,
			                                                  SDL_PIXELFORMAT_RGBA32);
			if(out) {
				SDL_SetSurfaceBlendMode(sheet, SDL_BLENDMODE_NONE);
				const SDL_Rect src{a->x, a->y, a->w, a->h};
				for(int y = 0; y < t.repeatY; ++y)
					for(int x = 0; x < t.repeatX; ++x) {
						SDL_Rect dst{x * a->w, y * a->h, a->w, a->h};
						SDL_BlitSurface(sheet, &src, out, &dst);
					}
				t.sprite = *a;
				t.sprite.texture = SDL_CreateTextureFromSurface(renderer_, out);
				t.sprite.x = t.sprite.y = 0;
				t.sprite.w = t.sprite.sheetW = out->w;
				t.sprite.h = t.sprite.sheetH = out->h;
				SDL_FreeSurface(out);
				if(t.sprite.texture)
					SDL_SetTextureBlendMode(t.sprite.texture, SDL_BLENDMODE_BLEND);
			}
			SDL_FreeSurface(sheet);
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
	if(it != sprites_.end())
		return &it->second;
	if(error_.empty() && reported_.insert(key).second)
		engine::log::warn("sprite \"" + key + "\" is not in the atlas; it draws as a magenta box");
	return nullptr;
}

} // namespace platform
