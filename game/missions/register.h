#pragma once
// Registers the delivery missions' components.

namespace engine {
class ComponentRegistry;
}

namespace game {

void registerMissionsComponents(engine::ComponentRegistry &registry);

} // namespace game
