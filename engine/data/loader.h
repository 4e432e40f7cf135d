#pragma once
// Builds scenes and template copies from content documents, collecting located errors.

#include "engine/core/math.h"
#include "engine/data/load_error.h"
#include "engine/scene/host.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Content;
class Engine;
class Scene;
class GameObject;
struct SceneAsset;
struct TemplateAsset;

// Parses and resolves a whole scene; returns nullptr (with errors) if anything is wrong.
// No hook has run yet: the engine installs the scene and then calls finishScene.
std::unique_ptr<Scene> buildScene(Engine &engine, const SceneAsset &asset, std::vector<LoadError> &errors);
// onCreate and onShown for every object of a freshly built scene.
void finishScene(Scene &scene);
// Copies a template into a scene; its components have had onCreate when this returns.
GameObject *instantiateTemplate(Scene &scene, const TemplateAsset &asset, GameObject *parent, Vec3 position,
                                float rotation, std::string name, std::vector<LoadError> &errors);

// The templates of a content folder, as scenes find and copy them.
class ContentTemplates final : public TemplateSource {
public:
	explicit ContentTemplates(Content &content);
	const TemplateAsset *findTemplate(std::string_view name) const override;
	std::vector<std::string> templateNames() const override;
	GameObject *instantiate(Scene &scene, const TemplateRef &tmpl, Vec3 position, float rotation,
	                        GameObject *parent, std::string name) override;

private:
	Content &content_; // where the templates are
};

} // namespace engine
