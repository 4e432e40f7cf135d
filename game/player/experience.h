#pragma once
// The one way trees, rocks and fruit trees add experience: straight onto the store's "xp".

#include <cstdint>

namespace engine {
class SaveStore;
}

namespace game {

class LevelUp;

// Adds `amount` to the saved "xp" in one read-modify-write (saturating), so experience that other
// components added since the level-up last looked is kept. When the scene's LevelUp is given, its
// `currenXp` grows by the same amount, so the next once-a-second check sees it. Returns the new "xp".
std::int32_t addExperience(engine::SaveStore &store, std::int32_t amount, LevelUp *levels = nullptr);

} // namespace game
