#pragma once
// SceneHost: what scenes and components reach of the engine that runs them, handed to each scene when it
// is made. The engine fills it in; the scene floor knows no more of the engine than this.

#include "engine/core/math.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ComponentRegistry;
class Engine;
class GameObject;
class Rng;
class SaveStore;
class Scene;
struct FrameTime;
struct TemplateAsset;
struct TemplateRef;

// Finds and copies templates; the content loader is the one kind.
class TemplateSource {
public:
	virtual ~TemplateSource() = default;
	// A template by name, or nullptr.
	virtual const TemplateAsset *findTemplate(std::string_view name) const = 0;
	virtual std::vector<std::string> templateNames() const = 0;
	// Copies a template at a position and rotation under a parent; nullptr (the errors logged) if it failed.
	virtual GameObject *instantiate(Scene &scene, const TemplateRef &tmpl, Vec3 position, float rotation,
	                                GameObject *parent, std::string name) = 0;
};

struct SceneHost {
	Engine *engine = nullptr;                    // the engine running the scene, for the floors above
	const ComponentRegistry *registry = nullptr; // component types
	SaveStore *store = nullptr;                  // the saved game
	Rng *rng = nullptr;                          // the run's one generator
	const FrameTime *time = nullptr;             // this frame's times
	TemplateSource *templates = nullptr;         // finds and copies templates
};

} // namespace engine
