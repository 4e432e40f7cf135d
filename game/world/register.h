#pragma once
// The house, its decorations and the doors.

namespace engine {
class ComponentRegistry;
}

namespace game {

void registerWorldComponents(engine::ComponentRegistry &registry);

} // namespace game
