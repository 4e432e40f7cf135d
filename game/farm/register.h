#pragma once
// Registers the plots, trees and rocks components.

namespace engine {
class ComponentRegistry;
}

namespace game {

void registerFarmComponents(engine::ComponentRegistry &registry);

} // namespace game
