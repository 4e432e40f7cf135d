#pragma once
// Registers the ranch's components.

namespace engine {
class ComponentRegistry;
}

namespace game {

void registerRanchComponents(engine::ComponentRegistry &registry);

} // namespace game
