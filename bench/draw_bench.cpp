// Speed of drawing the Map at 1280x720: SDL's software renderer into a surface (what screenshots and a
// machine without a GPU use) by day and by night, and a window's accelerated renderer where a display is.

#include "engine/data/content.h"
#include "engine/runtime/engine.h"
#include "engine/scene/registry.h"
#include "engine/store/save_store.h"
#include "game/register_components.h"
#include "platform/sdl/draw.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1280, kHeight = 720; // the frame drawn, pixels
constexpr double kFrame = 1.0 / 60.0;       // one game frame, seconds

// The Map scene running headless on the build's content, at a given hour.
class MapAt {
public:
	explicit MapAt(int hours) : content_(SUNFIELD_CONTENT_BUILD), store_(engine::SaveStore::inMemory())
	{
		game::registerComponents(registry_);
		std::vector<engine::LoadError> errors;
		if(!content_.index(errors)) {
			error_ = "the content at " SUNFIELD_CONTENT_BUILD " has errors";
			return;
		}
		store_->setInt("avalinSaat", 1);
		store_->setInt("Hours", hours);
		store_->setInt("Mins", 0);
		store_->setString("Zabane Bazi", "English");
		engine_ = std::make_unique<engine::Engine>(registry_, content_, *store_, 1);
		engine_->screenSize = {kWidth, kHeight};
		if(!engine_->loadSceneNow("Map", &errors)) {
			error_ = "the Map scene does not load";
			if(!errors.empty())
				error_ += ": " + errors.front().toString();
			return;
		}
		// The clock sets the light's state and the lamps switch on over the first frames.
		for(int i = 0; i < 10; ++i)
			engine_->frame(kFrame);
	}

	const std::string &error() const { return error_; }
	const engine::Scene &scene() const { return *engine_->scene(); }
	const engine::Content &content() const { return content_; }

private:
	engine::Content content_;                  // the build's content
	engine::ComponentRegistry registry_;       // the game's components
	std::unique_ptr<engine::SaveStore> store_; // a fresh in-memory save
	std::unique_ptr<engine::Engine> engine_;   // runs the scene
	std::string error_;                        // why the scene is not there, empty when it is
};

void report(benchmark::State &state, const platform::Drawer &drawer)
{
	state.counters["fps"] =
	    benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
	state.counters["sprites"] = drawer.stats().sprites;
	state.counters["draws"] = drawer.stats().batches;
	state.counters["lights"] = drawer.stats().lights;
	state.counters["labels"] = drawer.stats().labels;
}

// One frame drawn by the software renderer into a 1280x720 surface.
void softwareFrames(benchmark::State &state, int hours)
{
	MapAt map(hours);
	if(!map.error().empty()) {
		state.SkipWithError(map.error().c_str());
		return;
	}
	SDL_Surface *surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
	SDL_Renderer *renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
	if(!renderer) {
		state.SkipWithError(SDL_GetError());
		if(surface)
			SDL_FreeSurface(surface);
		return;
	}
	{
		platform::Drawer drawer(renderer, map.content().root(), surface);
		// The first frame loads and prepares textures; the timing is of the frames after it.
		drawer.draw(map.scene());
		for(auto _ : state) {
			drawer.draw(map.scene());
			SDL_RenderPresent(renderer);
		}
		report(state, drawer);
	}
	SDL_DestroyRenderer(renderer);
	SDL_FreeSurface(surface);
}

void BM_DrawMapSoftwareDay(benchmark::State &state)
{
	softwareFrames(state, 9);
}
BENCHMARK(BM_DrawMapSoftwareDay)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DrawMapSoftwareNight(benchmark::State &state)
{
	softwareFrames(state, 21);
}
BENCHMARK(BM_DrawMapSoftwareNight)->Unit(benchmark::kMillisecond)->UseRealTime();

// One frame in a hidden 1280x720 window with the accelerated renderer SDL picks (no vsync), where a display is.
void BM_DrawMapWindowNight(benchmark::State &state)
{
	if(SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
		state.SkipWithError((std::string("no display: ") + SDL_GetError()).c_str());
		return;
	}
	MapAt map(21);
	SDL_Window *window =
	    map.error().empty() ? SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN) : nullptr;
	SDL_Renderer *renderer =
	    window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE)
	           : nullptr;
	if(!renderer) {
		state.SkipWithError(!map.error().empty() ? map.error().c_str() : SDL_GetError());
	} else {
		SDL_RendererInfo info;
		SDL_GetRendererInfo(renderer, &info);
		state.SetLabel(std::string(info.name) + " renderer on " + SDL_GetCurrentVideoDriver());
		{
			platform::Drawer drawer(renderer, map.content().root());
			drawer.draw(map.scene());
			for(auto _ : state) {
				drawer.draw(map.scene());
				SDL_RenderPresent(renderer);
			}
			report(state, drawer);
		}
		SDL_DestroyRenderer(renderer);
	}
	if(window)
		SDL_DestroyWindow(window);
	SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_DrawMapWindowNight)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
