// Speed of the engine's frame: the tick pass, resuming routines, loading the Map scene (the day-change
// reload), the pause the player sees at a day change, and one frame of the full Map with the player walking.

#include "app/lib/game.h"
#include "engine/data/content.h"
#include "engine/routine/routine.h"
#include "engine/runtime/engine.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene.h"
#include "engine/store/save_store.h"
#include "game/register_components.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kCrowd = 10000;         // components (or routines) in a crowded scene
constexpr double kFrame = 1.0 / 60.0; // one frame, seconds

// The cheapest component a tick can reach: it only counts its ticks.
class BenchTicker final : public engine::Component {
public:
	std::uint64_t ticks = 0; // onTick calls so far
	void onTick() override { ++ticks; }
	static void describe(engine::Fields<BenchTicker> &) {}
};

// The cheapest routine there is: it waits one frame, forever.
class BenchWaiter final : public engine::Component {
public:
	std::uint64_t resumes = 0; // times its routine woke up
	void onBegin() override { routines().start("wait", waitForever()); }
	static void describe(engine::Fields<BenchWaiter> &) {}

private:
	engine::Routine waitForever()
	{
		while(true) {
			co_await engine::NextFrame{};
			++resumes;
		}
	}
};

// A routine that waits through a nested one: each frame one step routine starts, waits and hands back.
class BenchNestedWaiter final : public engine::Component {
public:
	std::uint64_t resumes = 0; // steps finished
	void onBegin() override { routines().start("wait", waitForever()); }
	static void describe(engine::Fields<BenchNestedWaiter> &) {}

private:
	engine::Routine step()
	{
		co_await engine::NextFrame{};
		++resumes;
	}
	engine::Routine waitForever()
	{
		while(true)
			co_await step();
	}
};

// Appends load errors to a message, one after another.
void appendErrors(std::string &text, const std::vector<engine::LoadError> &errors)
{
	for(const engine::LoadError &e : errors) {
		text += ' ';
		text += e.toString();
		text += ';';
	}
}

// A headless engine on the build's content with a fresh in-memory store and the game's components.
class BenchWorld {
public:
	BenchWorld() : content_(SUNFIELD_CONTENT_BUILD), store_(engine::SaveStore::inMemory())
	{
		game::registerComponents(registry_);
		registry_.add<BenchTicker>("BenchTicker");
		registry_.add<BenchWaiter>("BenchWaiter");
		registry_.add<BenchNestedWaiter>("BenchNestedWaiter");
		engine_ = std::make_unique<engine::Engine>(registry_, content_, *store_, 1);
	}

	engine::Engine &engine() { return *engine_; }
	engine::Scene &scene() { return *engine_->scene(); }

	// Reads the content folder; returns what went wrong, empty when it is usable.
	std::string indexContent()
	{
		std::vector<engine::LoadError> errors;
		if(content_.index(errors))
			return {};
		std::string text = "content ";
		text += content_.root().string();
		text += " has errors:";
		appendErrors(text, errors);
		return text;
	}

	// Installs a new scene of `count` root objects with one T each, and runs two frames so every one has
	// joined the scene and begun.
	template <class T>
	std::vector<T *> crowd(int count)
	{
		engine_->installScene(
		    std::make_unique<engine::Scene>(engine_->sceneHost(), "Bench", engine_->nextSceneSerial()));
		std::vector<T *> out;
		out.reserve(count);
		for(int i = 0; i < count; ++i)
			out.push_back(scene().create("Bench " + std::to_string(i))->template add<T>());
		engine_->frame(kFrame);
		engine_->frame(kFrame);
		return out;
	}

private:
	engine::ComponentRegistry registry_;       // the game's types and the two above
	engine::Content content_;                  // the build's content folder
	std::unique_ptr<engine::SaveStore> store_; // in memory, fresh per benchmark
	std::unique_ptr<engine::Engine> engine_;   // made once the registry is complete
};

