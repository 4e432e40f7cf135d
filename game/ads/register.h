#pragma once
// Registers the rewarded-ad placements components.

namespace engine {
class ComponentRegistry;
}

namespace game {

void registerAdsComponents(engine::ComponentRegistry &registry);

} // namespace game
