#pragma once
// The sprite atlas build step: renders every SVG under content/art at its own size with rsvg-convert, packs
// the pictures onto a few pages (one group of pages per atlas name) and writes the pages and atlas.json,
// the index the renderer reads sprites from.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace atlas {

// Where a sprite's position sits inside its picture, as fractions: x from the left, y from the bottom.
struct Pivot {
	double x = 0.5; // 0 left edge, 1 right edge
	double y = 0.5; // 0 bottom edge, 1 top edge
};

// A rectangle on a page, in pixels from the page's top-left corner.
struct Rect {
	int x = 0; // left
	int y = 0; // top
	int w = 0; // width
	int h = 0; // height
};

// One sprite as the index records it.
struct Entry {
	std::string image; // page file name, relative to the atlas folder ("world.png")
	Rect rect;         // where its pixels are on that page
	Pivot pivot;       // its anchor point
};

// The whole index: sprite name ("ui/button_green") to its entry.
struct Index {
	int pixelsPerUnit = 100;              // picture pixels per world unit
	std::map<std::string, Entry> sprites; // every sprite, by name
};

struct Options {
	std::filesystem::path artDir;  // folder of SVG sources; a sprite's name is its path inside, minus ".svg"
	std::filesystem::path outDir;  // receives the page PNGs and atlas.json
	std::filesystem::path workDir; // scratch folder for the rendered PNG of every SVG
	int maxPage = 2048;            // largest page width and height in pixels
	int padding = 2;               // transparent pixels kept around every sprite
	int jobs = 8;                  // renderer processes run at once
	std::string renderer = "rsvg-convert"; // program run as RENDERER -o OUT.png IN.svg
};

// A shelf packer's answer: for each input size (same order) its page number and rectangle.
struct Packing {
	std::vector<int> page;       // page number of each size
	std::vector<Rect> rects;     // rectangle of each size on its page (padding not included)
	std::vector<int> pageWidth;  // pixel width of each page
	std::vector<int> pageHeight; // pixel height of each page
};

// Packs rectangles of the given sizes onto shelves of pages no larger than maxPage, keeping `padding` empty
// pixels around each. Every size must fit a page on its own (w, h <= maxPage - 2 * padding).
Packing pack(const std::vector<Rect> &sizes, int maxPage, int padding);

// What the build needs from an SVG's root element: its pixel size (`width`, `height`) and its optional
// `data-pivot="X Y"` attribute.
struct SvgInfo {
	float width = 0;            // pixels
	float height = 0;           // pixels
	std::optional<Pivot> pivot; // nullopt: the centre
};

// Reads the root element of SVG text; returns what is wrong with it, empty on success.
std::string readSvgInfo(const std::string &svgText, SvgInfo &info);

// Reads `pages.txt` text ("FOLDER PAGE" or "SPRITE PAGE" lines, '#' comments) into a name → page map;
// errors give the line number.
std::map<std::string, std::string> parsePages(const std::string &text, std::string &error);

// The page group a sprite goes to: the one named for the sprite itself, else for the innermost folder it
// lies in that has a line, otherwise "world".
std::string pageGroup(const std::string &spriteName, const std::map<std::string, std::string> &pages);

// Renders, packs and writes everything. Returns what went wrong (naming the SVG file), empty on success;
// `index` receives what was written.
std::string build(const Options &options, Index &index);

} // namespace atlas