// Reports the time per item of work (a component ticked, a routine resumed) next to the time per pass.
void perItem(benchmark::State &state, std::int64_t itemsPerIteration, const char *counter)
{
	state.SetItemsProcessed(state.iterations() * itemsPerIteration);
	state.counters[counter] =
	    benchmark::Counter(static_cast<double>(itemsPerIteration),
	                       benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

template <class T>
std::uint64_t total(const std::vector<T *> &components, std::uint64_t T::*count)
{
	std::uint64_t sum = 0;
	for(const T *c : components)
		sum += c->*count;
	return sum;
}

// One tick pass over 10 000 live components. Target: at most 10 ns per component.
void BM_TickPass(benchmark::State &state)
{
	BenchWorld world;
	std::vector<BenchTicker *> tickers = world.crowd<BenchTicker>(kCrowd);
	const std::uint64_t before = total(tickers, &BenchTicker::ticks);
	for(auto _ : state)
		world.scene().tickPass();
	if(total(tickers, &BenchTicker::ticks) - before !=
	   state.iterations() * static_cast<std::uint64_t>(kCrowd))
		state.SkipWithError("some components were not ticked");
	perItem(state, kCrowd, "per_component");
}
BENCHMARK(BM_TickPass);

// A whole frame over the same 10 000 components: physics, tick and late-tick passes, routines, flush.
void BM_FrameOfTickers(benchmark::State &state)
{
	BenchWorld world;
	std::vector<BenchTicker *> tickers = world.crowd<BenchTicker>(kCrowd);
	const std::uint64_t before = total(tickers, &BenchTicker::ticks);
	for(auto _ : state)
		world.engine().frame(kFrame);
	if(total(tickers, &BenchTicker::ticks) - before !=
	   state.iterations() * static_cast<std::uint64_t>(kCrowd))
		state.SkipWithError("some components were not ticked");
	perItem(state, kCrowd, "per_component");
}
BENCHMARK(BM_FrameOfTickers);

// The routine pass of one frame over 10 000 routines of waiter type W.
template <class W>
void routinePass(benchmark::State &state)
{
	BenchWorld world;
	std::vector<W *> waiters = world.crowd<W>(kCrowd);
	engine::Scene &scene = world.scene();
	if(engine::RoutineScheduler::of(scene).size() != static_cast<std::size_t>(kCrowd)) {
		state.SkipWithError("the routines did not start");
		return;
	}
	const std::uint64_t before = total(waiters, &W::resumes);
	std::uint64_t frame = scene.clock().frame;
	double now = scene.clock().unscaled;
	for(auto _ : state) {
		now += kFrame;
		scene.advanceClock(kFrame, now, ++frame);
		scene.routinePass();
	}
	if(total(waiters, &W::resumes) - before != state.iterations() * static_cast<std::uint64_t>(kCrowd))
		state.SkipWithError("some routines were not resumed");
	perItem(state, kCrowd, "per_routine");
}

// 10 000 routines waiting for the next frame.
void BM_RoutineResume(benchmark::State &state)
{
	routinePass<BenchWaiter>(state);
}
BENCHMARK(BM_RoutineResume);

// 10 000 routines each waiting inside a nested routine that ends and is started again every frame.
void BM_NestedRoutineResume(benchmark::State &state)
{
	routinePass<BenchNestedWaiter>(state);
}
BENCHMARK(BM_NestedRoutineResume);

// Building the Map scene from the build's content (the previous copy is torn down by each load).
void BM_LoadMapScene(benchmark::State &state)
{
	BenchWorld world;
	if(std::string error = world.indexContent(); !error.empty()) {
		state.SkipWithError(error.c_str());
		return;
	}
	std::vector<engine::LoadError> errors;
	if(!world.engine().loadSceneNow("Map", &errors)) {
		std::string text = "the Map scene does not load from " SUNFIELD_CONTENT_BUILD " (";
		text += std::to_string(errors.size());
		text += " errors, the first:";
		errors.resize(std::min<std::size_t>(errors.size(), 1));
		appendErrors(text, errors);
		text += ')';
		state.SkipWithError(text.c_str());
		return;
	}
	std::size_t objects = 0, components = 0;
	world.scene().forEachObject([&](engine::GameObject &o) {
		++objects;
		components += o.components().size();
		return true;
	});
	state.counters["objects"] = static_cast<double>(objects);
	state.counters["components"] = static_cast<double>(components);
	for(auto _ : state)
		if(!world.engine().loadSceneNow("Map")) {
			state.SkipWithError("the Map scene stopped loading");
			break;
		}
}
BENCHMARK(BM_LoadMapScene)->Unit(benchmark::kMillisecond);

// The pause of a day change as the game runs it: a Game on a save file on disk, the Map asked for while it
// runs (as the clock does at midnight), then the frame that builds the new Map (and flushes the save) and
// the next frame, where all its components begin. 25 pauses, each after two seconds of play; the figures
// are the two frames together. Targets: the pause at most 25 ms at its worst.
void BM_DayChangePause(benchmark::State &state)
{
	using Clock = std::chrono::steady_clock;
	engine::Content content(SUNFIELD_CONTENT_BUILD);
	std::vector<engine::LoadError> errors;
	if(!content.index(errors)) {
		state.SkipWithError("the build's content has errors");
		return;
	}
	engine::ComponentRegistry registry;
	game::registerComponents(registry);
	const std::filesystem::path dir =
	    std::filesystem::temp_directory_path() / ("sunfield-pause-bench-" + std::to_string(getpid()));
	std::filesystem::remove_all(dir);
	std::vector<double> pauses;
	{
		app::Game game(content, registry, dir / "save.db", 1);
		if(!game.ok() || !game.engine().loadSceneNow("Map")) {
			state.SkipWithError("the Map does not load on a fresh save");
			return;
		}
		auto play = [&](int frames) {
			for(int i = 0; i < frames; ++i)
				game.frame(kFrame);
		};
		play(120);
		for(auto _ : state) {
			const int loads = game.engine().loadsCompleted();
			game.engine().loadSceneAsync("Map");
			const Clock::time_point t0 = Clock::now();
			game.frame(kFrame);
			game.frame(kFrame);
			const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
			state.SetIterationTime(seconds);
			pauses.push_back(seconds * 1000);
			if(game.engine().loadsCompleted() != loads + 1) {
				state.SkipWithError("the Map was not reloaded");
				break;
			}
			state.PauseTiming();
			play(120);
			state.ResumeTiming();
		}
	}
	std::filesystem::remove_all(dir);
	if(pauses.empty())
		return;
	std::sort(pauses.begin(), pauses.end());
	state.counters["min_ms"] = pauses.front();
	state.counters["median_ms"] = pauses[pauses.size() / 2];
	state.counters["max_ms"] = pauses.back();
}
BENCHMARK(BM_DayChangePause)->Iterations(25)->UseManualTime()->Unit(benchmark::kMillisecond);

// One frame of the full Map, logic and physics (nothing drawn), while the player walks back and forth.
void BM_MapFrameWalking(benchmark::State &state)
{
	BenchWorld world;
	if(std::string error = world.indexContent(); !error.empty()) {
		state.SkipWithError(error.c_str());
		return;
	}
	if(!world.engine().loadSceneNow("Map")) {
		state.SkipWithError("the Map scene does not load");
		return;
	}
	for(int i = 0; i < 120; ++i) // past the start-up passes and their half-second waits
		world.engine().frame(kFrame);
	engine::Input &input = world.engine().input;
	int frames = 0;
	for(auto _ : state) {
		// Two seconds each way, so he stays near the farm and the forest.
		if(frames % 240 == 0) {
			input.keyUp("a");
			input.keyDown("d");
		} else if(frames % 240 == 120) {
			input.keyUp("d");
			input.keyDown("a");
		}
		world.engine().frame(kFrame);
		++frames;
	}
	std::size_t objects = 0;
	world.scene().forEachObject([&](engine::GameObject &) {
		++objects;
		return true;
	});
	state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_MapFrameWalking)->Unit(benchmark::kMicrosecond);

} // namespace
