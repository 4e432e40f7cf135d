// The atlas build step: shelf packing, reading SVG root elements, a real build from small SVGs (index,
// pixels, pages, rebuilds, errors naming the file), and the game's own atlas covering every scene sprite.
#include "atlas/atlas.h"
#include "support/files.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Two rectangles count as overlapping when fewer than gap pixels lie between them on both axes.
// With gap 2, one at x 0 and 10 wide reaches 12, so a neighbour at x 12 is apart (12 < 12 is
// false) and one at x 11 overlaps if their rows meet too.
bool overlap(const atlas::Rect &a, const atlas::Rect &b, int gap)
{
	return a.x < b.x + b.w + gap && b.x < a.x + a.w + gap && a.y < b.y + b.h + gap && b.y < a.y + a.h + gap;
}

// Rectangles on the same page keep `gap` pixels apart and `edge` pixels from the page's sides.
void expectPacked(const std::vector<atlas::Rect> &rects, const std::vector<int> &page,
                  const std::vector<int> &pageW, const std::vector<int> &pageH, int gap, int edge)
{
	for(std::size_t i = 0; i < rects.size(); ++i) {
		const atlas::Rect &r = rects[i];
		EXPECT_GE(r.x, edge) << i;
		EXPECT_GE(r.y, edge) << i;
		EXPECT_LE(r.x + r.w + edge, pageW[page[i]]) << i;
		EXPECT_LE(r.y + r.h + edge, pageH[page[i]]) << i;
		// Starting at i + 1 checks each pair once, as overlap gives the same answer either way
		// round. Rectangles on different pages may share coordinates, so those pairs are skipped.
		for(std::size_t j = i + 1; j < rects.size(); ++j) {
			if(page[i] == page[j]) {
				EXPECT_FALSE(overlap(r, rects[j], gap)) << i << " and " << j;
			}
		}
	}
}

TEST(AtlasPack, ManySizesSpillOntoMorePagesWithoutOverlap)
{
	std::mt19937 rng(7);
	std::uniform_int_distribution<int> side(1, 120);
	std::vector<atlas::Rect> sizes;
	for(int i = 0; i < 300; ++i)
		sizes.push_back({0, 0, side(rng), side(rng)});
	sizes.push_back({0, 0, 252, 10}); // exactly as wide as a page allows
	sizes.push_back({0, 0, 10, 252}); // exactly as tall
	const atlas::Packing p = atlas::pack(sizes, 256, 2);
	ASSERT_EQ(p.rects.size(), sizes.size());
	// Sides average 60.5, so 300 sprites cover about 1.1 million pixels, while one 256x256 page
	// holds 65,536.
	EXPECT_GT(p.pageWidth.size(), 1u) << "300 sprites of up to 120x120 cannot share one 256x256 page";
	for(std::size_t k = 0; k < p.pageWidth.size(); ++k) {
		EXPECT_LE(p.pageWidth[k], 256);
		EXPECT_LE(p.pageHeight[k], 256);
	}
	for(std::size_t i = 0; i < sizes.size(); ++i) {
		EXPECT_EQ(p.rects[i].w, sizes[i].w);
		EXPECT_EQ(p.rects[i].h, sizes[i].h);
	}
	expectPacked(p.rects, p.page, p.pageWidth, p.pageHeight, 2, 2);
}

TEST(AtlasPack, SmallSetStaysOnOneSmallPage)
{
	const atlas::Packing p = atlas::pack({{0, 0, 10, 10}, {0, 0, 20, 5}, {0, 0, 5, 30}}, 2048, 2);
	// The limit is 2048, yet the page must shrink to its contents. Even in one row the three need
	// 10 + 20 + 5 wide plus two gaps and two edges of 2, which is 43, and 30 + 4 = 34 high, so 64
	// is enough both ways.
	ASSERT_EQ(p.pageWidth.size(), 1u);
	EXPECT_LE(p.pageWidth[0], 64);
	EXPECT_LE(p.pageHeight[0], 64);
	expectPacked(p.rects, p.page, p.pageWidth, p.pageHeight, 2, 2);
}

