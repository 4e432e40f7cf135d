#pragma once
// Registers the camera, effects, sounds and the settings screen components.

namespace engine {
class ComponentRegistry;
}

namespace game {

void registerPresentationComponents(engine::ComponentRegistry &registry);

} // namespace game
