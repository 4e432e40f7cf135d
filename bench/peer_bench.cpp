// The two per-object workloads other engines are compared on, at 1 000, 10 000 and 100 000 objects: a
// component that ticks with the frame's time (`tick`), and one that reads two saved values and sets its
// label's text every frame (`label`). Each figure is one whole Engine::frame divided by the objects.
// Targets per object per frame: tick at most 4.8 ns at 1 000 and 10 000, 8.5 ns at 100 000; label at most
// 150 ns at 1 000 and 225 ns at 10 000 and 100 000.

#include "engine/data/content.h"
#include "engine/runtime/engine.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene.h"
#include "engine/store/save_store.h"
#include "engine/ui/ui.h"
#include "game/register_components.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kFrame = 1.0 / 60.0;  // one frame, seconds
constexpr const char *kCoins = "Coin"; // the first value a label shows
constexpr const char *kDay = "Day";    // the second

// Adds up the scaled time it has lived, as a script's per-frame callback does with its delta.
class PeerTicker final : public engine::Component {
public:
	double lived = 0;        // seconds of game time seen
	std::uint64_t ticks = 0; // onTick calls
	void onTick() override
	{
		lived += time().dt;
		++ticks;
	}
	static void describe(engine::Fields<PeerTicker> &) {}
};

// Shows two saved numbers on the Label of its object, set afresh every frame.
class PeerLabeller final : public engine::Component {
public:
	engine::Label *label = nullptr; // found once it begins
	std::uint64_t ticks = 0;        // onTick calls
	void onBegin() override { label = get<engine::Label>(); }
	void onTick() override
	{
		label->text = std::to_string(store().getInt(kCoins)) + " / " + std::to_string(store().getInt(kDay));
		++ticks;
	}
	static void describe(engine::Fields<PeerLabeller> &) {}
};

// A headless engine with an in-memory store and a scene of `count` root objects.
class PeerWorld {
public:
	PeerWorld() : content_(SUNFIELD_CONTENT_BUILD), store_(engine::SaveStore::inMemory())
	{
		game::registerComponents(registry_);
		registry_.add<PeerTicker>("PeerTicker");
		registry_.add<PeerLabeller>("PeerLabeller");
		engine_ = std::make_unique<engine::Engine>(registry_, content_, *store_, 1);
		engine_->installScene(
		    std::make_unique<engine::Scene>(engine_->sceneHost(), "Peer", engine_->nextSceneSerial()));
		store_->setInt(kCoins, 1250);
		store_->setInt(kDay, 17);
	}

	engine::Engine &engine() { return *engine_; }
	engine::Scene &scene() { return *engine_->scene(); }

	// Two frames so every component has joined and begun.
	void settle()
	{
		engine_->frame(kFrame);
		engine_->frame(kFrame);
	}

private:
	engine::ComponentRegistry registry_;       // the game's types and the two above
	engine::Content content_;                  // the build's content folder (unused by these scenes)
	std::unique_ptr<engine::SaveStore> store_; // in memory
	std::unique_ptr<engine::Engine> engine_;   // made once the registry is complete
};

template <class T>
std::uint64_t ticksOf(const std::vector<T *> &components)
{
	std::uint64_t sum = 0;
	for(const T *c : components)
		sum += c->ticks;
	return sum;
}

// Frames of the world, reported per object; fails when some object missed a tick.
template <class T>
void runFrames(benchmark::State &state, PeerWorld &world, const std::vector<T *> &components)
{
	const std::uint64_t before = ticksOf(components);
	for(auto _ : state)
		world.engine().frame(kFrame);
	const auto count = static_cast<std::int64_t>(components.size());
	if(ticksOf(components) - before != static_cast<std::uint64_t>(state.iterations() * count))
		state.SkipWithError("some objects were not ticked");
	state.counters["per_object"] =
	    benchmark::Counter(static_cast<double>(count),
	                       benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_PeerTick(benchmark::State &state)
{
	PeerWorld world;
	std::vector<PeerTicker *> tickers;
	for(std::int64_t i = 0; i < state.range(0); ++i)
		tickers.push_back(world.scene().create("Ticker " + std::to_string(i))->add<PeerTicker>());
	world.settle();
	runFrames(state, world, tickers);
}
BENCHMARK(BM_PeerTick)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_PeerLabel(benchmark::State &state)
{
	PeerWorld world;
	std::vector<PeerLabeller *> labellers;
	for(std::int64_t i = 0; i < state.range(0); ++i) {
		engine::GameObject *o = world.scene().create("Label " + std::to_string(i));
		o->add<engine::Label>();
		labellers.push_back(o->add<PeerLabeller>());
	}
	world.settle();
	if(labellers.front()->label->text != "1250 / 17") {
		state.SkipWithError("the label does not show the saved values");
		return;
	}
	runFrames(state, world, labellers);
}
BENCHMARK(BM_PeerLabel)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace
