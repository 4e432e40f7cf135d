#pragma once
// Atlas: the sprite sheets the art build step writes (content/atlas/atlas.json and its images),
// as textures of one renderer. The sheets are decoded on threads of their own while the game starts, and
// each becomes a texture when one of its sprites is first asked for.

#include "engine/core/math.h"

#include <filesystem>
#include <future>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {
class Content;
} // namespace engine

namespace platform {

// Where one sprite lies in its sheet.
struct AtlasSprite {
	SDL_Texture *texture = nullptr; // the sheet
	int x = 0, y = 0;               // top-left corner in the sheet, pixels
	int w = 0, h = 0;               // size in the sheet, pixels
	int sheetW = 1, sheetH = 1;     // the sheet's size, pixels
	float pivotX = 0.5f;            // the point placed at the object's position, fraction of w from the left
	float pivotY = 0.5f;            // the same, fraction of h from the bottom
	engine::Color average; // the mean colour and opacity of its middle half, what text on it is read against
};

// Sheets of <content>/atlas decoding on threads of their own, started before there is a renderer so that
// the decoding overlaps opening the window; an Atlas takes the pixels over.
class AtlasDecoding {
public:
	// Every sheet, or when `first` names sprites only the sheets they lie on: the others then wait for
	// Atlas::decodeAhead, so they do not take the processor from opening the window.
	explicit AtlasDecoding(const std::filesystem::path &content, const std::vector<std::string> &first = {});
	~AtlasDecoding();
	AtlasDecoding(const AtlasDecoding &) = delete;
	AtlasDecoding &operator=(const AtlasDecoding &) = delete;

	// The decoding of one sheet by file name, no longer held here; not valid when it was not started.
	std::future<SDL_Surface *> take(const std::string &image);
	// Starts the decoding of one sheet.
	static std::future<SDL_Surface *> start(const std::filesystem::path &file);

private:
	std::unordered_map<std::string, std::future<SDL_Surface *>> pending_; // by file name in the folder
};

// The sprite names a scene's document and the templates it uses give, wherever a "sprite" is named: what its
// first frame is likely to draw. Sprites set while it runs are not seen.
std::vector<std::string> spritesNamedBy(const engine::Content &content, std::string_view scene);

class Atlas {
public:
	// Loads <content>/atlas/atlas.json; a missing or broken index leaves it empty (logged once, naming the file).
	// `early`, when given, holds sheets already decoding; without it every sheet starts decoding now.
	Atlas(SDL_Renderer *renderer, const std::filesystem::path &content, AtlasDecoding *early = nullptr);
	~Atlas();
	Atlas(const Atlas &) = delete;
	Atlas &operator=(const Atlas &) = delete;

	// The sprite by name, or nullptr (a missing name is logged once). Decodes its sheet on first use.
	const AtlasSprite *find(std::string_view name);
	// Starts decoding, in the background, every sheet that is neither a texture nor decoding yet.
	void decodeAhead();
	// Makes the texture of one sheet whose background decoding has finished, so that its decoded copy is not
	// held until a later scene draws from it. False once no sheet is left decoding.
	bool takeDecoded();
	// The sprite repeated side by side in a texture of its own (about 512 pixels a side), for tiled ground:
	// smooth scaling then never picks up the sheet's transparent padding at the seams. `repeatX`/`repeatY`
	// say how many copies it holds; nullptr when the sprite is missing or the texture cannot be made.
	const AtlasSprite *tile(std::string_view name, int &repeatX, int &repeatY);
	// Sheet pixels per world unit.
	float pixelsPerUnit() const { return pixelsPerUnit_; }
	std::size_t size() const { return sprites_.size(); }
	// The sheet textures made so far, to reset their tint.
	const std::vector<SDL_Texture *> &sheets() const { return sheets_; }
	// Why nothing could be loaded, empty when the index was read.
	const std::string &error() const { return error_; }

private:
	struct Tile {
		AtlasSprite sprite; // the repeated picture, its own texture
		int repeatX = 1;    // copies across
		int repeatY = 1;    // copies down
	};

	struct Sheet {
		std::string image;                 // its file in the atlas folder
		bool loaded = false;               // its texture was made or tried
		std::future<SDL_Surface *> pixels; // its decoding in the background, until the texture is made
		std::vector<std::string> sprites;  // the sprites that lie on it
	};

	// Takes a sheet's decoded pixels, makes its texture and fills in its sprites; a sheet that cannot be
	// read loses its sprites.
	void load(Sheet &sheet);

	SDL_Renderer *renderer_;                               // where textures are made
	std::filesystem::path folder_;                         // the atlas folder, for the sheets' pixels
	std::vector<Sheet> pages_;                             // every sheet the index names
	std::unordered_map<std::string, std::size_t> pageOf_;  // index in pages_ of each sprite's sheet
	std::unordered_map<std::string, Tile> tiles_;          // tiles made so far (a failed one has no texture)
	float pixelsPerUnit_ = 100;                            // sheet pixels per world unit
	std::vector<SDL_Texture *> sheets_;                    // owned sheet textures
	std::unordered_map<std::string, AtlasSprite> sprites_; // by sprite name
	std::unordered_set<std::string> reported_;             // missing names already logged
	std::string error_;                                    // why the index was not used
};

} // namespace platform
