// Headless screenshots: a fixed scene drawn by the software renderer, checked pixel by pixel in the PNG.
#include "platform/headless/screenshot.h"

#include "app/lib/scenario.h"
#include "engine/ui/light.h"
#include "engine/ui/ui.h"
#include "support/files.h"
#include "support/scene_fixture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

struct Rgb {
	int r = 0, g = 0, b = 0; // channels 0..255
};

// A PNG loaded back, read a pixel at a time.
class Picture {
public:
	explicit Picture(const fs::path &png)
	{
		if(SDL_Surface *loaded = IMG_Load(png.string().c_str())) {
			surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
			SDL_FreeSurface(loaded);
		}
	}
	~Picture()
	{
		if(surface_)
			SDL_FreeSurface(surface_);
	}
	bool ok() const { return surface_ != nullptr; }
	int w() const { return surface_->w; }
	int h() const { return surface_->h; }
	Rgb at(int x, int y) const
	{
		const auto *p = static_cast<const Uint8 *>(surface_->pixels) + y * surface_->pitch + x * 4;
		return {p[0], p[1], p[2]};
	}

private:
	SDL_Surface *surface_ = nullptr; // RGBA, or nullptr when the file did not load
};

// Whether a pixel is the black background.
bool black(Rgb c)
{
	return c.r < 8 && c.g < 8 && c.b < 8;
}

::testing::AssertionResult near(Rgb got, Rgb want, int tolerance = 3)
{
	if(std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
	   std::abs(got.b - want.b) <= tolerance)
		return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << "), want ("
	                                     << want.r << ", " << want.g << ", " << want.b << ")";
}

// Camera at the origin, 5 units half-height: 72 screen pixels per world unit, world (0, 0) at (640, 360).
// A 100x50 px blue sprite (pixelsPerUnit 100) scaled 2x stands centred at world (2, 1):
// screen x 712..856, y 252..324. A sprite the atlas lacks stands at (-3, -2) as a 1x1 unit box.
// The canvas's left half is a red Image.
constexpr const char *kScene = R"({"name": "Shot", "objects": [
	{"name": "Main Camera", "position": [0, 0, -10], "components": [{"Camera": {"orthoSize": 5, "clearColor": [0, 0, 0, 1]}}]},
	{"name": "Blue", "position": [2, 1, 0], "scale": [2, 2], "components": [{"Sprite": {"sprite": "test/blue"}}]},
	{"name": "Missing", "position": [-3, -2, 0], "components": [{"Sprite": {"sprite": "test/nowhere", "color": [0, 1, 0, 1]}}]},
	{"name": "Canvas", "components": [{"Canvas": {}}], "children": [
		{"name": "Red", "components": [
			{"RectTransform": {"anchorMin": [0, 0], "anchorMax": [0.5, 1], "pivot": [0, 0], "size": [0, 0]}},
			{"Image": {"color": [1, 0, 0, 1]}}
		]}
	]}
]})";

class ScreenshotTest : public test::SceneFixture {
protected:
	ScreenshotTest()
	{
		// A small atlas: a 100x50 blue rectangle in a 192x64 sheet.
		const fs::path atlas = content().root() / "atlas";
		fs::create_directories(atlas);
		SDL_Surface *sheet = SDL_CreateRGBSurfaceWithFormat(0, 192, 64, 32, SDL_PIXELFORMAT_RGBA32);
		SDL_FillRect(sheet, nullptr, SDL_MapRGBA(sheet->format, 0, 0, 0, 0));
		const SDL_Rect blue{4, 6, 100, 50};
		SDL_FillRect(sheet, &blue, SDL_MapRGBA(sheet->format, 0, 0, 255, 255));
		// A 50x50 stripe beside it: its left half white, its right half green.
		const SDL_Rect white{108, 6, 25, 50}, green{133, 6, 25, 50};
		SDL_FillRect(sheet, &white, SDL_MapRGBA(sheet->format, 255, 255, 255, 255));
		SDL_FillRect(sheet, &green, SDL_MapRGBA(sheet->format, 0, 255, 0, 255));
		IMG_SavePNG(sheet, (atlas / "world.png").string().c_str());
		SDL_FreeSurface(sheet);
		std::ofstream(atlas / "atlas.json") << R"({"pixelsPerUnit": 100, "sprites": {
			"test/blue": {"image": "world.png", "x": 4, "y": 6, "w": 100, "h": 50, "pivot": [0.5, 0.5]},
			"test/stripe": {"image": "world.png", "x": 108, "y": 6, "w": 50, "h": 50, "pivot": [0.5, 0.5]}}})";
	}
	test::TempDir out_{"sunfield-shot"}; // where pictures are written
};