TEST(AtlasSvg, RootElementSizeAndPivot)
{
	// A width of 0 marks a case that must fail, and a negative px one without a pivot, so a pivot
	// of 0 still counts as given.
	struct Case {
		std::string svg;   // text
		std::string error; // part of the error, "" for none
		float w, h;        // expected size when fine
		double px, py;     // expected pivot; negative for none
	};
	// The accepted texts vary the form: a prolog and comment before the root, either kind of
	// quotes, a px suffix, attributes in either order, and a pivot split by a space or a comma.
	const std::vector<Case> cases = {
	    {R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="140"/>)", "", 100, 140, -1, -1},
	    {"<?xml version=\"1.0\"?>\n<!-- a tree -->\n<svg width='200px' height='300px'\n\tdata-pivot='0.5 "
	     "0.1'>"
	     "<svgx/></svg>",
	     "", 200, 300, 0.5, 0.1},
	    {R"(<svg data-pivot="0,1" height="8" width="9">)", "", 9, 8, 0, 1},
	    {R"(<svg width="100%" height="140">)", "width and height in pixels", 0, 0, -1, -1},
	    {R"(<svg height="140">)", "width and height in pixels", 0, 0, -1, -1},
	    {R"(<svg width="10" height="10" data-pivot="0.5">)", "data-pivot", 0, 0, -1, -1},
	    {R"(<svg width="10" height="10" data-pivot="0.5 1.5">)", "data-pivot", 0, 0, -1, -1},
	    {R"(<svg width="10" height="10" data-pivot="0.5 0.5 0">)", "data-pivot", 0, 0, -1, -1},
	    {R"(<svg width="10 height="10">)", "", 0, 0, -1, -1}, // broken quoting: some error
	    {R"(<rect width="10" height="10"/>)", "no <svg>", 0, 0, -1, -1},
	};
	for(const Case &c : cases) {
		atlas::SvgInfo info;
		const std::string err = atlas::readSvgInfo(c.svg, info);
		if(c.w == 0) {
			EXPECT_NE(err, "") << c.svg;
			// An empty c.error is found at position 0 in whatever text came back, so for the
			// broken quoting the check above is the one that counts.
			EXPECT_NE(err.find(c.error), std::string::npos) << c.svg << " gave " << err;
			continue;
		}
		ASSERT_EQ(err, "") << c.svg;
		EXPECT_EQ(info.width, c.w) << c.svg;
		EXPECT_EQ(info.height, c.h) << c.svg;
		ASSERT_EQ(info.pivot.has_value(), c.px >= 0) << c.svg;
		if(info.pivot) {
			EXPECT_DOUBLE_EQ(info.pivot->x, c.px) << c.svg;
			EXPECT_DOUBLE_EQ(info.pivot->y, c.py) << c.svg;
		}
	}
}

TEST(AtlasPages, FoldersMapToPagesAndTheRestToWorld)
{
	std::string err;
	// Each line maps a folder to a page. The text mixes in a comment line, a blank line, doubled
	// spaces and a trailing comment, none of which may cause an error.
	const auto pages = atlas::parsePages("# comment\nui ui\n\nhouse  interior # inside\n", err);
	ASSERT_EQ(err, "");
	EXPECT_EQ(atlas::pageGroup("ui/button_green", pages), "ui");
	EXPECT_EQ(atlas::pageGroup("ui/icons/heart", pages), "ui");
	EXPECT_EQ(atlas::pageGroup("house/floor_wood", pages), "interior");
	EXPECT_EQ(atlas::pageGroup("trees/oak", pages), "world");
	// Matching goes by whole path parts: uix begins with ui but is another folder, so it falls
	// back to world.
	EXPECT_EQ(atlas::pageGroup("uix/thing", pages), "world");
	// A single sprite or an inner folder can go to a page of its own; the most particular line wins.
	const auto particular = atlas::parsePages("ground ground\nground/field ui\nsky/night/moon ui\n", err);
	ASSERT_EQ(err, "");
	EXPECT_EQ(atlas::pageGroup("ground/field", particular), "ui");
	// ground/fields is not inside ground/field, so the shorter ground line takes it, while
	// ground/field/edge below is inside and goes to ui.
	EXPECT_EQ(atlas::pageGroup("ground/fields", particular), "ground");
	EXPECT_EQ(atlas::pageGroup("ground/field/edge", particular), "ui");
	EXPECT_EQ(atlas::pageGroup("sky/night/moon", particular), "ui");
	EXPECT_EQ(atlas::pageGroup("sky/night/star", particular), "world");
	EXPECT_EQ(atlas::pageGroup("sky/sun", particular), "world");
	// One word, three words, and a page name with a slash are refused. Clearing err first keeps
	// the message of an earlier case from satisfying the check.
	for(const char *bad : {"ui\n", "ui ui extra\n", "ui pages/ui\n"}) {
		err.clear();
		atlas::parsePages(bad, err);
		EXPECT_NE(err.find("line 1"), std::string::npos) << bad;
	}
}

