// window_floor: the least a window of this machine's GL costs, the floor under the game's start-up figures.
// It opens a window and its renderer as the game does, draws one small texture, presents one frame,
// prints the line bench/window_startup.sh waits for and then only waits for the window to close.
#include <SDL.h>

#include <cstdio>
#include <vector>

int main(int, char **)
{
	if(SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
		std::fprintf(stderr, "window_floor: no video: %s\n", SDL_GetError());
		return 1;
	}
	SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
	SDL_Window *window = SDL_CreateWindow("Sunfield floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
	                                      1280, 720, SDL_WINDOW_RESIZABLE);
	SDL_Renderer *renderer = window
	                             ? SDL_CreateRenderer(window, -1,
	                                                  SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC |
	                                                      SDL_RENDERER_TARGETTEXTURE)
	                             : nullptr;
	if(!renderer) {
		std::fprintf(stderr, "window_floor: no window or renderer: %s\n", SDL_GetError());
		return 1;
	}
	constexpr int kSide = 64; // the texture's width and height, pixels
	std::vector<Uint32> pixels(kSide * kSide, 0xff40a040u);
	SDL_Texture *texture =
	    SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSide, kSide);
	SDL_UpdateTexture(texture, nullptr, pixels.data(), kSide * 4);
	bool shown = false;
	for(bool quit = false; !quit;) {
		SDL_Event e;
		while(SDL_PollEvent(&e))
			quit = quit || e.type == SDL_QUIT;
		SDL_SetRenderDrawColor(renderer, 20, 30, 60, 255);
		SDL_RenderClear(renderer);
		const SDL_Rect at{100, 100, 256, 256};
		SDL_RenderCopy(renderer, texture, nullptr, &at);
		SDL_RenderPresent(renderer);
		if(!shown) {
			shown = true;
			std::puts("sunfield: start menu shown");
			std::fflush(stdout);
		}
		SDL_Delay(16);
	}
	SDL_DestroyTexture(texture);
	SDL_DestroyRenderer(renderer);
	SDL_DestroyWindow(window);
	SDL_Quit();
	return 0;
}
