#pragma once
// Registers the vitals, damage and death, movement, actions, levels and looks components.

namespace engine {
class ComponentRegistry;
}

namespace game {

void registerPlayerComponents(engine::ComponentRegistry &registry);

} // namespace game