// One pixel read back from a page. AtlasBuild::pixel returns -1 in all four when the page cannot
// be loaded, which matches no real colour.
struct Rgba {
	int r, g, b, a; // 0..255 each
};

// A folder with art/, out/ and work/ for one build.
class AtlasBuild : public ::testing::Test {
protected:
	AtlasBuild()
	{
		options_.artDir = dir_ / "art";
		options_.outDir = dir_ / "out";
		options_.workDir = dir_ / "work";
	}
	fs::path write(const std::string &rel, const std::string &text)
	{
		const fs::path p = options_.artDir / rel;
		fs::create_directories(p.parent_path());
		std::ofstream(p) << text;
		return p;
	}
	// An SVG of one solid colour with a one-pixel green dot at its top-left corner.
	fs::path writeSolid(const std::string &rel, int w, int h, const std::string &fill,
	                    const std::string &extra = "")
	{
		// The dot makes the picture asymmetric, so one that is flipped or a pixel off fails the
		// colour checks.
		return write(rel, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) +
		                      "\" height=\"" + std::to_string(h) + "\"" + extra + "><rect width=\"" +
		                      std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" fill=\"" + fill +
		                      "\"/><rect width=\"1\" height=\"1\" fill=\"#00ff00\"/></svg>\n");
	}
	Rgba pixel(const std::string &page, int x, int y)
	{
		SDL_Surface *loaded = IMG_Load((options_.outDir / page).c_str());
		EXPECT_NE(loaded, nullptr) << page << ": " << IMG_GetError();
		if(!loaded)
			return {-1, -1, -1, -1};
		// RGBA32 means bytes in the order R, G, B, A on either byte order, so they can be read
		// straight from memory.
		SDL_Surface *s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
		SDL_FreeSurface(loaded);
		// Rows are pitch bytes apart, which may exceed four times the width. The caller must keep
		// x and y inside the page.
		const auto *row = static_cast<const Uint8 *>(s->pixels) + y * s->pitch + x * 4;
		const Rgba c{row[0], row[1], row[2], row[3]};
		SDL_FreeSurface(s);
		return c;
	}
	nlohmann::json readIndex()
	{
		std::ifstream in(options_.outDir / "atlas.json");
		return nlohmann::json::parse(in);
	}
	test::TempDir dir_{"sunfield-atlas"}; // the build's folder
	atlas::Options options_;
};

void expectColour(const Rgba &got, const Rgba &want, const std::string &where)
{
	EXPECT_EQ(got.r, want.r) << where;
	EXPECT_EQ(got.g, want.g) << where;
	EXPECT_EQ(got.b, want.b) << where;
	EXPECT_EQ(got.a, want.a) << where;
}

