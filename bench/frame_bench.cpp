// The whole frame of a busy Map: 1 000 animated objects that tick, 200 of them walking bodies, among 500
// fixed or trigger shapes. One Engine::frame covers dispatch, physics steps (50 a second, so most frames
// hold one), animation, events and the flush.

#include "engine/anim/animator.h"
#include "engine/core/rng.h"
#include "engine/data/content.h"
#include "engine/physics/physics.h"
#include "engine/physics/world.h"
#include "engine/runtime/engine.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/store/save_store.h"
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

constexpr int kAnimated = 1000;       // animated, ticking objects
constexpr int kWalkers = 200;         // of those, the ones with a dynamic body that walk about
constexpr int kSolids = 350;          // fixed shapes: fences, trees, rocks, walls
constexpr int kAreas = 150;           // trigger areas: farms, doors, pick-ups
constexpr float kHalfWorld = 40;      // the scene spans -40..40 on both axes, world units
constexpr double kFrame = 1.0 / 60.0; // one frame, seconds

// A creature's worth of game logic: ticks, turns now and then, hears its contacts and footsteps.
class BenchCreature final : public engine::Component {
public:
	std::uint64_t ticks = 0; // onTick calls
	std::uint64_t heard = 0; // area and contact hooks
	std::uint64_t steps = 0; // Step() calls from the walk clip

	void onBegin() override
	{
		if(engine::Animator *anim = get<engine::Animator>())
			anim->setBool("walking", true);
	}
	void onTick() override
	{
		if(++ticks % 30 != 0)
			return;
		// Three turns in four it walks on in a new direction, the fourth it stands for a while.
		const bool walking = (ticks / 30) % 4 != 0;
		if(engine::Animator *anim = get<engine::Animator>())
			anim->setBool("walking", walking);
		if(engine::Rigidbody *body = get<engine::Rigidbody>())
			body->setVelocity(walking ? engine::Vec2{rng().range(-3.0f, 3.0f), rng().range(-3.0f, 3.0f)}
			                          : engine::Vec2{});
	}
	void onAreaEnter(const engine::Contact &) override { ++heard; }
	void onAreaStay(const engine::Contact &) override { ++heard; }
	void onAreaExit(const engine::Contact &) override { ++heard; }
	void onBump(const engine::Contact &) override { ++heard; }
	void Step() { ++steps; }

	static void describe(engine::Fields<BenchCreature> &fields)
	{
		fields.action("Step", &BenchCreature::Step);
	}
};

// A walk cycle: 8 frames at 12 fps, a footstep at 0.3 s; a bool sends it to a two-frame idle and back.
constexpr const char *kWalk = R"({"parameters": {"walking": "bool"},
	"clips": {
		"Walk": {"frames": ["walk_0", "walk_1", "walk_2", "walk_3", "walk_4", "walk_5", "walk_6", "walk_7"],
		         "fps": 12, "events": [{"time": 0.3, "call": "Step"}]},
		"Idle": {"frames": ["idle_0", "idle_1"], "fps": 4}},
	"states": [{"name": "Walk", "clip": "Walk"}, {"name": "Idle", "clip": "Idle"}],
	"transitions": [
		{"from": "Walk", "to": "Idle", "when": [{"param": "walking", "is": "false"}], "exitFraction": 1},
		{"from": "Idle", "to": "Walk", "when": [{"param": "walking", "is": "true"}]}]})";

std::string vec(float x, float y)
{
	return "[" + std::to_string(x) + ", " + std::to_string(y) + ", 0]";
}

// A headless engine on a scratch content folder: the walk controller and the game's physics.json.
class MapFrame {
public:
	MapFrame()
	{
		char pattern[] = "/tmp/sunfield-frame-bench-XXXXXX";
		dir_ = ::mkdtemp(pattern);
		std::filesystem::create_directories(dir_ / "anims");
		std::ofstream(dir_ / "anims" / "walk.json") << kWalk;
		std::error_code ec;
		std::filesystem::copy_file(std::filesystem::path(SUNFIELD_CONTENT_BUILD) / "physics.json",
		                           dir_ / "physics.json", ec);
		if(ec)
			error_ = "no physics.json in " SUNFIELD_CONTENT_BUILD "; ";
		content_ = std::make_unique<engine::Content>(dir_);
		std::vector<engine::LoadError> errors;
		content_->index(errors);
		store_ = engine::SaveStore::inMemory();
		game::registerComponents(registry_);
		registry_.add<BenchCreature>("BenchCreature");
		engine_ = std::make_unique<engine::Engine>(registry_, *content_, *store_, 1);

		content_->addScene(sceneJson(), errors);
		if(errors.empty())
			engine_->loadSceneNow("BusyMap", &errors);
		for(const engine::LoadError &e : errors)
			error_ += e.toString() + "; ";
		if(!error_.empty())
			return;
		for(int i = 0; i < 60; ++i)
			engine_->frame(kFrame); // everyone has begun, first contacts are found
		creatures_ = engine_->scene()->findComponents<BenchCreature>();
	}
	~MapFrame()
	{
		engine_.reset();
		std::error_code ec;
		std::filesystem::remove_all(dir_, ec);
	}