TEST_F(ScreenshotTest, DrawsWorldSpritesPlaceholdersAndTheCanvas)
{
	load(kScene);
	step(1);
	std::string error;
	const fs::path png = out_ / "made" / "by" / "shot.png";
	ASSERT_TRUE(platform::saveScreenshot(engine(), png, error)) << error;
	Picture pic(png);
	ASSERT_TRUE(pic.ok()) << IMG_GetError();
	ASSERT_EQ(pic.w(), 1280);
	ASSERT_EQ(pic.h(), 720);

	const Rgb red{255, 0, 0}, blue{0, 0, 255}, black{0, 0, 0}, green{0, 255, 0}, magenta{255, 0, 255};
	// The red image fills the left half and covers the world beneath it.
	for(auto [x, y] : {std::pair{2, 2}, {320, 360}, {637, 717}})
		EXPECT_TRUE(near(pic.at(x, y), red)) << x << "," << y;
	// The blue sprite: its own size from the atlas, times the object's scale, placed by the camera.
	for(auto [x, y] : {std::pair{784, 288}, {714, 254}, {854, 322}})
		EXPECT_TRUE(near(pic.at(x, y), blue)) << x << "," << y;
	for(auto [x, y] : {std::pair{709, 288}, {859, 288}, {784, 249}, {784, 327}, {1000, 500}})
		EXPECT_TRUE(near(pic.at(x, y), black)) << x << "," << y;

	// Move the canvas away to see the placeholder beneath it: its colour inside, magenta at the rim.
	object("Canvas")->setActive(false);
	ASSERT_TRUE(platform::saveScreenshot(engine(), png, error)) << error;
	Picture world(png);
	ASSERT_TRUE(world.ok());
	// World (-3, -2) is screen (424, 504); the box spans 388..460 across and 468..540 down.
	EXPECT_TRUE(near(world.at(424, 504), green));
	EXPECT_TRUE(near(world.at(388, 504), magenta));
	EXPECT_TRUE(near(world.at(424, 539), magenta));
	EXPECT_TRUE(near(world.at(380, 504), black));
}

TEST_F(ScreenshotTest, NightDarkensTheWorldButNotNearALampNorTheUi)
{
	// Darkness 0.5 toward black halves the world's colours; a lamp at the blue sprite brings it back.
	load(R"({"name": "Night", "objects": [
		{"name": "Main Camera", "position": [0, 0, -10], "components": [{"Camera": {"orthoSize": 5, "clearColor": [1, 1, 1, 1]}}]},
		{"name": "Light", "components": [{"AmbientLight": {"tint": [0, 0, 0, 1], "level": 0.5}}]},
		{"name": "Lamp", "position": [4, 0, 0], "components": [{"LightSource": {"radius": 1, "color": [1, 1, 1, 1], "intensity": 1}}]},
		{"name": "Canvas", "components": [{"Canvas": {}}], "children": [
			{"name": "Panel", "components": [
				{"RectTransform": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "size": [100, 100]}},
				{"Image": {"color": [1, 1, 1, 1]}}
			]}
		]}
	]})");
	step(2);
	ASSERT_FLOAT_EQ(first<engine::AmbientLight>()->darkness, 0.5f);
	std::string error;
	const fs::path png = out_ / "night.png";
	ASSERT_TRUE(platform::saveScreenshot(engine(), png, error)) << error;
	Picture pic(png);
	ASSERT_TRUE(pic.ok());
	EXPECT_TRUE(near(pic.at(200, 200), {128, 128, 128}));
	// World (4, 0) is screen (928, 360): the lamp's centre is as bright as day; outside its reach it is night.
	EXPECT_TRUE(near(pic.at(928, 360), {255, 255, 255}, 6));
	EXPECT_TRUE(near(pic.at(928 + 80, 360), {128, 128, 128}));
	// The UI is drawn after the light layer.
	EXPECT_TRUE(near(pic.at(20, 700), {255, 255, 255}));
}

