#pragma once
// SceneFixture: a scene from inline JSON on the headless engine, with a fresh in-memory store.

#include "engine/data/content.h"
#include "engine/runtime/engine.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene.h"
#include "engine/store/save_store.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace test {

class SceneFixture : public ::testing::Test {
protected:
	SceneFixture();
	~SceneFixture() override;

	// Registers extra component types before the first load (the game's are registered already).
	engine::ComponentRegistry &registry() { return registry_; }
	// Adds a template by name from JSON.
	void addTemplate(const std::string &name, const std::string &json);
	// Adds an animation controller by name from JSON (written to a scratch content folder).
	void addAnim(const std::string &name, const std::string &json);
	// Adds a scene from JSON; it can then be loaded by name like content scenes.
	void addScene(const std::string &json);
	// Builds the scene from JSON and makes it active at once; fails the test on load errors.
	engine::Scene &load(const std::string &json);
	// Load errors of a scene that must not start, as text lines.
	std::vector<std::string> loadErrors(const std::string &json);
	// Runs frames of 1/60 s.
	void step(int frames = 1);
	void seconds(double s) { step(static_cast<int>(s * 60 + 0.5)); }

	engine::Scene &scene() { return *engine_->scene(); }
	engine::Engine &engine() { return *engine_; }
	engine::SaveStore &store() { return *store_; }
	engine::Content &content() { return *content_; }
	engine::GameObject *object(const std::string &path) { return scene().findPath(path); }
	template <class T>
	T *component(const std::string &path)
	{
		engine::GameObject *o = object(path);
		return o ? o->get<T>() : nullptr;
	}
	template <class T>
	T *first()
	{
		return scene().findComponent<T>(true);
	}
	// Presses and releases at the centre of a UI object in one frame.
	void tap(const std::string &path);
	// Objects of the open scene with this name that are not destroyed (copies of a template, say).
	int named(const std::string &name)
	{
		int n = 0;
		scene().forEachObject([&](engine::GameObject &o) {
			n += o.name == name && !o.destroyed();
			return true;
		});
		return n;
	}

private:
	void ensureEngine();

	TempDir dir_{"sunfield-fixture"};          // scratch content folder
	engine::ComponentRegistry registry_;       // engine and game types
	std::unique_ptr<engine::Content> content_; // scratch content
	std::unique_ptr<engine::SaveStore> store_; // in memory
	std::unique_ptr<engine::Engine> engine_;   // made on first use
};

} // namespace test
