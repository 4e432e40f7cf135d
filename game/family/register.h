#pragma once
// Courtship, gifts and marriage.

namespace engine {
class ComponentRegistry;
}

namespace game {

void registerFamilyComponents(engine::ComponentRegistry &registry);

} // namespace game
