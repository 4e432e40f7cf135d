#pragma once
// Drawer: one frame of a scene into any SDL renderer (a window or a software surface): the world's
// sprites and particles, the night's light layer multiplied over them, then the UI canvases.

#include "engine/core/math.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {
class GameObject;
class Scene;
} // namespace engine

namespace platform {

class Atlas;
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
	// Reads the atlas, the sorting layers (content/render.json) and the font; textures live on this renderer.
	Drawer(SDL_Renderer *renderer, const std::filesystem::path &content);
	~Drawer();
	Drawer(const Drawer &) = delete;
	Drawer &operator=(const Drawer &) = delete;

	// Draws the scene over the renderer's whole current target.
	void draw(const engine::Scene &scene);
	// A line of text with its top-left corner at a pixel position (the frame-rate counter).
	void drawText(const std::string &text, int pixelSize, engine::Color color, engine::Vec2 topLeft);

	const DrawStats &stats() const { return stats_; }
	// Sorting layer names, back to front.
	const std::vector<std::string> &sortingLayers() const { return layers_; }
	Atlas &atlas() { return *atlas_; }
	TextCache &text() { return *text_; }

private:
	struct Batch;
	// Index of a sorting layer by name; unknown names are "Default".
	int layerIndex(const std::string &name) const;
	void drawWorld(const engine::Scene &scene, engine::Vec2 out);
	void drawLight(const engine::Scene &scene, engine::Vec2 out);
	void drawUi(const engine::Scene &scene, engine::Vec2 out);
	void drawUiNode(const engine::GameObject &o, engine::Vec2 out, bool grey);
	SDL_Texture *lightTarget(int w, int h);

	SDL_Renderer *renderer_;          // where everything is drawn
	std::unique_ptr<Atlas> atlas_;    // sprite sheets
	std::unique_ptr<TextCache> text_; // rasterised labels
	std::unique_ptr<Batch> batch_;    // world geometry waiting for one draw call
	std::vector<std::string> layers_; // sorting layers, back to front
	int defaultLayer_ = 0;            // index of "Default" in layers_
	SDL_Texture *glow_ = nullptr;     // soft round gradient every light draws with
	SDL_Texture *light_ = nullptr;    // the screen-sized light layer
	int lightW_ = 0, lightH_ = 0;     // its size, pixels
	engine::Vec2 camCentre_;          // world point at the screen's centre this frame
	float pixelsPerUnit_ = 1;         // screen pixels per world unit this frame
	DrawStats stats_;                 // the last frame's counts
};

} // namespace platform
