// Speed of the physics world: one fixed step of a Map-sized scene, and circle queries over it.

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
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kMovers = 200;     // dynamic bodies walking about, as creatures and the player do
constexpr int kSolids = 350;     // static shapes: fences, trees, rocks, walls
constexpr int kAreas = 150;      // trigger areas: farms, doors, pick-ups
constexpr float kHalfWorld = 40; // the scene spans -40..40 on both axes, world units
constexpr int kQueries = 100;    // circle queries per iteration

// Counts what a creature's component would hear.
class BenchListener final : public engine::Component {
public:
	std::uint64_t heard = 0; // area and contact hooks received
	void onAreaEnter(const engine::Contact &) override { ++heard; }
	void onAreaStay(const engine::Contact &) override { ++heard; }
	void onAreaExit(const engine::Contact &) override { ++heard; }
	void onBump(const engine::Contact &) override { ++heard; }
	static void describe(engine::Fields<BenchListener> &) {}
};

// A headless engine with one scene of movers, solids and areas on a few layers.
class PhysicsScene {
public:
	PhysicsScene() : content_(SUNFIELD_CONTENT_BUILD), store_(engine::SaveStore::inMemory())
	{
		game::registerComponents(registry_);
		registry_.add<BenchListener>("BenchListener");
		engine_ = std::make_unique<engine::Engine>(registry_, content_, *store_, 1);
		engine_->installScene(std::make_unique<engine::Scene>(engine_->sceneHost(), "PhysicsBench",
		                                                      engine_->nextSceneSerial()));
		engine::Scene &s = *engine_->scene();
		engine::Rng &rng = engine_->rng();
		auto place = [&](engine::GameObject *o) {
			o->localPosition = {rng.range(-kHalfWorld, kHalfWorld), rng.range(-kHalfWorld, kHalfWorld), 0};
		};
		for(int i = 0; i < kSolids; ++i) {
			engine::GameObject *o = s.create("Solid " + std::to_string(i));
			place(o);
			if(i % 2) {
				o->add<engine::BoxCollider>()->size = {rng.range(0.5f, 3.0f), rng.range(0.5f, 3.0f)};
			} else {
				o->add<engine::CircleCollider>()->radius = rng.range(0.3f, 1.0f);
			}
		}
		const char *areaLayers[] = {"Default", "Items"};
		for(int i = 0; i < kAreas; ++i) {
			engine::GameObject *o = s.create("Area " + std::to_string(i));
			place(o);
			o->layer = areaLayers[i % 2];
			auto *box = o->add<engine::BoxCollider>();
			box->size = {rng.range(1.0f, 4.0f), rng.range(1.0f, 4.0f)};
			box->isTrigger = true;
		}
		const char *moverLayers[] = {"animal", "Enemy", "Player"};
		for(int i = 0; i < kMovers; ++i) {
			engine::GameObject *o = s.create("Mover " + std::to_string(i));
			place(o);
			o->layer = moverLayers[i % 3];
			auto *body = o->add<engine::Rigidbody>();
			body->freezeRotation = true;
			o->add<engine::CircleCollider>()->radius = 0.3f;
			o->add<BenchListener>();
			body->setVelocity({rng.range(-3.0f, 3.0f), rng.range(-3.0f, 3.0f)});
			movers_.push_back(body);
		}
		world_ = &s.service<engine::PhysicsWorld>();
		for(int i = 0; i < 50; ++i)
			world_->fixedStep(); // settle: bodies made, first contacts found
	}

	engine::PhysicsWorld &world() { return *world_; }
	engine::Scene &scene() { return *engine_->scene(); }
	engine::Rng &rng() { return engine_->rng(); }
	// Keeps the crowd moving: new headings now and then, as walking creatures do.
	void steer(std::uint64_t step)
	{
		if(step % 25 != 0)
			return;
		for(engine::Rigidbody *b : movers_)
			b->setVelocity({rng().range(-3.0f, 3.0f), rng().range(-3.0f, 3.0f)});
	}

private:
	engine::ComponentRegistry registry_;       // the game's types and the listener
	engine::Content content_;                  // the build's content folder (its physics.json)
	std::unique_ptr<engine::SaveStore> store_; // in memory
	std::unique_ptr<engine::Engine> engine_;   // runs the scene
	engine::PhysicsWorld *world_ = nullptr;    // the scene's world
	std::vector<engine::Rigidbody *> movers_;  // the dynamic bodies
};

// One fixed step: sync with transforms, Box2D, write-back, area overlaps and event delivery.
// Target: at most 1 ms, so 50 steps a second take under 5% of the frame budget.
void BM_PhysicsStepMap(benchmark::State &state)
{
	PhysicsScene scene;
	std::uint64_t step = 0;
	for(auto _ : state) {
		scene.steer(++step);
		scene.world().fixedStep();
	}
	state.counters["overlaps"] = static_cast<double>(scene.world().overlapCount());
	state.counters["bodies"] = kMovers;
	state.counters["shapes"] = kSolids + kAreas + kMovers;
}
BENCHMARK(BM_PhysicsStepMap)->Unit(benchmark::kMicrosecond);

// Circle queries of radius 2 (an axe swing, a creature's bite check) under one layer.
// Target: at most 5 us per query.
void BM_OverlapCircle(benchmark::State &state)
{
	PhysicsScene scene;
	const engine::physics::LayerMask mask = engine::physics::layerMask({"Enemy", "animal"});
	std::vector<engine::Vec2> points;
	for(int i = 0; i < kQueries; ++i)
		points.push_back(
		    {scene.rng().range(-kHalfWorld, kHalfWorld), scene.rng().range(-kHalfWorld, kHalfWorld)});
	std::size_t found = 0;
	for(auto _ : state)
		for(engine::Vec2 p : points) {
			std::vector<engine::Collider *> hits =
			    engine::physics::overlapCircle(scene.scene(), p, 2, mask, true);
			found += hits.size();
			benchmark::DoNotOptimize(hits.data());
		}
	state.SetItemsProcessed(state.iterations() * kQueries);
	state.counters["per_query"] = benchmark::Counter(kQueries, benchmark::Counter::kIsIterationInvariantRate |
	                                                               benchmark::Counter::kInvert);
	state.counters["hits_per_query"] =
	    static_cast<double>(found) / static_cast<double>(state.iterations() * kQueries);
}
BENCHMARK(BM_OverlapCircle)->Unit(benchmark::kMicrosecond);

} // namespace
