#include "platform/sdl/atlas.h"

#include "engine/core/log.h"

#include <SDL.h>
#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>

namespace platform {

namespace fs = std::filesystem;

Atlas::Atlas(SDL_Renderer *renderer, const fs::path &content)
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
			SDL_Texture *t = IMG_LoadTexture(renderer, (content / "atlas" / image).string().c_str());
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
		sprites_[it.key()] = a;
	}
	engine::log::info("atlas: " + std::to_string(sprites_.size()) + " sprites from " + index.string());
}

Atlas::~Atlas()
{
	for(SDL_Texture *t : sheets_)
		SDL_DestroyTexture(t);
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
