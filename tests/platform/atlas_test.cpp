// The atlas's sheets when only some decode early: every sprite still draws from its own sheet, and the
// start screen's sprites are found from its document and templates.
#include "engine/data/content.h"
#include "engine/data/load_error.h"
#include "platform/sdl/atlas.h"
#include "support/software_canvas.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(AtlasEarly, SheetsLeftOutOfTheEarlyDecodingStillDrawTheirOwnPixels)
{
	test_support::SoftwareCanvas canvas(64, 64);
	ASSERT_NE(canvas.renderer(), nullptr) << SDL_GetError();
	const fs::path content = SUNFIELD_TEST_CONTENT;
	// One sheet decoding early; the others wait, some for decodeAhead and one until it is first drawn.
	platform::AtlasDecoding early(content, {"ui/button_green"});
	platform::Atlas atlas(canvas.renderer(), content, &early);
	ASSERT_EQ(atlas.error(), "");
	const platform::AtlasSprite *button = atlas.find("ui/button_green");
	const platform::AtlasSprite *tree = atlas.find("trees/tree");
	ASSERT_NE(button, nullptr);
	ASSERT_NE(tree, nullptr);
	EXPECT_NE(button->texture, nullptr);
	EXPECT_NE(tree->texture, nullptr);
	EXPECT_NE(button->texture, tree->texture) << "the interface and the world lie on different sheets";
	EXPECT_GT(tree->average.a, 0) << "its colour was read from its decoded sheet";
	atlas.decodeAhead();
	const platform::AtlasSprite *house = atlas.find("house/bed");
	ASSERT_NE(house, nullptr);
	EXPECT_NE(house->texture, nullptr);
	EXPECT_EQ(atlas.sheets().size(), 3u) << "only the sheets drawn from became textures";
}

TEST(AtlasEarly, TheStartScreenDrawsFromTheInterfaceSheetAlone)
{
	engine::Content content(SUNFIELD_TEST_CONTENT);
	std::vector<engine::LoadError> errors;
	ASSERT_TRUE(content.index(errors));
	const std::vector<std::string> names = platform::spritesNamedBy(content, content.startScene());
	// Its own buttons, the scenery and what its templates (the settings screen) bring.
	for(const char *name : {"ui/button_green", "ground/field", "sky/sun", "ui/panel"})
		EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
	test_support::SoftwareCanvas canvas(64, 64);
	ASSERT_NE(canvas.renderer(), nullptr) << SDL_GetError();
	platform::Atlas atlas(canvas.renderer(), SUNFIELD_TEST_CONTENT);
	std::set<SDL_Texture *> sheets;
	for(const std::string &name : names)
		if(const platform::AtlasSprite *a = atlas.find(name))
			sheets.insert(a->texture);
	// The start menu waits for every sheet it draws from; content/art/pages.txt puts them on one.
	EXPECT_EQ(sheets.size(), 1u);
	EXPECT_TRUE(platform::spritesNamedBy(content, "no such scene").empty());
}

} // namespace
