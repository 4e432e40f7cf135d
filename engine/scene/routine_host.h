#pragma once
// RoutineHost: what runs a scene's routines, as the scene floor sees it (engine/routine's scheduler is the
// one kind, made for a scene when its first routine starts). The scene and its objects only tell it when
// owners go and let it resume once a frame.

namespace engine {

class Component;

class RoutineHost {
public:
	virtual ~RoutineHost() = default;
	// Stops every routine of a component (it or its object went, or the object was deactivated).
	virtual void stopAll(const Component &owner) = 0;
	// Stops every routine of the scene, which is being torn down.
	virtual void stopEverything() = 0;
	// Resumes every routine whose wait is over.
	virtual void resumeReady() = 0;
};

} // namespace engine
