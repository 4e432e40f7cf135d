#pragma once
// Registers the mini-games' components.

namespace engine {
class ComponentRegistry;
}

namespace game {

void registerMinigamesComponents(engine::ComponentRegistry &registry);

} // namespace game