TEST_F(AtlasBuild, PixelsAreWhereTheIndexSays)
{
	writeSolid("props/red.svg", 30, 20, "#ff0000");
	writeSolid("props/blue.svg", 40, 50, "#0000ff", " data-pivot=\"0.5 0.1\"");
	writeSolid("ui/white.svg", 8, 6, "#ffffff");
	// Sends ui/ to a page of its own; props/ has no line and falls back to world. pages.txt and
	// notes.txt lie among the art but must not become sprites, hence the count of 3 below.
	write("pages.txt", "ui ui\n");
	write("notes.txt", "not art\n");
	atlas::Index index;
	ASSERT_EQ(atlas::build(options_, index), "");

	const nlohmann::json doc = readIndex();
	EXPECT_EQ(doc["pixelsPerUnit"], 100);
	const nlohmann::json &sprites = doc["sprites"];
	ASSERT_EQ(sprites.size(), 3u);
	EXPECT_EQ(sprites["props/red"]["image"], "world.png");
	EXPECT_EQ(sprites["props/blue"]["image"], "world.png");
	EXPECT_EQ(sprites["ui/white"]["image"], "ui.png");
	EXPECT_EQ(sprites["props/red"]["pivot"], nlohmann::json::array({0.5, 0.5}));
	EXPECT_EQ(sprites["props/blue"]["pivot"], nlohmann::json::array({0.5, 0.1}));
	EXPECT_EQ(fs::exists(options_.outDir / "ui.png"), true);

	auto rectOf = [&](const std::string &name) {
		const nlohmann::json &e = sprites[name];
		return atlas::Rect{e["x"], e["y"], e["w"], e["h"]};
	};
	const atlas::Rect red = rectOf("props/red"), blue = rectOf("props/blue");
	EXPECT_EQ(red.w, 30);
	EXPECT_EQ(red.h, 20);
	EXPECT_EQ(blue.w, 40);
	EXPECT_EQ(blue.h, 50);
	EXPECT_FALSE(overlap(red, blue, 2)) << "sprites must keep the padding between them";

	// The red sprite: its top-left dot, its far corner and its middle, and clear padding around it.
	expectColour(pixel("world.png", red.x, red.y), {0, 255, 0, 255}, "red's top-left dot");
	expectColour(pixel("world.png", red.x + 1, red.y), {255, 0, 0, 255}, "red next to the dot");
	// The last pixel of red lies at offset 29, 19 for its 30x20 size; offset 30, 20 is already
	// padding and must be transparent.
	expectColour(pixel("world.png", red.x + red.w - 1, red.y + red.h - 1), {255, 0, 0, 255},
	             "red far corner");
	expectColour(pixel("world.png", red.x + red.w / 2, red.y + red.h / 2), {255, 0, 0, 255}, "red middle");
	EXPECT_EQ(pixel("world.png", red.x - 1, red.y).a, 0) << "padding left of red";
	EXPECT_EQ(pixel("world.png", red.x + red.w, red.y + red.h).a, 0) << "padding past red's corner";
	expectColour(pixel("world.png", blue.x + blue.w - 1, blue.y + 1), {0, 0, 255, 255}, "blue");
}

TEST_F(AtlasBuild, RebuildPicksUpAChangedSvgAndDropsStalePages)
{
	const fs::path svg = writeSolid("props/a.svg", 10, 10, "#ff0000");
	writeSolid("extra/b.svg", 10, 10, "#ff0000");
	write("pages.txt", "extra extra\n");
	atlas::Index index;
	ASSERT_EQ(atlas::build(options_, index), "");
	ASSERT_TRUE(fs::exists(options_.outDir / "extra.png"));

	writeSolid("props/a.svg", 10, 10, "#0000ff");
	fs::last_write_time(svg, fs::last_write_time(svg) + std::chrono::seconds(5)); // surely newer than its PNG
	// This was the one sprite on the extra page. pages.txt still names that page, but with nothing
	// on it the earlier extra.png has to go.
	fs::remove(options_.artDir / "extra" / "b.svg");
	ASSERT_EQ(atlas::build(options_, index), "");
	const nlohmann::json doc = readIndex();
	ASSERT_EQ(doc["sprites"].size(), 1u);
	const nlohmann::json &a = doc["sprites"]["props/a"];
	// Offset 5, 5 is inside the 10x10 sprite and clear of the green dot at its corner.
	expectColour(pixel("world.png", a["x"].get<int>() + 5, a["y"].get<int>() + 5), {0, 0, 255, 255},
	             "a redrawn");
	EXPECT_FALSE(fs::exists(options_.outDir / "extra.png"));
}

