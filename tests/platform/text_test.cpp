// Labels' text: every stored text of the game has its glyphs in DejaVu Sans, and each distinct line is
// rasterised once however many frames draw it.
#include "engine/data/content.h"
#include "engine/ui/ui.h"
#include "platform/sdl/draw.h"
#include "platform/sdl/text.h"
#include "support/scene_fixture.h"
#include "support/software_canvas.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

TEST(Text, EveryStoredTextOfTheGameHasItsGlyphs)
{
	test_support::SoftwareCanvas canvas(1280, 720);
	ASSERT_NE(canvas.renderer(), nullptr) << SDL_GetError();
	platform::TextCache cache(canvas.renderer());
	ASSERT_TRUE(cache.ok()) << "DejaVu Sans is not installed";
	// The built tables: Persian as stored (presentation forms in display order), drawn as it is.
	for(const char *table : {"en.json", "fa.json"}) {
		const fs::path file = fs::path(SUNFIELD_TEST_CONTENT) / "strings" / table;
		std::ifstream in(file);
		ASSERT_TRUE(in) << file;
		const nlohmann::json texts = nlohmann::json::parse(in);
		int checked = 0;
		for(const auto &[id, text] : texts.items()) {
			if(!text.is_string())
				continue;
			EXPECT_TRUE(cache.missingGlyphs(text.get<std::string>()).empty()) << table << " " << id;
			++checked;
		}
		EXPECT_GT(checked, 10) << table;
	}
	// The check can fail: a character DejaVu Sans lacks (a CJK ideograph) is reported.
	EXPECT_EQ(cache.missingGlyphs("ok \xe4\xb8\x80"), std::u32string(1, U'\u4e00'));
}

class TextCacheTest : public test::SceneFixture {};

TEST_F(TextCacheTest, ALabelIsRasterisedOnceForAllTheFramesThatDrawIt)
{
	load(R"({"name": "Labels", "objects": [
		{"name": "Canvas", "components": [{"Canvas": {}}], "children": [
			{"name": "A", "components": [{"RectTransform": {"size": [300, 60]}}, {"Label": {"text": "Coins 12"}}]},
			{"name": "B", "components": [{"RectTransform": {"pos": [0, 100], "size": [300, 60]}}, {"Label": {"text": "Coins 12"}}]},
			{"name": "C", "components": [{"RectTransform": {"pos": [0, 200], "size": [300, 60]}},
				{"Label": {"text": "\ufed9\ufe8e\ufeb7", "color": [1, 0, 0, 1]}}]}
		]}
	]})");
	step(1);
	test_support::SoftwareCanvas canvas(1280, 720);
	ASSERT_NE(canvas.renderer(), nullptr) << SDL_GetError();
	platform::Drawer drawer(canvas.renderer(), content().root());
	ASSERT_TRUE(drawer.text().ok());
	for(int frame = 0; frame < 5; ++frame)
		drawer.draw(*engine().scene());
	EXPECT_EQ(drawer.stats().labels, 3);
	EXPECT_EQ(drawer.text().rasterised(), 2u); // A and B show the same line
	// A new text is one more line; a change of colour is another.
	component<engine::Label>("Canvas/A")->text = "Coins 13";
	drawer.draw(*engine().scene());
	component<engine::Label>("Canvas/B")->color = {0, 1, 0, 1};
	drawer.draw(*engine().scene());
	drawer.draw(*engine().scene());
	EXPECT_EQ(drawer.text().rasterised(), 4u);
}

} // namespace
