// Scene data from outside: either a located error or a scene that starts and runs.

#include "engine/core/log.h"
#include "engine/data/assets.h"
#include "engine/data/content.h"
#include "engine/data/json_parse.h"
#include "engine/data/loader.h"
#include "engine/runtime/engine.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"
#include "engine/store/save_store.h"
#include "engine/ui/ui.h"
#include "fuzz/targets.h"
#include "game/register_components.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

namespace {

// The game's component types and the shipped content, read once: the templates a fuzzed scene copies.
struct Shipped {
	engine::ComponentRegistry registry; // engine and game types
	engine::Content content;            // the built content folder

	Shipped() : content(contentFolder())
	{
		game::registerComponents(registry);
		std::vector<engine::LoadError> errors;
		if(!content.index(errors))
			fail("the shipped content does not load: " +
			     (errors.empty() ? std::string("no reason given") : errors.front().toString()));
	}
};

Shipped &shipped()
{
	static Shipped s;
	return s;
}

// Every error must say which file it is about and what is wrong.
void requireLocated(const std::vector<engine::LoadError> &errors, const char *what)
{
	if(errors.empty())
		fail(std::string(what) + " failed without an error");
	for(const engine::LoadError &e : errors)
		if(e.file.empty() || e.message.empty())
			fail(std::string(what) + " gave an error without a file or a message: " + e.toString());
}

// A scene with nothing in it, for a template to be copied into.
const char *const kYard = R"({"name": "FuzzYard", "objects": []})";

} // namespace

void sceneLoad(const std::uint8_t *data, std::size_t size)
{
	Shipped &s = shipped();
	QuietLog quiet;
	const std::string_view text(reinterpret_cast<const char *>(data), size);
	engine::ui::setScale(1);
	auto store = engine::SaveStore::inMemory();
	engine::Engine engine(s.registry, s.content, *store, 1);

	// The input goes into a scratch content of its own, read by the content's own rules, so the shipped
	// content stays as it was; what it copies comes from the shipped templates.
	engine::Content scratch(scratchFolder());
	std::vector<engine::LoadError> errors;
	engine::Json doc;
	const bool isScene =
	    engine::parseJson(text, "probe.json", doc, errors) && doc.is_object() && doc.contains("objects");
	errors.clear();
	if(isScene) {
		scratch.addScene(text, errors, "scenes/fuzz.json");
		if(!errors.empty()) {
			requireLocated(errors, "reading the scene");
			return;
		}
		const std::vector<std::string> names = scratch.sceneNames();
		if(names.size() != 1)
			fail("a scene read without errors was not kept");
		std::unique_ptr<engine::Scene> scene =
		    engine::buildScene(engine, *scratch.findScene(names[0]), errors);
		if(!scene) {
			requireLocated(errors, "building the scene");
			return;
		}
		if(!errors.empty())
			fail("a scene was built despite errors: " + errors.front().toString());
		engine.installScene(std::move(scene));
	} else {
		scratch.addTemplate("Fuzz", text, errors);
		if(!errors.empty()) {
			requireLocated(errors, "reading the template");
			return;
		}
		scratch.addScene(kYard, errors);
		engine.installScene(engine::buildScene(engine, *scratch.findScene("FuzzYard"), errors));
		engine::GameObject *o = engine::instantiateTemplate(*engine.scene(), *scratch.findTemplate("Fuzz"),
		                                                    nullptr, {0, 0, 0}, 0, "", errors);
		if(!o) {
			requireLocated(errors, "copying the template");
			return;
		}
		if(!errors.empty())
			fail("a template was copied despite errors: " + errors.front().toString());
	}
	for(int i = 0; i < 2; ++i)
		engine.frame(1.0 / 60.0);
}

} // namespace fuzz
