// Cost of a frame with a crowd of animated objects: each plays a looping 8-frame clip with one event.

#include "engine/anim/animator.h"
#include "engine/data/content.h"
#include "engine/runtime/engine.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene.h"
#include "engine/store/save_store.h"
#include "engine/ui/ui.h"
#include "game/register_components.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kAnimated = 1000;       // animated objects in the scene
constexpr double kFrame = 1.0 / 60.0; // one frame, seconds

// What the clip's event calls: counts its steps.
class BenchWalker final : public engine::Component {
public:
	std::uint64_t steps = 0; // Step() calls so far
	void Step() { ++steps; }
	static void describe(engine::Fields<BenchWalker> &fields) { fields.action("Step", &BenchWalker::Step); }
};

// A walk cycle: 8 frames at 12 fps, a footstep at 0.3 s.
constexpr const char *kWalk = R"({"clips": {"Walk": {"frames": ["walk_0", "walk_1", "walk_2", "walk_3",
	"walk_4", "walk_5", "walk_6", "walk_7"], "fps": 12, "events": [{"time": 0.3, "call": "Step"}]}},
	"states": [{"name": "Walk", "clip": "Walk"}]})";

// A headless engine on a scratch content folder holding the walk controller.
class AnimWorld {
public:
	AnimWorld()
	{
		char pattern[] = "/tmp/sunfield-anim-bench-XXXXXX";
		dir_ = ::mkdtemp(pattern);
		std::filesystem::create_directories(dir_ / "anims");
		std::ofstream(dir_ / "anims" / "walk.json") << kWalk;
		content_ = std::make_unique<engine::Content>(dir_);
		std::vector<engine::LoadError> errors;
		content_->index(errors);
		for(const engine::LoadError &e : errors)
			error_ += e.toString() + "; ";
		store_ = engine::SaveStore::inMemory();
		game::registerComponents(registry_);
		registry_.add<BenchWalker>("BenchWalker");
		engine_ = std::make_unique<engine::Engine>(registry_, *content_, *store_, 1);
	}
	~AnimWorld()
	{
		engine_.reset();
		std::error_code ec;
		std::filesystem::remove_all(dir_, ec);
	}

	// Loads a scene of walkers (Sprite, BenchWalker, Animator) and runs two frames so all have begun.
	std::vector<BenchWalker *> crowd(int count)
	{
		std::string json = R"({"name": "Bench", "objects": [)";
		for(int i = 0; i < count; ++i)
			json +=
			    std::string(i ? "," : "") + R"({"name": "Walker )" + std::to_string(i) +
			    R"(", "components": [{"Sprite": {}}, {"BenchWalker": {}}, {"Animator": {"controller": "walk"}}]})";
		json += "]}";
		std::vector<engine::LoadError> errors;
		content_->addScene(json, errors);
		if(errors.empty())
			engine_->loadSceneNow("Bench", &errors);
		for(const engine::LoadError &e : errors)
			error_ += e.toString() + "; ";
		if(!error_.empty())
			return {};
		engine_->frame(kFrame);
		engine_->frame(kFrame);
		return engine_->scene()->findComponents<BenchWalker>();
	}

	engine::Engine &engine() { return *engine_; }
	const std::string &error() const { return error_; }

private:
	std::filesystem::path dir_;                // scratch content folder
	std::string error_;                        // problems reading it
	engine::ComponentRegistry registry_;       // the game's types and BenchWalker
	std::unique_ptr<engine::Content> content_; // the scratch content
	std::unique_ptr<engine::SaveStore> store_; // in memory
	std::unique_ptr<engine::Engine> engine_;   // made once the registry is complete
};

// One Engine::frame(1/60) over 1 000 animated objects: dispatch, clip time, frames and events.
// Target: well under 1 ms.
void BM_FrameOfAnimators(benchmark::State &state)
{
	AnimWorld world;
	std::vector<BenchWalker *> walkers = world.crowd(kAnimated);
	if(!world.error().empty() || walkers.size() != static_cast<std::size_t>(kAnimated)) {
		state.SkipWithError(("the walkers did not load: " + world.error()).c_str());
		return;
	}
	const std::string firstFrame = walkers.front()->object().get<engine::Sprite>()->sprite;
	std::uint64_t frames = 0;
	for(auto _ : state) {
		world.engine().frame(kFrame);
		++frames;
	}
	std::uint64_t steps = 0;
	for(const BenchWalker *w : walkers)
		steps += w->steps;
	// Two setup frames plus the timed ones; a loop lasts 8/12 s and steps once.
	const double seconds = static_cast<double>(frames + 2) * kFrame;
	const auto expected = static_cast<std::uint64_t>(seconds / (8.0 / 12.0)) * kAnimated;
	if(firstFrame != "walk_0" || (seconds > 1 && steps < expected))
		state.SkipWithError("the walkers did not animate");
	state.counters["per_object"] = benchmark::Counter(
	    kAnimated, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
	state.counters["events_per_frame"] =
	    frames ? static_cast<double>(steps) / static_cast<double>(frames + 2) : 0;
}
BENCHMARK(BM_FrameOfAnimators)->Unit(benchmark::kMicrosecond);

} // namespace