TEST_F(ScreenshotTest, TiledSpritesRepeatAtTheirOwnSizeAndTopDownScenesPutTheLowerInFront)
{
	// 72 px a unit. The stripe is 0.5 units (36 px): tiled over 2 x 0.5 units centred at (0, -3) it lies
	// four times along x 568..712, y 558..594, white then green every 18 px; stretched it would be one
	// white half and one green half. Its cut copy: 1.25 units from x -6 shows two whole copies and a half.
	load(R"({"name": "Tiles", "objects": [
		{"name": "Main Camera", "position": [0, 0, -10], "components": [{"Camera": {"orthoSize": 5, "clearColor": [0, 0, 0, 1], "sortByY": true}}]},
		{"name": "Floor", "position": [0, -3, 0], "components": [{"Sprite": {"sprite": "test/stripe", "tiled": true, "size": [2, 0.5]}}]},
		{"name": "Cut", "position": [-5.375, -3, 0], "components": [{"Sprite": {"sprite": "test/stripe", "tiled": true, "size": [1.25, 0.5]}}]},
		{"name": "Flipped", "position": [0, 3, 0], "scale": [-1, 1], "components": [{"Sprite": {"sprite": "test/stripe", "tiled": true, "size": [1, 0.5]}}]},
		{"name": "Low", "position": [4, 0, 5], "components": [{"Sprite": {"sprite": "test/stripe"}}]},
		{"name": "High", "position": [4.2, 0.2, 0], "components": [{"Sprite": {"sprite": "test/blue"}}]}
	]})");
	step(1);
	std::string error;
	const fs::path png = out_ / "tiles.png";
	ASSERT_TRUE(platform::saveScreenshot(engine(), png, error)) << error;
	Picture pic(png);
	ASSERT_TRUE(pic.ok());
	const Rgb white{255, 255, 255}, green{0, 255, 0}, blue{0, 0, 255};
	for(int k = 0; k < 4; ++k) {
		EXPECT_TRUE(near(pic.at(568 + 36 * k + 9, 576), white, 6)) << "copy " << k;
		EXPECT_TRUE(near(pic.at(568 + 36 * k + 27, 576), green, 6)) << "copy " << k;
	}
	EXPECT_TRUE(black(pic.at(564, 576)));
	EXPECT_TRUE(black(pic.at(716, 576)));
	EXPECT_TRUE(black(pic.at(640, 554)));
	EXPECT_TRUE(black(pic.at(640, 598)));
	// The cut area spans x -6 .. -4.75 (screen 208 .. 298): the third copy keeps only its white half.
	EXPECT_TRUE(near(pic.at(208 + 72 + 9, 576), white, 6));
	EXPECT_TRUE(black(pic.at(302, 576)));
	// A negative x scale flips every copy: green first. Area x -0.5 .. 0.5 at y 3 (screen 604 .. 676, 126 .. 162).
	EXPECT_TRUE(near(pic.at(604 + 9, 144), green, 6));
	EXPECT_TRUE(near(pic.at(604 + 27, 144), white, 6));
	// Of two sprites of one layer and order, the lower stands in front in a top-down scene, whatever its depth.
	// Low (4, 0) covers screen 910..946 x 342..378; High (4.2, 0.2) covers 906..978 x 328..364.
	EXPECT_TRUE(near(pic.at(920, 350), white, 6));
	EXPECT_TRUE(near(pic.at(960, 335), blue));

	// Without sortByY the depth decides: Low is farther (z 5) and goes behind.
	first<engine::Camera>()->sortByY = false;
	ASSERT_TRUE(platform::saveScreenshot(engine(), png, error)) << error;
	Picture byDepth(png);
	ASSERT_TRUE(byDepth.ok());
	EXPECT_TRUE(near(byDepth.at(920, 350), blue));
}

