// Every screen of every shipped scene, opened in turn: the back key closes it through its own close (the
// death screen and cut-scenes stay), and so does a key of the action that opens it.

#include "engine/data/content.h"
#include "engine/data/load_error.h"
#include "engine/runtime/engine.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/store/save_store.h"
#include "engine/ui/screen.h"
#include "game/register_components.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using engine::GameObject;

class ShippedScreens : public ::testing::Test {
protected:
	ShippedScreens() : content_(SUNFIELD_TEST_CONTENT)
	{
		std::vector<engine::LoadError> errors;
		content_.index(errors);
		game::registerComponents(registry_);
	}

	// A key of the action that presses no focused button (Enter is "use" and "confirm" both).
	static std::string keyOf(const engine::Input &input, const std::string &action)
	{
		std::vector<std::string> confirm;
		for(const engine::ActionBinding &b : input.bindings)
			if(b.action == "confirm")
				confirm = b.keys;
		for(const engine::ActionBinding &b : input.bindings)
			if(b.action == action)
				for(const std::string &key : b.keys)
					if(std::find(confirm.begin(), confirm.end(), key) == confirm.end())
						return key;
		return "";
	}

	static void press(engine::Engine &engine, const std::string &key)
	{
		engine.input.keyDown(key);
		engine.frame(1.0 / 60);
		engine.input.keyUp(key);
		for(int i = 0; i < 45; ++i) // closing animations run out
			engine.frame(1.0 / 60);
	}

	// Opens a screen as the game does where its close says how: an open-or-close operation given false is
	// given true, a CloseX has its OpenX called; otherwise its object and its hidden parents are shown.
	static void open(engine::Engine &engine, engine::Screen &screen)
	{
		bool called = false;
		for(engine::Call call : screen.close) {
			bool flipped = false;
			for(engine::Value &arg : call.args)
				if(arg.kind == engine::Value::Kind::Bool && !arg.b)
					arg.b = flipped = true;
			if(!flipped && call.op && call.op->name.starts_with("Close") && call.type)
				if(const engine::OperationInfo *op = call.type->operation("Open" + call.op->name.substr(5)))
					call.op = op, flipped = true;
			if(flipped) {
				call.invoke();
				called = true;
			}
		}
		if(!called)
			for(GameObject *o = &screen.object(); o; o = o->parent())
				o->setActive(true);
		for(int i = 0; i < 30; ++i) // opening animations run out
			engine.frame(1.0 / 60);
	}

	// Whether a screen is open and on top (a close may open the next screen over it: a sale's summary).
	static bool onTop(engine::Engine &engine, const engine::Screen &screen)
	{
		const engine::ScreenStack *stack = engine::ui::screensOf(*engine.scene());
		return screen.open && stack && stack->top() == &screen;
	}

	engine::Content content_;
	engine::ComponentRegistry registry_;
};

TEST_F(ShippedScreens, EachClosesWithBackAndWithTheKeyThatOpensIt)
{
	int checked = 0;
	for(const std::string &name : content_.sceneNames()) {
		auto store = engine::SaveStore::inMemory();
		store->setString("Zabane Bazi", "English");
		store->setInt("Day", 1);
		store->setInt("Hours", 9);
		engine::Engine engine(registry_, content_, *store, 1);
		// The scene is built again when a screen before left it so that the next one cannot open.
		std::vector<engine::Ref<engine::Screen>> screens;
		auto fresh = [&] {
			std::vector<engine::LoadError> errors;
			EXPECT_TRUE(engine.loadSceneNow(name, &errors)) << name;
			engine.frame(1.0 / 60);
			engine.frame(1.0 / 60);
			screens.clear();
			for(engine::Screen *screen : engine.scene()->findComponents<engine::Screen>(true))
				screens.push_back(engine::refTo<engine::Screen>(screen));
		};
		// Opens screen i and presses the key; "" when it did what it should, else what went wrong.
		auto attempt = [&](std::size_t i, const std::string &key) -> std::string {
			if(!screens[i].get())
				fresh(); // a close before left the scene
			engine::Screen *screen = screens[i].get();
			open(engine, *screen);
			const std::string where = name + " " + screen->object().path();
			if(!onTop(engine, *screen))
				return where + " does not open";
			press(engine, key);
			if(!screens[i].get())
				return ""; // it closed by leaving the scene (a mini-game's way out)
			std::string wrong;
			if((screen->back || key != "escape") && onTop(engine, *screen))
				wrong = where + " stays open after " + key;
			if(!screen->back && key == "escape" && !onTop(engine, *screen))
				wrong = where + " must be answered, not closed by " + key;
			// What the key left open is closed, or at least hidden, for the next screen.
			for(const engine::Ref<engine::Screen> &left :
			    std::vector(engine::ui::screensOf(*engine.scene())->open()))
				if(engine::Screen *o = left.get()) {
					o->Close();
					if(o->open)
						o->object().setActive(false);
				}
			engine.frame(1.0 / 60);
			return wrong;
		};
		fresh();
		const std::size_t count = screens.size();
		for(std::size_t i = 0; i < count; ++i) {
			if(!screens[i].get())
				fresh();
			if(screens[i]->open)
				continue; // the language panel, answered by a choice
			std::vector<std::string> keys{"escape"};
			if(!screens[i]->action.empty())
				keys.push_back(keyOf(engine.input, screens[i]->action));
			for(const std::string &key : keys) {
				std::string wrong = attempt(i, key);
				if(!wrong.empty()) { // once more on a fresh scene: an earlier screen may have left its mark
					fresh();
					wrong = attempt(i, key);
				}
				EXPECT_EQ(wrong, "");
				++checked;
			}
		}
	}
	EXPECT_GT(checked, 20);
}

} // namespace