TEST_F(AtlasBuild, ErrorsNameTheFile)
{
	struct Case {
		std::string file; // relative to art/
		std::string text; // its contents
		std::string says; // part of the message besides the file name
	};
	const std::vector<Case> cases = {
	    {"ui/nosize.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect/></svg>", "width and height"},
	    {"ui/pivot.svg", "<svg width=\"4\" height=\"4\" data-pivot=\"middle\"></svg>", "data-pivot"},
	    {"ui/broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"><rect </svg>",
	     "rsvg-convert failed"},
	    {"ui/huge.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"3000\" height=\"4\"></svg>",
	     "larger than a page"},
	};
	writeSolid("ui/fine.svg", 4, 4, "#ff0000");
	// One bad file at a time joins the good one. The error has to hold its full path and the
	// reason, and the file is then removed so that it cannot fail the next case.
	for(const Case &c : cases) {
		const fs::path p = write(c.file, c.text);
		atlas::Index index;
		const std::string err = atlas::build(options_, index);
		EXPECT_NE(err.find(p.string()), std::string::npos) << c.file << " gave: " << err;
		EXPECT_NE(err.find(c.says), std::string::npos) << c.file << " gave: " << err;
		fs::remove(p);
	}
	atlas::Index index;
	EXPECT_EQ(atlas::build(options_, index), "") << "the folder builds again once the bad files are gone";

	options_.renderer = "sunfield-no-such-renderer";
	// A new SVG has no picture from an earlier build, so the renderer has to be run for it.
	writeSolid("ui/other.svg", 4, 4, "#ff0000");
	EXPECT_NE(atlas::build(options_, index).find("cannot run sunfield-no-such-renderer"), std::string::npos);
	options_.artDir = dir_ / "empty";
	fs::create_directories(options_.artDir);
	// The renderer name is still the missing one, so an empty folder must be reported ahead of
	// that error.
	EXPECT_NE(atlas::build(options_, index).find("no SVG files"), std::string::npos);
}

// Every sprite a scene names must be in the atlas the build made, or it draws as a placeholder box.
TEST(GameAtlas, CoversEverySceneSprite)
{
	const fs::path content = SUNFIELD_TEST_CONTENT;
	std::ifstream in(content / "atlas" / "atlas.json");
	ASSERT_TRUE(in) << "the build makes " << (content / "atlas" / "atlas.json");
	const nlohmann::json atlasDoc = nlohmann::json::parse(in);
	const nlohmann::json &sprites = atlasDoc.at("sprites");
	std::set<std::string> pages;
	for(const auto &[name, e] : sprites.items())
		pages.insert(e.at("image").get<std::string>());
	for(const std::string &page : pages)
		EXPECT_TRUE(fs::exists(content / "atlas" / page)) << page;

	std::vector<std::pair<std::string, std::string>> missing; // scene file, sprite
	// std::function lets the lambda call itself by name. It descends through objects and arrays to
	// any depth; other values end the recursion.
	std::function<void(const nlohmann::json &, const std::string &)> walk = [&](const nlohmann::json &j,
	                                                                            const std::string &file) {
		if(j.is_object()) {
			for(const auto &[key, value] : j.items()) {
				// An empty sprite string names no art and is passed over. A non-string value is
				// not looked up, but the walk below still enters it.
				if(key == "sprite" && value.is_string() && !value.get<std::string>().empty() &&
				   !sprites.contains(value.get<std::string>()))
					missing.push_back({file, value.get<std::string>()});
				walk(value, file);
			}
		} else if(j.is_array()) {
			for(const auto &v : j)
				walk(v, file);
		}
	};
	int scenes = 0;
	for(const char *folder : {"scenes", "templates"}) {
		std::error_code ec;
		// With ec given, a folder that cannot be opened yields an empty range instead of an
		// exception.
		for(const auto &entry : fs::recursive_directory_iterator(content / folder, ec)) {
			if(entry.path().extension() != ".json")
				continue;
			std::ifstream file(entry.path());
			walk(nlohmann::json::parse(file), fs::relative(entry.path(), content).generic_string());
			scenes += folder == std::string("scenes");
		}
	}
	// Guards against passing with no scene checked. Templates are walked too but not counted, so a
	// tree without them still passes.
	EXPECT_GT(scenes, 0);
	for(const auto &[file, sprite] : missing)
		ADD_FAILURE() << file << " uses sprite \"" << sprite << "\" which has no art in content/art";
}

} // namespace
