/*
 * Drives a headless engine from inline JSON over a scratch content folder and an in-memory store.
 * A scene is added to the content, loaded by the name in its JSON and advanced in fixed frames;
 * load errors become test failures or are returned as text. The engine is built on first use,
 * which leaves room to register component types before it.
 */
#include "support/scene_fixture.h"

#include "engine/data/loader.h"
#include "engine/ui/ui.h"
#include "game/register_components.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace test {

namespace fs = std::filesystem;

SceneFixture::SceneFixture()
{
	fs::create_directories(dir_ / "anims");
	game::registerComponents(registry_);
	engine::ui::setScale(1); // the design size, whatever an earlier test left
	content_ = std::make_unique<engine::Content>(dir_);
	store_ = engine::SaveStore::inMemory();
}

SceneFixture::~SceneFixture()
{
	// The engine was built on references to the registry, content and store, so it goes before
	// them.
	engine_.reset();
}

void SceneFixture::ensureEngine()
{
	if(!engine_)
		engine_ = std::make_unique<engine::Engine>(registry_, *content_, *store_, 1);
}

void SceneFixture::addTemplate(const std::string &name, const std::string &json)
{
	std::vector<engine::LoadError> errors;
	content_->addTemplate(name, json, errors);
	for(const auto &e : errors)
		ADD_FAILURE() << e.toString();
}

void SceneFixture::addAnim(const std::string &name, const std::string &json)
{
	// The file must be in place before index is called. The stream does not make folders, which is
	// why the constructor creates anims.
	std::ofstream(dir_ / "anims" / (name + ".json")) << json;
	std::vector<engine::LoadError> errors;
	content_->index(errors);
	for(const auto &e : errors)
		ADD_FAILURE() << e.toString();
}

void SceneFixture::addScene(const std::string &json)
{
	std::vector<engine::LoadError> errors;
	content_->addScene(json, errors);
	for(const auto &e : errors)
		ADD_FAILURE() << e.toString();
}

engine::Scene &SceneFixture::load(const std::string &json)
{
	ensureEngine();
	std::vector<engine::LoadError> errors;
	content_->addScene(json, errors, "test.json");
	// A scene without a name is asked for as an empty string.
	const std::string name = nlohmann::json::parse(json).value("name", "");
	std::vector<engine::LoadError> loadErrors;
	if(!engine_->loadSceneNow(name, &loadErrors))
		for(const auto &e : loadErrors)
			ADD_FAILURE() << e.toString();
	for(const auto &e : errors)
		ADD_FAILURE() << e.toString();
	return *engine_->scene();
}

std::vector<std::string> SceneFixture::loadErrors(const std::string &json)
{
	ensureEngine();
	std::vector<engine::LoadError> errors;
	content_->addScene(json, errors, "test.json");
	const std::string name = nlohmann::json::parse(json).value("name", "");
	std::vector<engine::LoadError> loadErrors;
	engine_->loadSceneNow(name, &loadErrors);
	// Errors from adding the scene come first, then those from loading it.
	errors.insert(errors.end(), loadErrors.begin(), loadErrors.end());
	std::vector<std::string> out;
	for(const auto &e : errors)
		out.push_back(e.toString());
	return out;
}

void SceneFixture::step(int frames)
{
	ensureEngine();
	for(int i = 0; i < frames; ++i)
		engine_->frame(1.0 / 60.0);
}

void SceneFixture::tap(const std::string &path)
{
	engine::GameObject *o = object(path);
	// A failed ASSERT returns from tap alone; the calling test carries on.
	ASSERT_NE(o, nullptr) << path;
	engine::Rect r;
	ASSERT_TRUE(engine::ui::rectOf(*o, engine_->screenSize, r)) << path << " is not on a canvas";
	const engine::Vec2 at = engine::ui::canvasToScreen(r.center(), engine_->screenSize);
	// Both events carry pointer id 1 and are queued before the single frame below.
	engine_->queuePointer({engine::PointerEvent::Kind::Down, 1, at});
	engine_->queuePointer({engine::PointerEvent::Kind::Up, 1, at});
	step(1);
}

} // namespace test
