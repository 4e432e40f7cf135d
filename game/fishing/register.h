#pragma once
// Registers the fishing and drinking components and the rod's upgrade stations.

namespace engine {
class ComponentRegistry;
}

namespace game {

void registerFishingComponents(engine::ComponentRegistry &registry);

} // namespace game
