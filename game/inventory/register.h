#pragma once
// Registers the items, the inventory screen and storage components.

namespace engine {
class ComponentRegistry;
}

namespace game {

void registerInventoryComponents(engine::ComponentRegistry &registry);

} // namespace game
