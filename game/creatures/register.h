#pragma once
// Registers the creatures and pirates components.

namespace engine {
class ComponentRegistry;
}

namespace game {

void registerCreaturesComponents(engine::ComponentRegistry &registry);

} // namespace game
