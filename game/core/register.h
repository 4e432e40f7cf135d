#pragma once
// Registers the game state, time, scenes, language and sleeping components.

namespace engine {
class ComponentRegistry;
}

namespace game {

void registerCoreComponents(engine::ComponentRegistry &registry);

} // namespace game
