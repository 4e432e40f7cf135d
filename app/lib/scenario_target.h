#pragma once
// Scenario targets: finding the object a TARGET word names, its fields, and where a finger presses it.

#include "engine/core/math.h"
#include "engine/scene/value.h"

#include <string>

namespace engine {
class Component;
class Engine;
class ComponentRegistry;
struct ComponentType;
struct FieldInfo;
class GameObject;
class Scene;
} // namespace engine

namespace app::scenario {

struct Target {
	engine::GameObject *object = nullptr;        // what the target names, or nullptr
	const engine::ComponentType *type = nullptr; // the TYPE it was found by, if any
	std::string error;                           // why it did not resolve
};

struct FieldRef {
	engine::Component *component = nullptr;   // whose field
	const engine::FieldInfo *field = nullptr; // which field
	int index = -1;                           // list element, or -1
	std::string error;                        // why it was not found
};

// Finds what a TARGET word names in the open scene (a path, TYPE, TYPE#K, TYPE[FIELD=VALUE], TYPE.FIELD).
// TYPE forms see inactive objects only with includeInactive. Throws Malformed for a badly written TYPE form.
Target resolveTarget(engine::Scene *scene, const engine::ComponentRegistry &registry,
                     const std::string &target, bool includeInactive);

// Finds FIELD, FIELD[I], TYPE.FIELD or TYPE.FIELD[I] on a resolved target.
FieldRef findField(const engine::ComponentRegistry &registry, const Target &t, const std::string &spec);

// The field's value, or its list element (None when there is no such element).
engine::Value readField(const FieldRef &f);

// Whether a value read from the game matches one written in a script; numbers within tol.
bool sameValue(engine::Scene *scene, const engine::Value &got, const engine::Value &want, double tol);

// A value as the runner prints it: references as object paths or none, lists in brackets.
std::string showValue(const engine::Value &v);

// The screen point at the centre of a UI object's rectangle, and the rectangle; false when it has none.
bool uiPoint(engine::GameObject &o, engine::Vec2 screenSize, engine::Vec2 &screen, engine::Rect *rect);

// Where a world object is pressed: the middle of its first live collider's shape (which an offset may
// put away from the object's origin), else its origin.
engine::Vec2 worldPressPoint(const engine::GameObject &o);

// Where `tap`, `hold` and `drag` press an active object: the centre of a UI object's rectangle, else a world
// object's press point through the main camera. Empty when a player's finger there would press it; else why
// not (inactive, no camera, off screen, the press would go to another object, not interactable), in the
// words of the runner's failed check, `command` and the object's path first.
std::string pressPoint(engine::Engine &engine, const std::string &command, engine::GameObject &o,
                       engine::Vec2 &screen);

} // namespace app::scenario
