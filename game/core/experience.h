#pragma once
// The one way trees, rocks, fruit trees and harvests add experience: onto the store's "xp" in one step,
// and onto the level system's reading, so its next once-a-second check counts it.

#include <cstdint>

namespace engine {
class SaveStore;
class Scene;
} // namespace engine

namespace game {

// The level system's reading of "xp" between its checks.
class ExperienceReading {
public:
	virtual ~ExperienceReading() = default;
	// `amount` was just added to "xp" (the reading saturates like the store).
	virtual void experienceAdded(std::int32_t amount) = 0;
};

// Adds `amount` to the saved "xp" in one read-modify-write (saturating), so experience that others added
// since the level system last looked is kept, and tells the scene's first ExperienceReading (inactive
// ones too). Returns the new "xp".
std::int32_t addExperience(engine::Scene &scene, std::int32_t amount);

// The saved "level": levels count from 0, so a negative one (a damaged save) reads as 0.
std::int32_t savedLevel(const engine::SaveStore &store);

} // namespace game
