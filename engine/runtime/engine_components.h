#pragma once
// The engine's own component types, registered before the game's.

namespace engine {

class ComponentRegistry;

void registerEngineComponents(ComponentRegistry &registry);

} // namespace engine
