#pragma once
// PhysicsWorld: a scene's bodies, colliders, overlaps and contact events, run at each fixed step.

#include "engine/physics/layers.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene.h"

#include <memory>
#include <vector>

namespace engine {

class PhysicsWorld final : public SceneService {
public:
	explicit PhysicsWorld(Scene &scene);
	~PhysicsWorld() override;
	PhysicsWorld(const PhysicsWorld &) = delete;
	PhysicsWorld &operator=(const PhysicsWorld &) = delete;

	// Syncs bodies with their objects, steps the world, writes positions back and delivers events.
	void fixedStep() override;
	// The frontmost collider's object under a screen point that has a live tap handler.
	GameObject *pick(Vec2 screen) override;

	// Components join in onCreate and leave in onDestroy, which the scene runs before freeing them.
	void add(Rigidbody &body);
	void remove(Rigidbody &body);
	void add(Collider &collider);
	void remove(Collider &collider);
	// A body or collider was turned on or off; it takes effect before the next step or query.
	void changed()
	{
		structureChanged_ = true;
		++changes_;
	}

	// The scene's layers (from physics.json).
	const LayerTable &layers() const { return layers_; }
	// The layer bits of a mask in this scene.
	std::uint32_t bitsOf(const physics::LayerMask &mask);
	// The bit index of an object's layer; an unknown name is logged once and counts as "Default".
	int layerOf(const GameObject &object);

	Vec2 velocity(const Rigidbody &body) const;
	void setVelocity(Rigidbody &body, Vec2 velocity);
	void addImpulse(Rigidbody &body, Vec2 impulse);
	void addForce(Rigidbody &body, Vec2 force);

	std::vector<Collider *> overlapCircle(Vec2 centre, float radius, std::uint32_t mask, bool includeTriggers,
	                                      bool firstOnly);
	std::vector<Collider *> overlapPoint(Vec2 point, std::uint32_t mask, bool includeTriggers);
	physics::RayHit raycast(Vec2 origin, Vec2 direction, float maxDistance, std::uint32_t mask,
	                        bool includeTriggers);

	// How many trigger overlaps exist now (tests and benchmarks).
	std::size_t overlapCount() const;

	struct Impl;

private:
	void syncStructure();

	Scene &scene_;                 // the scene this world belongs to
	LayerTable layers_;            // layer names and collision matrix
	bool structureChanged_ = true; // something joined, left or was turned on or off
	std::uint64_t changes_ = 1;    // calls of changed(), so a sync can tell whether any came since the last
	std::unique_ptr<Impl> impl_;   // the Box2D side
};

} // namespace engine
