/*
 * Runs a content folder through the engine's own loaders and gathers the problems in one list, so
 * that a single run reports them together instead of stopping at the first. ContentEngine prepares
 * the ground: the folder's index, the component types, a store and an engine over them.
 * checkContent then builds scenes and templates on that engine, looks at the settings around them,
 * prints the list and returns its length, so 0 means success.
 */
#include "app/lib/check.h"

#include "engine/anim/animator.h"
#include "engine/data/assets.h"
#include "engine/data/content.h"
#include "engine/data/loader.h"
#include "engine/physics/layers.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"
#include "engine/store/save_store.h"
#include "game/ads/ads.h"
#include "game/register_components.h"

#include <fstream>
#include <ostream>
#include <set>
#include <sstream>

namespace app {

namespace {

// Every template name an object entry of the document places ({"template": NAME, ...}).
void collectPlacedTemplates(const engine::Json &j, std::set<std::string> &out)
{
	if(j.is_object()) {
		if(j.contains("template") && j["template"].is_string())
			out.insert(j["template"].get<std::string>());
		// The search also goes below an entry that matched, so a template placed deeper inside it
		// is found too.
		for(const auto &item : j.items())
			collectPlacedTemplates(item.value(), out);
	} else if(j.is_array()) {
		for(const auto &item : j)
			collectPlacedTemplates(item, out);
	}
}

} // namespace

// The engine is declared after the members it is built over, so it is made last and destroyed
// first, while the store, registry and content still stand.
ContentEngine::ContentEngine(const std::filesystem::path &root) : content(root)
{
	content.index(errors);
	game::registerComponents(registry);
	store = engine::SaveStore::inMemory();
	engine = std::make_unique<engine::Engine>(registry, content, *store, 1);
}

int checkContent(const std::filesystem::path &root, std::ostream &out)
{
	ContentEngine ce(root);
	// Already holds what indexing found, so those problems count in the total.
	std::vector<engine::LoadError> &errors = ce.errors;
	engine::Content &content = ce.content;
	engine::ComponentRegistry &registry = ce.registry;
	engine::Engine &engine = *ce.engine;
	// The file is optional: when it cannot be opened the step is skipped without an error. The
	// parsed table is dropped, as only the errors matter here.
	if(std::ifstream physics(root / "physics.json", std::ios::binary); physics) {
		std::stringstream text;
		text << physics.rdbuf();
		engine::LayerTable::parse(text.str(), "physics.json", errors);
	}
	int scenes = 0, templates = 0, anims = 0;
	for(const std::string &name : content.sceneNames()) {
		++scenes;
		buildScene(engine, *content.findScene(name), errors);
	}
	// A template placed by scene data is checked where it is placed (it may name objects of its scene
	// from the root); the others are copied by code, so each must build on its own.
	std::set<std::string> placed;
	for(const std::string &name : content.sceneNames())
		collectPlacedTemplates(content.findScene(name)->doc, placed);
	// Templates place templates too: if A places B, B is left out below and is not built on its
	// own.
	for(const std::string &name : content.templateNames())
		collectPlacedTemplates(content.findTemplate(name)->doc, placed);
	for(const std::string &name : content.templateNames()) {
		++templates;
		if(placed.count(name))
			continue;
		// A fresh scene for each template, so that objects left by one cannot satisfy a lookup
		// made by the next.
		engine::Scene scratch(engine.sceneHost(), "template check", engine.nextSceneSerial());
		instantiateTemplate(scratch, *content.findTemplate(name), nullptr, {}, 0, {}, errors);
	}
	for(const std::string &name : content.animNames()) {
		++anims;
		// A controller that does not load has no events to check; the loader was given the same
		// error list.
		if(auto controller = engine::loadAnimController(content, name, errors))
			engine::checkAnimEvents(*controller, registry, errors);
	}
	for(engine::LoadError &e : game::checkAdSettings(content))
		errors.push_back(std::move(e));
	// Game::start opens this scene at launch, so an empty name counts as a problem just as an
	// unknown one does.
	if(content.startScene().empty() || !content.findScene(content.startScene()))
		errors.push_back({"game.json", "/startScene", "",
		                  "the start scene \"" + content.startScene() + "\" does not exist"});
	for(const engine::LoadError &e : errors)
		out << e.toString() << "\n";
	out << "checked " << scenes << " scenes, " << templates << " templates, " << anims
	    << " animation controllers: " << errors.size() << " problem(s)\n";
	return static_cast<int>(errors.size());
}

} // namespace app
