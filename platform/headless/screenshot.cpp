/*
 * Renders the open scene into a surface in memory and saves that surface as a PNG. The scene,
 * size, folder, surface and renderer are checked in turn, and a failure at any of them fills
 * error, frees what was made so far and returns false.
 */
#include "platform/headless/screenshot.h"

#include "engine/data/content.h"
#include "engine/runtime/engine.h"
#include "platform/sdl/draw.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>

namespace platform {

namespace fs = std::filesystem;

bool saveScreenshot(const engine::Engine &engine, const fs::path &png, std::string &error)
{
	const engine::Scene *scene = engine.scene();
	if(!scene) {
		error = "no scene is open to draw";
		return false;
	}
	const int w = static_cast<int>(std::lround(engine.screenSize.x));
	const int h = static_cast<int>(std::lround(engine.screenSize.y));
	if(w <= 0 || h <= 0 || w > 16384 || h > 16384) {
		error = "the screen size " + std::to_string(w) + "x" + std::to_string(h) + " cannot be drawn";
		return false;
	}
	std::error_code ec;
	// A bare file name has no parent, and then there is no folder to make.
	if(png.has_parent_path())
		fs::create_directories(png.parent_path(), ec);
	if(ec) {
		error = "cannot make the folder " + png.parent_path().string() + ": " + ec.message();
		return false;
	}
	// The software renderer draws on a plain surface: no display and no SDL video start are needed.
	SDL_Surface *surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
	if(!surface) {
		error = std::string("cannot make a ") + std::to_string(w) + "x" + std::to_string(h) +
		        " picture: " + SDL_GetError();
		return false;
	}
	SDL_Renderer *renderer = SDL_CreateSoftwareRenderer(surface);
	if(!renderer) {
		error = std::string("the software renderer cannot start: ") + SDL_GetError();
		SDL_FreeSurface(surface);
		return false;
	}
	{
		// The inner block makes sure the Drawer is gone before the renderer it was given is
		// destroyed.
		Drawer drawer(renderer, engine.content().root(), surface);
		drawer.draw(*scene);
		SDL_RenderPresent(renderer);
	}
	// A software renderer does not own its surface, so the drawn pixels outlive it and can still
	// be saved.
	SDL_DestroyRenderer(renderer);
	const bool ok = IMG_SavePNG(surface, png.string().c_str()) == 0;
	if(!ok)
		error = "cannot write " + png.string() + ": " + IMG_GetError();
	SDL_FreeSurface(surface);
	return ok;
}

} // namespace platform