TEST_F(ScreenshotTest, AnOpenScreenIsDrawnOverTheButtonsPlacedAfterIt)
{
	// Two screens filling the window, then a HUD button after them in the hierarchy (a template that
	// brings its own button, placed after the screens), at screen x 100..200, y 100..200.
	load(R"({"name": "Stack", "objects": [
		{"name": "Main Camera", "position": [0, 0, -10], "components": [{"Camera": {"orthoSize": 5, "clearColor": [0, 0, 0, 1]}}]},
		{"name": "Canvas", "components": [{"Canvas": {}}], "children": [
			{"name": "Red Screen", "active": false, "components": [
				{"RectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}},
				{"Image": {"color": [1, 0, 0, 1]}}, {"Screen": {}}]},
			{"name": "Blue Screen", "active": false, "components": [
				{"RectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}},
				{"Image": {"color": [0, 0, 1, 1]}}, {"Screen": {}}]},
			{"name": "Bag", "components": [
				{"RectTransform": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "pos": [100, 520], "size": [100, 100]}},
				{"Image": {"color": [0, 1, 0, 1]}}, {"Button": {}}]}
		]}
	]})");
	const Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255};
	const fs::path png = out_ / "stack.png";
	auto at = [&](int x, int y) {
		step(1);
		std::string error;
		EXPECT_TRUE(platform::saveScreenshot(engine(), png, error)) << error;
		Picture pic(png);
		return pic.ok() ? pic.at(x, y) : Rgb{};
	};
	EXPECT_TRUE(near(at(150, 150), green)); // no screen open: the button shows
	object("Canvas/Blue Screen")->setActive(true);
	EXPECT_TRUE(near(at(150, 150), blue));
	// The screen opened last is on top though it comes first in the hierarchy.
	object("Canvas/Red Screen")->setActive(true);
	EXPECT_TRUE(near(at(150, 150), red));
	EXPECT_TRUE(near(at(640, 360), red));
	object("Canvas/Red Screen")->setActive(false);
	object("Canvas/Blue Screen")->setActive(false);
	EXPECT_TRUE(near(at(150, 150), green)); // closed: the button is back in its place
}

