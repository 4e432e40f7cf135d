#pragma once
// A software renderer on a surface of its own, for tests that need textures but no window.

#include <SDL.h>

namespace test_support {

class SoftwareCanvas {
public:
	SoftwareCanvas(int width, int height)
	    : surface_(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)),
	      renderer_(surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr)
	{}
	~SoftwareCanvas()
	{
		if(renderer_)
			SDL_DestroyRenderer(renderer_);
		if(surface_)
			SDL_FreeSurface(surface_);
	}
	SoftwareCanvas(const SoftwareCanvas &) = delete;
	SoftwareCanvas &operator=(const SoftwareCanvas &) = delete;
	SDL_Renderer *renderer() const { return renderer_; }

private:
	SDL_Surface *surface_;   // the picture
	SDL_Renderer *renderer_; // draws on it
};

} // namespace test_support
