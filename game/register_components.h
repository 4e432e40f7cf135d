#pragma once
// Every component type of the game, in one explicit list.

namespace engine {
class ComponentRegistry;
}

namespace game {

// Registers the engine's components and then the game's.
void registerComponents(engine::ComponentRegistry &registry);

} // namespace game
