// The browser test's questions to the running game: where to touch, what is open, what is saved.
#include "app/lib/inspect.h"
#include "engine/data/content.h"
#include "engine/runtime/engine.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"
#include "engine/store/save_store.h"
#include "engine/ui/ui.h"
#include "game/register_components.h"

#include <gtest/gtest.h>

namespace {

// Builds an engine over the test content and a store of its own for each test. The content is
// indexed and the components registered before the engine is made from them.
class Inspect : public ::testing::Test {
protected:
	Inspect() : content_(SUNFIELD_TEST_CONTENT), store_(engine::SaveStore::inMemory())
	{
		std::vector<engine::LoadError> errors;
		content_.index(errors);
		game::registerComponents(registry_);
		engine_ = std::make_unique<engine::Engine>(registry_, content_, *store_, 1);
		// The UI scale lives outside the engine, so a value left by another test could change the
		// rects below.
		engine::ui::setScale(1);
	}
	// The engine works on the store above, so it is destroyed first.
	~Inspect() override { engine_.reset(); }

	engine::Content content_;
	engine::ComponentRegistry registry_;
	std::unique_ptr<engine::SaveStore> store_;
	std::unique_ptr<engine::Engine> engine_;
};

TEST_F(Inspect, RectsAreWhereAPressReachesTheWidgetOnAnyScreen)
{
	// On the phone the scale is 1080 / 1280 = 0.84375, so 320 x 90 becomes 270 x 75.9375. The
	// button sits 60 above the middle, which gives 1170 - 60 * 0.84375 = 1119.375.
	const struct {
		engine::Vec2 screen;
		const char *play; // the Play button's middle and size, pixels
	} cases[] = {
	    {{1280, 720}, "640 300 320 90"},
	    {{1080, 2340}, "540 1119.375 270 75.9375"}, // a phone held upright: the design width spans the screen
	};
	for(const auto &c : cases) {
		SCOPED_TRACE(c.play);
		engine_->screenSize = c.screen;
		ASSERT_TRUE(engine_->loadSceneNow("Menu"));
		engine_->frame(1.0 / 60);
		EXPECT_EQ(app::inspect(*engine_, "scene"), "Menu");
		const std::string rect = app::inspect(*engine_, "rect Canvas/Play");
		EXPECT_EQ(rect, c.play);
		float x = 0, y = 0;
		// Only the middle is read back; pressing there tests the reported place against the
		// engine's own hit test.
		ASSERT_EQ(std::sscanf(rect.c_str(), "%f %f", &x, &y), 2);
		const engine::PointerTarget at = engine_->pointerTargetAt({x, y});
		ASSERT_TRUE(at.object);
		EXPECT_EQ(at.object->path(), "Canvas/Play");
	}
	// An absent object answers "none", an unknown question an error. The name is the rest of the
	// line, so it may hold spaces, as in "Main Camera".
	EXPECT_EQ(app::inspect(*engine_, "rect Canvas/Nowhere"), "none");
	EXPECT_EQ(app::inspect(*engine_, "active Canvas/Exit"), "true");
	EXPECT_EQ(app::inspect(*engine_, "position Main Camera"), "0 0");
	EXPECT_EQ(app::inspect(*engine_, "text Canvas/Title"), "Sunfield");
	EXPECT_EQ(app::inspect(*engine_, "text Canvas/Play"), "none") << "no label of its own";
	EXPECT_EQ(app::inspect(*engine_, "colour Canvas/Play"), "error: unknown question \"colour\"");
}

TEST_F(Inspect, SavedValuesReadAsTheStoreHasThem)
{
	// The values go straight into the store; no scene has to be loaded to ask for them.
	store_->setInt("Day", 3);
	store_->setFloat("PosXMap", -2.5f);
	store_->setString("Zabane Bazi", "English");
	EXPECT_EQ(app::inspect(*engine_, "int Day"), "3");
	EXPECT_EQ(app::inspect(*engine_, "float PosXMap"), "-2.5");
	EXPECT_EQ(app::inspect(*engine_, "string Zabane Bazi"), "English");
	EXPECT_EQ(app::inspect(*engine_, "int Missing"), "0");
	// Values can be read before they are written out; flush() turns this answer to true.
	EXPECT_EQ(app::inspect(*engine_, "written"), "false");
	store_->flush();
	EXPECT_EQ(app::inspect(*engine_, "written"), "true");
}

TEST_F(Inspect, TheExitButtonHidesWhereTheGameCannotCloseItself)
{
	// Set before the scene loads. The first test leaves the default and finds Exit active; Play is
	// checked below to show that the rest of the menu stays.
	engine_->canQuit = false;
	ASSERT_TRUE(engine_->loadSceneNow("Menu"));
	engine_->frame(1.0 / 60);
	EXPECT_EQ(app::inspect(*engine_, "active Canvas/Exit"), "false");
	EXPECT_EQ(app::inspect(*engine_, "active Canvas/Play"), "true");
}

} // namespace
