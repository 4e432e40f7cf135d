#pragma once
// The forge's, the crafting benches' and the kitchen's component types.

namespace engine {
class ComponentRegistry;
}

namespace game {

void registerCrafting(engine::ComponentRegistry &registry);

} // namespace game
