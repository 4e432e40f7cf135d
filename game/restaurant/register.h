#pragma once
// Registers the food stall's components: its entrance, the customer line and the food buttons' stock labels.

namespace engine {
class ComponentRegistry;
}

namespace game {

void registerRestaurantComponents(engine::ComponentRegistry &registry);

} // namespace game