	engine::Engine &engine() { return *engine_; }
	const std::string &error() const { return error_; }
	const std::vector<BenchCreature *> &creatures() const { return creatures_; }

private:
	static std::string sceneJson()
	{
		engine::Rng rng(7);
		auto at = [&] { return vec(rng.range(-kHalfWorld, kHalfWorld), rng.range(-kHalfWorld, kHalfWorld)); };
		std::string json = R"({"name": "BusyMap", "objects": [)";
		const char *layers[] = {"animal", "Enemy", "Player"};
		for(int i = 0; i < kAnimated; ++i) {
			const bool walker = i < kWalkers;
			json +=
			    std::string(i ? "," : "") + R"({"name": "Creature )" + std::to_string(i) +
			    R"(", "layer": ")" + (walker ? layers[i % 3] : "Default") + R"(", "position": )" + at() +
			    R"(, "components": [{"Sprite": {}}, {"BenchCreature": {}}, {"Animator": {"controller": "walk"}})";
			if(walker)
				json += R"(, {"Rigidbody": {"freezeRotation": true}}, {"CircleCollider": {"radius": 0.3}})";
			json += "]}";
		}
		for(int i = 0; i < kSolids; ++i) {
			json += R"(,{"name": "Solid )" + std::to_string(i) + R"(", "position": )" + at() +
			        R"(, "components": [)";
			if(i % 2)
				json += R"({"BoxCollider": {"size": [)" + std::to_string(rng.range(0.5f, 3.0f)) + ", " +
				        std::to_string(rng.range(0.5f, 3.0f)) + "]}}]}";
			else
				json += R"({"CircleCollider": {"radius": )" + std::to_string(rng.range(0.3f, 1.0f)) + "}}]}";
		}
		for(int i = 0; i < kAreas; ++i)
			json += R"(,{"name": "Area )" + std::to_string(i) + R"(", "layer": ")" +
			        (i % 2 ? "Items" : "Default") + R"(", "position": )" + at() +
			        R"(, "components": [{"BoxCollider": {"isTrigger": true, "size": [)" +
			        std::to_string(rng.range(1.0f, 4.0f)) + ", " + std::to_string(rng.range(1.0f, 4.0f)) +
			        "]}}]}";
		return json + "]}";
	}

	std::filesystem::path dir_;                // scratch content folder
	std::string error_;                        // problems setting up
	engine::ComponentRegistry registry_;       // the game's types and BenchCreature
	std::unique_ptr<engine::Content> content_; // the scratch content
	std::unique_ptr<engine::SaveStore> store_; // in memory
	std::unique_ptr<engine::Engine> engine_;   // made once the registry is complete
	std::vector<BenchCreature *> creatures_;   // the animated objects' logic
};

// One Engine::frame(1/60) of the busy Map. Target: at most 1 ms per frame.
void BM_FrameOfABusyMap(benchmark::State &state)
{
	MapFrame map;
	if(!map.error().empty() || map.creatures().size() != static_cast<std::size_t>(kAnimated)) {
		state.SkipWithError(("the scene did not load: " + map.error()).c_str());
		return;
	}
	auto sum = [&](std::uint64_t BenchCreature::*field) {
		std::uint64_t n = 0;
		for(const BenchCreature *c : map.creatures())
			n += c->*field;
		return n;
	};
	const std::uint64_t ticks = sum(&BenchCreature::ticks), steps = sum(&BenchCreature::steps);
	const std::uint64_t heard = sum(&BenchCreature::heard);
	for(auto _ : state)
		map.engine().frame(kFrame);
	const auto frames = static_cast<std::uint64_t>(state.iterations());
	if(sum(&BenchCreature::ticks) - ticks != frames * kAnimated)
		state.SkipWithError("some creatures were not ticked");
	else if(frames > 120 && sum(&BenchCreature::steps) == steps)
		state.SkipWithError("the walk clips fired no footsteps");
	const double n = frames ? static_cast<double>(frames) : 1;
	state.counters["footsteps_per_frame"] = static_cast<double>(sum(&BenchCreature::steps) - steps) / n;
	state.counters["contact_hooks_per_frame"] = static_cast<double>(sum(&BenchCreature::heard) - heard) / n;
}
BENCHMARK(BM_FrameOfABusyMap)->Unit(benchmark::kMicrosecond);

} // namespace
