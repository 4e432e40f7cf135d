#pragma once
// Drawer: one frame of a scene into any SDL renderer (a window or a software surface): the world's
// sprites and particles, the night's light layer multiplied over them, then the UI canvases.

#include "engine/core/math.h"
#include "platform/sdl/label_look.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Color;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_FRect;

namespace engine {
class GameObject;
class Label;
class Scene;
} // namespace engine

namespace platform {

class Atlas;
class AtlasDecoding;
class TextCache;
struct AtlasSprite;

// What the last frame drew, for the benchmark and the tests.
struct DrawStats {
	int sprites = 0;         // world sprites drawn (after leaving out those off screen)
	int batches = 0;         // draw calls for the world and its particles (copies and geometry runs)
	int particles = 0;       // particles drawn
	int lights = 0;          // light sources drawn into the light layer
	int images = 0;          // UI images drawn
	int labels = 0;          // UI labels drawn
	bool lightLayer = false; // the light layer was multiplied over the world
};

class Drawer {
public:
	// Reads the atlas and the font; textures live on this renderer. Sprites are sorted by the sorting layers
	// of the drawn scene's content, as tap picking is.
	// `frame` is the surface a software renderer draws on, when the caller made it: the night's light is then
	// multiplied straight into its pixels (a software renderer's window surface is found without it).
	// `early`, when given, holds the atlas sheets already decoding, and the rest wait for decodeAhead;
	// without it every sheet starts decoding at once.
	Drawer(SDL_Renderer *renderer, const std::filesystem::path &content, SDL_Surface *frame = nullptr,
	       AtlasDecoding *early = nullptr);
	~Drawer();
	Drawer(const Drawer &) = delete;
	Drawer &operator=(const Drawer &) = delete;

	// Starts decoding in the background the atlas sheets nothing has drawn from yet (see Atlas::decodeAhead).
	void decodeAhead();
	// Makes the texture of one sheet decoded in the background; false once none is left decoding.
	bool takeDecoded();
	// Draws the scene over the renderer's whole current target.
	void draw(const engine::Scene &scene);
	// A line of text with its top-left corner at a pixel position (the frame-rate counter).
	void drawText(const std::string &text, int pixelSize, engine::Color color, engine::Vec2 topLeft);

	const DrawStats &stats() const { return stats_; }
	Atlas &atlas() { return *atlas_; }
	TextCache &text() { return *text_; }

private:
	struct Batch;
	class WorldPass;
	// A part of a texture scaled (and flipped) to a size, for the software renderer.
	struct ScaledKey {
		SDL_Texture *texture = nullptr; // the source
		int x = 0, y = 0, w = 0, h = 0; // the part of it, pixels
		int outW = 0, outH = 0;         // the size it is drawn at, pixels
		int flip = 0;                   // SDL_RendererFlip bits
		bool operator==(const ScaledKey &) const = default;
	};
	// Hashes a ScaledKey for the map of kept copies.
	struct ScaledHash {
		std::size_t operator()(const ScaledKey &k) const;
	};
	// A kept scaled copy.
	struct Scaled {
		SDL_Texture *texture = nullptr; // the part at its drawn size, the frame's pixel format
		bool opaque = false;            // every pixel is fully opaque: copied without blending
		long lastUsed = 0;              // the frame it was last drawn in
	};
	// Where one screen column (or row) samples the small light layer.
	struct Tap {
		int i0 = 0, i1 = 0;   // the two layer pixels between which it falls
		std::uint16_t w1 = 0; // the second one's weight, of 256
	};
	void drawWorld(const engine::Scene &scene, engine::Vec2 out);
	void drawLight(const engine::Scene &scene, engine::Vec2 out);
	void drawUi(const engine::Scene &scene, engine::Vec2 out);
	// screenRoot: the open screen drawn in its own turn (elsewhere an open screen is passed over).
	void drawUiNode(const engine::GameObject &o, engine::Vec2 out, bool grey, bool screenRoot = false);
	// A label's text fitted to its box (canvas units) at its place on screen (pixels), outlined where the
	// pictures drawn before it do not let it stand out.
	void drawLabel(const engine::Label &label, const engine::Rect &box, const engine::Rect &screen,
	               engine::Vec2 out, bool grey);
	SDL_Texture *lightTarget(int w, int h);
	// A part of a texture, tinted, over a screen rectangle; on the software renderer through a kept copy
	// already at the drawn size, so each frame's copy is a plain blit and not a stretch.
	void copy(SDL_Texture *texture, const SDL_Rect &src, const SDL_FRect &dst, int flip,
	          const SDL_Color &tint);
	// The kept copy for `key`, made on first use; nullptr when it cannot be made.
	const Scaled *scaled(const ScaledKey &key);
	// The surface the software renderer is drawing on now, or nullptr (another renderer, or a texture target).
	SDL_Surface *frameSurface() const;
	// Multiplies the frame by the small light layer just drawn (its pixels read back), stretched smoothly.
	bool multiplyLight(SDL_Surface *frame, int w, int h);

	SDL_Renderer *renderer_;          // where everything is drawn
	std::unique_ptr<Atlas> atlas_;    // sprite sheets
	Backings backings_;               // opaque pictures drawn so far this frame, behind the labels
	std::unique_ptr<TextCache> text_; // rasterised labels
	std::unique_ptr<Batch> batch_;    // world geometry waiting for one draw call
	SDL_Texture *glow_ = nullptr;     // soft round gradient every light draws with
	SDL_Texture *light_ = nullptr;    // the light layer, a quarter of the screen each way
	int lightW_ = 0, lightH_ = 0;     // its size, pixels
	engine::Vec2 camCentre_;          // world point at the screen's centre this frame
	float pixelsPerUnit_ = 1;         // screen pixels per world unit this frame
	DrawStats stats_;                 // the last frame's counts
	bool software_ = false;           // the renderer is SDL's software one, which stretches slowly
	SDL_Surface *frame_ = nullptr;    // the surface the software renderer draws on, when given
	std::unordered_map<ScaledKey, Scaled, ScaledHash> scaled_; // kept scaled copies (software renderer)
	long frameNo_ = 0;                                         // frames drawn, to drop copies left unused
	std::vector<std::uint32_t> lightPixels_;                   // the small light layer read back, its pixels
	std::vector<std::uint8_t> lightRows_; // the light layer's rows stretched across the screen, bytes
	std::vector<Tap> columns_;            // where each screen column samples the light layer
};

} // namespace platform