TEST_F(ScreenshotTest, FillImagesCutFromTheLeftAndLabelsAlign)
{
	// Canvas units are pixels on the 1280x720 screen; rectangles are placed from their lower-left corner.
	load(R"({"name": "Bars", "objects": [
		{"name": "Canvas", "components": [{"Canvas": {}}], "children": [
			{"name": "Bar", "components": [
				{"RectTransform": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "pos": [100, 600], "size": [400, 40]}},
				{"Image": {"color": [1, 0, 0, 1], "fill": 0.25}}]},
			{"name": "Empty", "components": [
				{"RectTransform": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "pos": [100, 500], "size": [400, 40]}},
				{"Image": {"color": [1, 0, 0, 1], "fill": 0}}]},
			{"name": "Stripe", "components": [
				{"RectTransform": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "pos": [100, 400], "size": [200, 40]}},
				{"Image": {"sprite": "test/stripe", "fill": 0.5}}]},
			{"name": "Left", "components": [
				{"RectTransform": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "pos": [600, 300], "size": [600, 60]}},
				{"Label": {"text": "Wheat", "fontSize": 40, "align": "left", "color": [1, 1, 1, 1]}}]},
			{"name": "Right", "components": [
				{"RectTransform": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "pos": [600, 200], "size": [600, 60]}},
				{"Label": {"text": "Wheat", "fontSize": 40, "align": "right", "color": [1, 1, 1, 1]}}]}
		]}
	]})");
	step(1);
	std::string error;
	const fs::path png = out_ / "bars.png";
	ASSERT_TRUE(platform::saveScreenshot(engine(), png, error)) << error;
	Picture pic(png);
	ASSERT_TRUE(pic.ok());
	// A quarter of the bar: screen x 100 .. 200, y 80 .. 120.
	EXPECT_TRUE(near(pic.at(102, 100), {255, 0, 0}));
	EXPECT_TRUE(near(pic.at(197, 100), {255, 0, 0}));
	EXPECT_TRUE(black(pic.at(204, 100)));
	EXPECT_TRUE(black(pic.at(300, 100)));
	EXPECT_TRUE(black(pic.at(102, 200))); // an empty bar draws nothing
	// Half of the stripe image is its white half at its own width, not the whole stripe squeezed.
	EXPECT_TRUE(near(pic.at(110, 300), {255, 255, 255}, 6));
	EXPECT_TRUE(near(pic.at(190, 300), {255, 255, 255}, 6));
	EXPECT_TRUE(black(pic.at(210, 300)));
	// The left label's ink starts at its rectangle's left edge, the right label's ends at its right edge.
	auto inkColumns = [&](int y0, int y1) {
		int first = -1, last = -1;
		for(int x = 580; x < 1240; ++x)
			for(int y = y0; y < y1; ++y)
				if(!black(pic.at(x, y))) {
					if(first < 0)
						first = x;
					last = x;
					break;
				}
		return std::pair{first, last};
	};
	const auto [leftFirst, leftLast] = inkColumns(360, 420);
	EXPECT_GE(leftFirst, 600);
	EXPECT_LE(leftFirst, 606);
	EXPECT_LT(leftLast, 800);
	const auto [rightFirst, rightLast] = inkColumns(460, 520);
	EXPECT_GT(rightFirst, 1000);
	EXPECT_LE(rightLast, 1200);
	EXPECT_GE(rightLast, 1194);
}

TEST_F(ScreenshotTest, ScenarioCommandWritesRelativeFilesAndFailsWithAReason)
{
	const fs::path before = fs::current_path();
	fs::current_path(out_);
	const fs::path script = out_ / "shot.scn";
	std::ofstream(script) << "screenshot early.png\n"
	                         "start\n"
	                         "screenshot pics/menu.png\n"
	                         "screenshot /proc/no/such/place.png\n";
	app::ScenarioOptions options;
	options.script = script;
	options.content = SUNFIELD_TEST_CONTENT;
	std::ostringstream out;
	const int rc = app::runScenario(options, out);
	fs::current_path(before);
	EXPECT_EQ(rc, 1) << out.str();
	EXPECT_NE(out.str().find("shot.scn:1: screenshot early.png: no scene is open to draw"), std::string::npos)
	    << out.str();
	EXPECT_NE(
	    out.str().find("shot.scn:3: screenshot pics/menu.png: wrote " + (out_ / "pics/menu.png").string()),
	    std::string::npos)
	    << out.str();
	EXPECT_NE(out.str().find("shot.scn:4: screenshot /proc/no/such/place.png: cannot"), std::string::npos)
	    << out.str();
	EXPECT_NE(out.str().find("0 passed, 2 failed"), std::string::npos) << out.str();
	Picture menu(out_ / "pics" / "menu.png");
	ASSERT_TRUE(menu.ok());
	EXPECT_EQ(menu.w(), 1280);
	EXPECT_EQ(menu.h(), 720);
}

} // namespace
