#include "platform/sdl/draw.h"

#include "engine/core/log.h"
#include "engine/data/content.h"
#include "engine/fx/particle_emitter.h"
#include "engine/runtime/engine.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/ui/light.h"
#include "engine/ui/screen.h"
#include "engine/ui/text_fit.h"
#include "engine/ui/ui.h"
#include "platform/sdl/atlas.h"
#include "platform/sdl/text.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace platform {

namespace fs = std::filesystem;
using engine::Color;
using engine::Vec2;

namespace {

constexpr float kDegrees = 3.14159265358979f / 180.0f;
constexpr int kGlowSize = 128;                  // the light gradient's size, pixels
constexpr float kLightDownscale = 4;            // screen pixels per light-layer pixel, each way
constexpr SDL_Color kMagenta{255, 0, 255, 255}; // outline of a sprite the atlas lacks

Uint8 channel(float v)
{
	return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_Color toSdl(Color c)
{
	return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

// A disabled button and what lies on it: grey, a little see-through.
Color greyed(Color c)
{
	const float l = (0.3f * c.r + 0.59f * c.g + 0.11f * c.b) * 0.6f;
	return {l, l, l, c.a * 0.85f};
}

// One world object to draw, with its sort keys.
struct WorldItem {
	const engine::Sprite *sprite = nullptr;     // what it shows
	const engine::GameObject *object = nullptr; // where it stands
	int layer = 0;                              // sorting layer index, back to front
	int order = 0;                              // order within the layer
	float z = 0;                                // depth: larger is farther, drawn first
	float y = 0;                                // height on the screen: with sortByY, higher is drawn first
};

// Whether a button switched off above the object greys it, as it would when drawn in place.
bool greyedAbove(const engine::GameObject &o)
{
	for(const engine::GameObject *p = o.parent(); p; p = p->parent())
		if(const engine::Button *b = p->get<engine::Button>(); b && b->live() && !b->interactable)
			return true;
	return false;
}

} // namespace

// Triangles for one texture, drawn in a single SDL_RenderGeometry call.
struct Drawer::Batch {
	SDL_Renderer *renderer = nullptr; // where it is drawn
	SDL_Texture *texture = nullptr;   // the texture of every quad in it, or nullptr for plain colour
	std::vector<SDL_Vertex> vertices; // four per quad
	std::vector<int> indices;         // six per quad
	int calls = 0;                    // geometry calls this frame

	void use(SDL_Texture *t)
	{
		if(t != texture && !vertices.empty())
			flush();
		texture = t;
	}
	// Corners in screen pixels counter-clockwise from the lower left, with their texture coordinates.
	void quad(const SDL_FPoint (&p)[4], const SDL_FPoint (&uv)[4], SDL_Color c)
	{
		const int base = static_cast<int>(vertices.size());
		for(int i = 0; i < 4; ++i)
			vertices.push_back({p[i], c, uv[i]});
		for(int i : {0, 1, 2, 0, 2, 3})
			indices.push_back(base + i);
	}
	void flush()
	{
		if(vertices.empty())
			return;
		SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()),
		                   indices.data(), static_cast<int>(indices.size()));
		++calls;
		vertices.clear();
		indices.clear();
		texture = nullptr;
	}
};

Drawer::Drawer(SDL_Renderer *renderer, const fs::path &content, SDL_Surface *frame, AtlasDecoding *early)
    : renderer_(renderer), atlas_(std::make_unique<Atlas>(renderer, content, early)),
      text_(std::make_unique<TextCache>(renderer)), batch_(std::make_unique<Batch>()), frame_(frame)
{
	batch_->renderer = renderer;
	if(SDL_RendererInfo info; SDL_GetRendererInfo(renderer_, &info) == 0)
		software_ = info.name && std::string_view(info.name) == "software";
	// The glow every light draws with: white, its opacity falling smoothly to nothing at the rim.
	if(SDL_Surface *s = SDL_CreateRGBSurfaceWithFormat(0, kGlowSize, kGlowSize, 32, SDL_PIXELFORMAT_RGBA32)) {
		auto *px = static_cast<Uint8 *>(s->pixels);
		for(int y = 0; y < kGlowSize; ++y)
			for(int x = 0; x < kGlowSize; ++x) {
				const float dx = (x + 0.5f) / kGlowSize * 2 - 1, dy = (y + 0.5f) / kGlowSize * 2 - 1;
				const float r2 = std::min(1.0f, dx * dx + dy * dy);
				const float a = (1 - r2) * (1 - r2);
				Uint8 *p = px + y * s->pitch + x * 4;
				p[0] = p[1] = p[2] = 255;
				p[3] = channel(a);
			}
		glow_ = SDL_CreateTextureFromSurface(renderer_, s);
		SDL_FreeSurface(s);
		if(glow_)
			SDL_SetTextureBlendMode(glow_, SDL_BLENDMODE_ADD);
	}
}

Drawer::~Drawer()
{
	for(auto &[key, copy] : scaled_)
		SDL_DestroyTexture(copy.texture);
	if(glow_)
		SDL_DestroyTexture(glow_);
	if(light_)
		SDL_DestroyTexture(light_);
}

void Drawer::decodeAhead()
{
	atlas_->decodeAhead();
}

bool Drawer::takeDecoded()
{
	return atlas_->takeDecoded();
}

void Drawer::draw(const engine::Scene &scene)
{
	stats_ = {};
	batch_->calls = 0;
	// Scaled copies not drawn for a few seconds (a sprite gone, an animation frame at an old size) are let go.
	constexpr long kKeepFrames = 300;
	if(++frameNo_ % kKeepFrames == 0) {
		for(auto it = scaled_.begin(); it != scaled_.end();) {
			if(frameNo_ - it->second.lastUsed > kKeepFrames) {
				SDL_DestroyTexture(it->second.texture);
				it = scaled_.erase(it);
			} else {
				++it;
			}
		}
	}
	int w = 0, h = 0;
	if(SDL_Texture *target = SDL_GetRenderTarget(renderer_))
		SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
	else
		SDL_GetRendererOutputSize(renderer_, &w, &h);
	if(w <= 0 || h <= 0)
		return;
	const Vec2 out{static_cast<float>(w), static_cast<float>(h)};
	const engine::Camera *camera = engine::ui::mainCamera(scene);
	const SDL_Color clear = camera ? toSdl(camera->clearColor) : SDL_Color{0, 0, 0, 255};
	SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
	SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
	SDL_RenderClear(renderer_);
	SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
	if(camera) {
		camCentre_ = camera->object().worldPosition().xy();
		pixelsPerUnit_ = out.y / (2 * camera->orthoSize);
		drawWorld(scene, out);
		drawLight(scene, out);
	}
	drawUi(scene, out);
}

// One frame of the world: its sprites in sorting order (tiled ground, upright copies, turned quads, and
// placeholders for art the atlas lacks), then the particles. Made for one draw and dropped after it.
class Drawer::WorldPass {
public:
	WorldPass(Drawer &drawer, Vec2 out) : d_(drawer), out_(out), ppu_(drawer.atlas_->pixelsPerUnit()) {}

	void run(const engine::Scene &scene)
	{
		gather(scene);
		const engine::Camera *camera = engine::ui::mainCamera(scene);
		sortBackToFront(camera && camera->sortByY);
		for(const WorldItem &item : items_) {
			if(item.sprite->tiled)
				drawTiled(item);
			else
				drawSprite(item);
		}
		d_.batch_->flush();
		untintSheets();
		drawParticles();
		d_.batch_->flush();
		d_.stats_.batches += d_.batch_->calls;
	}

private:
	// The live sprites and particle emitters on active objects, in scene order.
	void gather(const engine::Scene &scene);
	// Sorting layer, then order, then height on the screen (with sortByY), then depth.
	void sortBackToFront(bool byY);
	void drawSprite(const WorldItem &item);
	// A tiled sprite: copies of its picture at their own size laid side by side over its `size`, from the
	// area's lower-left corner; the copies at the far edges are cut, never squeezed.
	void drawTiled(const WorldItem &item);
	void drawParticles();
	// Sheets are shared with the particles and the UI: leave them untinted.
	void untintSheets();
	// A placeholder: the sprite's colour with a magenta outline two pixels wide.
	void placeholder(const SDL_FPoint (&p)[4], SDL_Color fill);

	SDL_FPoint toScreen(Vec2 w) const
	{
		return SDL_FPoint{out_.x / 2 + (w.x - d_.camCentre_.x) * d_.pixelsPerUnit_,
		                  out_.y / 2 - (w.y - d_.camCentre_.y) * d_.pixelsPerUnit_};
	}
	bool offScreen(const SDL_FPoint (&p)[4]) const
	{
		float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
		for(const SDL_FPoint &q : p) {
			x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
			y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
		}
		return x1 < 0 || y1 < 0 || x0 > out_.x || y0 > out_.y;
	}
	// A quad of size (w, h) world units whose pivot stands at `at`, turned by `degrees`; scale signs flip it.
	void corners(Vec2 at, float w, float h, float px, float py, Vec2 scale, float degrees,
	             SDL_FPoint (&p)[4]) const
	{
		const float c = std::cos(degrees * kDegrees), s = std::sin(degrees * kDegrees);
		const float us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
		for(int i = 0; i < 4; ++i) {
			const float lx = (us[i] - px) * w * scale.x, ly = (vs[i] - py) * h * scale.y;
			p[i] = toScreen({at.x + lx * c - ly * s, at.y + lx * s + ly * c});
		}
	}
	static void texCoords(const AtlasSprite *a, SDL_FPoint (&uv)[4])
	{
		const float u0 = static_cast<float>(a->x) / a->sheetW,
		            u1 = static_cast<float>(a->x + a->w) / a->sheetW;
		const float v0 = static_cast<float>(a->y + a->h) / a->sheetH,
		            v1 = static_cast<float>(a->y) / a->sheetH;
		uv[0] = {u0, v0}, uv[1] = {u1, v0}, uv[2] = {u1, v1}, uv[3] = {u0, v1};
	}

	Drawer &d_;                                             // whose renderer, atlas, batch and counts
	Vec2 out_;                                              // the target's size, pixels
	float ppu_;                                             // atlas pixels per world unit
	std::vector<WorldItem> items_;                          // sprites to draw, back to front once sorted
	std::vector<const engine::ParticleEmitter *> emitters_; // particles to draw after the sprites
};

void Drawer::WorldPass::gather(const engine::Scene &scene)
{
	const engine::Content &content = scene.engine().content();
	scene.forEachObject([&](engine::GameObject &o) {
		if(!o.activeInHierarchy())
			return true;
		for(const auto &c : o.components()) {
			if(!c->live())
				continue;
			if(const auto *s = dynamic_cast<const engine::Sprite *>(c.get()))
				items_.push_back({s, &o, content.sortingRank(s->sortingLayer), s->order, o.worldPosition().z,
				                  o.worldPosition().y});
			else if(const auto *e = dynamic_cast<const engine::ParticleEmitter *>(c.get()))
				emitters_.push_back(e);
		}
		return true;
	});
}

void Drawer::WorldPass::sortBackToFront(bool byY)
{
	std::stable_sort(items_.begin(), items_.end(), [byY](const WorldItem &a, const WorldItem &b) {
		if(a.layer != b.layer)
			return a.layer < b.layer;
		if(a.order != b.order)
			return a.order < b.order;
		if(byY && a.y != b.y)
			return a.y > b.y;
		return a.z > b.z;
	});
}

void Drawer::WorldPass::placeholder(const SDL_FPoint (&p)[4], SDL_Color fill)
{
	static constexpr SDL_FPoint none[4] = {};
	Batch &batch = *d_.batch_;
	batch.use(nullptr);
	batch.quad(p, none, fill);
	for(int i = 0; i < 4; ++i) {
		const SDL_FPoint a = p[i], b = p[(i + 1) % 4];
		const float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
		if(len <= 0)
			continue;
		const float nx = -dy / len, ny = dx / len;
		const SDL_FPoint edge[4] = {
		    {a.x - nx, a.y - ny}, {b.x - nx, b.y - ny}, {b.x + nx, b.y + ny}, {a.x + nx, a.y + ny}};
		batch.quad(edge, none, kMagenta);
	}
}

void Drawer::WorldPass::drawSprite(const WorldItem &item)
{
	Batch &batch = *d_.batch_;
	const AtlasSprite *a = d_.atlas_->find(item.sprite->sprite);
	const Vec2 at = item.object->worldPosition().xy();
	const Vec2 scale = item.object->worldScale();
	const float degrees = item.object->worldRotation();
	const float w = a ? a->w / ppu_ : 1, h = a ? a->h / ppu_ : 1;
	SDL_FPoint p[4];
	corners(at, w, h, a ? a->pivotX : 0.5f, a ? a->pivotY : 0.5f, scale, degrees, p);
	if(offScreen(p))
		return;
	++d_.stats_.sprites;
	const SDL_Color c = toSdl(item.sprite->color);
	if(std::fabs(degrees) < 0.01f) {
		// Upright sprites are plain (flipped) copies: SDL queues runs of one texture together, and the
		// software renderer blits them exactly.
		batch.flush();
		const SDL_FRect dst{std::min(p[0].x, p[2].x), std::min(p[0].y, p[2].y), std::fabs(p[2].x - p[0].x),
		                    std::fabs(p[2].y - p[0].y)};
		if(!a) {
			SDL_SetRenderDrawColor(d_.renderer_, c.r, c.g, c.b, c.a);
			SDL_RenderFillRectF(d_.renderer_, &dst);
			SDL_SetRenderDrawColor(d_.renderer_, kMagenta.r, kMagenta.g, kMagenta.b, 255);
			const SDL_FRect edges[2] = {{dst.x - 1, dst.y - 1, dst.w + 2, dst.h + 2}, dst};
			SDL_RenderDrawRectsF(d_.renderer_, edges, 2);
			return;
		}
		const SDL_Rect src{a->x, a->y, a->w, a->h};
		const int flip = (scale.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (scale.y < 0 ? SDL_FLIP_VERTICAL : 0);
		d_.copy(a->texture, src, dst, flip, c);
		++d_.stats_.batches;
		return;
	}
	if(!a) {
		placeholder(p, c);
		return;
	}
	SDL_FPoint uv[4];
	texCoords(a, uv);
	if(batch.texture != a->texture) {
		// The vertices carry the tint; the sheet may still hold the last copy's.
		SDL_SetTextureColorMod(a->texture, 255, 255, 255);
		SDL_SetTextureAlphaMod(a->texture, 255);
	}
	batch.use(a->texture);
	batch.quad(p, uv, c);
}

void Drawer::WorldPass::drawTiled(const WorldItem &item)
{
	Batch &batch = *d_.batch_;
	const AtlasSprite *one = d_.atlas_->find(item.sprite->sprite);
	const Vec2 at = item.object->worldPosition().xy();
	const Vec2 scale = item.object->worldScale();
	const float degrees = item.object->worldRotation();
	const float tw = one ? one->w / ppu_ : 1, th = one ? one->h / ppu_ : 1;
	const Vec2 area{item.sprite->size.x > 0 ? item.sprite->size.x : tw,
	                item.sprite->size.y > 0 ? item.sprite->size.y : th};
	const float px = one ? one->pivotX : 0.5f, py = one ? one->pivotY : 0.5f;
	SDL_FPoint whole[4];
	corners(at, area.x, area.y, px, py, scale, degrees, whole);
	if(offScreen(whole))
		return;
	++d_.stats_.sprites;
	const SDL_Color c = toSdl(item.sprite->color);
	int rx = 1, ry = 1;
	const AtlasSprite *t = one ? d_.atlas_->tile(item.sprite->sprite, rx, ry) : nullptr;
	if(!t) {
		placeholder(whole, c);
		return;
	}
	batch.flush();
	SDL_SetTextureColorMod(t->texture, c.r, c.g, c.b);
	SDL_SetTextureAlphaMod(t->texture, c.a);
	const float cosA = std::cos(degrees * kDegrees), sinA = std::sin(degrees * kDegrees);
	const bool upright = std::fabs(degrees) < 0.01f;
	// A point of the area in the object's own units (origin at the pivot) on the screen.
	auto place = [&](float lx, float ly) {
		const float x = lx * scale.x, y = ly * scale.y;
		return toScreen({at.x + x * cosA - y * sinA, at.y + x * sinA + y * cosA});
	};
	const float bw = tw * rx, bh = th * ry; // one block of the tile texture, world units
	const float x0 = -px * area.x, y0 = -py * area.y;
	const int nx = static_cast<int>(std::ceil(area.x / bw - 1e-4f));
	const int ny = static_cast<int>(std::ceil(area.y / bh - 1e-4f));
	int i0 = 0, i1 = nx, j0 = 0, j1 = ny;
	if(upright && scale.x != 0 && scale.y != 0) {
		// Only the blocks on screen: the screen's edges in the area's own units.
		const float hx = out_.x / 2 / d_.pixelsPerUnit_, hy = out_.y / 2 / d_.pixelsPerUnit_;
		const Vec2 cam = d_.camCentre_;
		const float ax = (cam.x - hx - at.x) / scale.x, bx = (cam.x + hx - at.x) / scale.x;
		const float ay = (cam.y - hy - at.y) / scale.y, by = (cam.y + hy - at.y) / scale.y;
		i0 = std::max(0, static_cast<int>(std::floor((std::min(ax, bx) - x0) / bw)));
		i1 = std::min(nx, static_cast<int>(std::floor((std::max(ax, bx) - x0) / bw)) + 1);
		j0 = std::max(0, static_cast<int>(std::floor((std::min(ay, by) - y0) / bh)));
		j1 = std::min(ny, static_cast<int>(std::floor((std::max(ay, by) - y0) / bh)) + 1);
	}
	const int flip = (scale.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (scale.y < 0 ? SDL_FLIP_VERTICAL : 0);
	for(int j = j0; j < j1; ++j)
		for(int i = i0; i < i1; ++i) {
			const float ax = x0 + i * bw, bx = std::min(x0 + (i + 1) * bw, x0 + area.x);
			const float ay = y0 + j * bh, by = std::min(y0 + (j + 1) * bh, y0 + area.y);
			const float fx = (bx - ax) / bw, fy = (by - ay) / bh; // the part of the block shown
			const int sw = std::max(1, static_cast<int>(std::lround(t->w * fx)));
			const int sh = std::max(1, static_cast<int>(std::lround(t->h * fy)));
			// The cut-off part of a block is its right and top: the texture's right and top rows.
			const SDL_Rect src{0, t->h - sh, sw, sh};
			if(upright) {
				// Whole-pixel edges shared by neighbours, so no seam and no overlap shows.
				const SDL_FPoint p0 = place(ax, ay), p1 = place(bx, by);
				const int l = static_cast<int>(std::lround(std::min(p0.x, p1.x)));
				const int r = static_cast<int>(std::lround(std::max(p0.x, p1.x)));
				const int top = static_cast<int>(std::lround(std::min(p0.y, p1.y)));
				const int bottom = static_cast<int>(std::lround(std::max(p0.y, p1.y)));
				if(r <= 0 || bottom <= 0 || l >= out_.x || top >= out_.y || r <= l || bottom <= top)
					continue;
				const SDL_FRect dst{static_cast<float>(l), static_cast<float>(top), static_cast<float>(r - l),
				                    static_cast<float>(bottom - top)};
				d_.copy(t->texture, src, dst, flip, c);
				++d_.stats_.batches;
				continue;
			}
			const SDL_FPoint p[4] = {place(ax, ay), place(bx, ay), place(bx, by), place(ax, by)};
			if(offScreen(p))
				continue;
			const float u0 = 0, u1 = static_cast<float>(sw) / t->w, v0 = 1,
			            v1 = 1 - static_cast<float>(sh) / t->h;
			const SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
			SDL_SetTextureColorMod(t->texture, 255, 255, 255);
			SDL_SetTextureAlphaMod(t->texture, 255);
			batch.use(t->texture);
			batch.quad(p, uv, c);
		}
	batch.flush();
	SDL_SetTextureColorMod(t->texture, 255, 255, 255);
	SDL_SetTextureAlphaMod(t->texture, 255);
}

void Drawer::WorldPass::untintSheets()
{
	for(SDL_Texture *sheet : d_.atlas_->sheets()) {
		SDL_SetTextureColorMod(sheet, 255, 255, 255);
		SDL_SetTextureAlphaMod(sheet, 255);
	}
}

void Drawer::WorldPass::drawParticles()
{
	Batch &batch = *d_.batch_;
	for(const engine::ParticleEmitter *e : emitters_) {
		const AtlasSprite *a = e->sprite.empty() ? nullptr : d_.atlas_->find(e->sprite);
		SDL_FPoint uv[4] = {};
		if(a)
			texCoords(a, uv);
		batch.use(a ? a->texture : nullptr);
		for(const engine::Particle &particle : e->particles()) {
			const float size = e->sizeOf(particle);
			SDL_FPoint p[4];
			corners(particle.position, size, size, 0.5f, 0.5f, {1, 1}, 0, p);
			if(offScreen(p))
				continue;
			batch.quad(p, uv, toSdl(e->colorOf(particle)));
			++d_.stats_.particles;
		}
	}
}

void Drawer::drawWorld(const engine::Scene &scene, Vec2 out)
{
	WorldPass(*this, out).run(scene);
}

std::size_t Drawer::ScaledHash::operator()(const ScaledKey &k) const
{
	std::size_t h = std::hash<const void *>{}(k.texture);
	for(int v : {k.x, k.y, k.w, k.h, k.outW, k.outH, k.flip})
		h = h * 1000003u ^ static_cast<std::size_t>(v);
	return h;
}

void Drawer::copy(SDL_Texture *texture, const SDL_Rect &src, const SDL_FRect &dst, int flip,
                  const SDL_Color &tint)
{
	if(tint.a == 0)
		return; // fully see-through: blending it changes no pixel, however large it is
	if(!software_) {
		SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
		SDL_SetTextureAlphaMod(texture, tint.a);
		SDL_RenderCopyExF(renderer_, texture, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
		return;
	}
	// Whole pixels as the software renderer itself places a copy: corner and size each cut to an integer.
	const int l = static_cast<int>(dst.x), t = static_cast<int>(dst.y);
	const int r = l + static_cast<int>(dst.w), b = t + static_cast<int>(dst.h);
	if(r <= l || b <= t)
		return;
	const SDL_Rect at{l, t, r - l, b - t};
	int outW = 0, outH = 0;
	SDL_GetRendererOutputSize(renderer_, &outW, &outH);
	if(SDL_Texture *target = SDL_GetRenderTarget(renderer_))
		SDL_QueryTexture(target, nullptr, nullptr, &outW, &outH);
	if(r <= 0 || b <= 0 || l >= outW || t >= outH)
		return;
	const Scaled *kept = scaled({texture, src.x, src.y, src.w, src.h, at.w, at.h, flip});
	if(!kept) {
		SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
		SDL_SetTextureAlphaMod(texture, tint.a);
		SDL_RenderCopyEx(renderer_, texture, &src, &at, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
		return;
	}
	SDL_SetTextureColorMod(kept->texture, tint.r, tint.g, tint.b);
	SDL_SetTextureAlphaMod(kept->texture, tint.a);
	SDL_SetTextureBlendMode(kept->texture,
	                        kept->opaque && tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
	SDL_RenderCopy(renderer_, kept->texture, nullptr, &at);
}

const Drawer::Scaled *Drawer::scaled(const ScaledKey &key)
{
	if(auto it = scaled_.find(key); it != scaled_.end()) {
		it->second.lastUsed = frameNo_;
		return &it->second;
	}
	// Made once by the renderer itself, so it is the very stretch a direct copy would give.
	Scaled made;
	made.lastUsed = frameNo_;
	made.texture =
	    SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, key.outW, key.outH);
	if(!made.texture)
		return nullptr;
	SDL_Texture *previous = SDL_GetRenderTarget(renderer_);
	SDL_BlendMode sourceBlend = SDL_BLENDMODE_BLEND, drawBlend = SDL_BLENDMODE_BLEND;
	SDL_GetTextureBlendMode(key.texture, &sourceBlend);
	SDL_GetRenderDrawBlendMode(renderer_, &drawBlend);
	bool ok = SDL_SetRenderTarget(renderer_, made.texture) == 0;
	if(ok) {
		SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
		SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
		SDL_RenderClear(renderer_);
		SDL_SetTextureBlendMode(key.texture, SDL_BLENDMODE_NONE);
		SDL_SetTextureColorMod(key.texture, 255, 255, 255);
		SDL_SetTextureAlphaMod(key.texture, 255);
		const SDL_Rect src{key.x, key.y, key.w, key.h}, all{0, 0, key.outW, key.outH};
		ok = SDL_RenderCopyEx(renderer_, key.texture, &src, &all, 0, nullptr,
		                      static_cast<SDL_RendererFlip>(key.flip)) == 0;
		std::vector<Uint32> px(static_cast<std::size_t>(key.outW) * key.outH);
		if(ok &&
		   SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), key.outW * 4) == 0)
			made.opaque = std::all_of(px.begin(), px.end(), [](Uint32 p) { return (p >> 24) == 255; });
		SDL_SetTextureBlendMode(key.texture, sourceBlend);
	}
	SDL_SetRenderTarget(renderer_, previous);
	SDL_SetRenderDrawBlendMode(renderer_, drawBlend);
	if(!ok) {
		SDL_DestroyTexture(made.texture);
		return nullptr;
	}
	return &scaled_.emplace(key, made).first->second;
}

SDL_Surface *Drawer::frameSurface() const
{
	if(!software_ || SDL_GetRenderTarget(renderer_))
		return nullptr;
	SDL_Surface *frame = frame_;
	if(!frame)
		if(SDL_Window *window = SDL_RenderGetWindow(renderer_))
			frame = SDL_GetWindowSurface(window);
	int w = 0, h = 0;
	SDL_GetRendererOutputSize(renderer_, &w, &h);
	if(!frame || frame->w != w || frame->h != h || frame->format->BytesPerPixel != 4 ||
	   frame->format->Rloss || frame->format->Gloss || frame->format->Bloss)
		return nullptr;
	return frame;
}

bool Drawer::multiplyLight(SDL_Surface *frame, int w, int h)
{
	// Called with the layer as the target: the world is already on the frame, and the layer can be read.
	// The small layer, in the frame's own byte order; its alpha (or unused) byte is set so it keeps the frame's.
	lightPixels_.resize(static_cast<std::size_t>(w) * h);
	if(SDL_RenderReadPixels(renderer_, nullptr, frame->format->format, lightPixels_.data(), w * 4) != 0)
		return false;
	const Uint32 keep = frame->format->Amask
	                        ? frame->format->Amask
	                        : ~(frame->format->Rmask | frame->format->Gmask | frame->format->Bmask);
	for(Uint32 &p : lightPixels_)
		p |= keep;
	const int fw = frame->w, fh = frame->h;
	// Linear stretching samples the layer at pixel centres: screen pixel x looks at (x + 0.5) * w / fw - 0.5.
	auto taps = [](int out, int in, int i) {
		const float at = std::clamp((i + 0.5f) * in / out - 0.5f, 0.0f, static_cast<float>(in - 1));
		const int i0 = static_cast<int>(at);
		return Tap{i0, std::min(i0 + 1, in - 1), static_cast<std::uint16_t>((at - i0) * 256 + 0.5f)};
	};
	// Each layer row stretched across the screen first, four bytes a pixel. All sums fit in 16 bits, which
	// lets the compiler work on many bytes at once.
	const std::size_t rowBytes = static_cast<std::size_t>(fw) * 4;
	lightRows_.resize(rowBytes * h);
	columns_.resize(fw);
	for(int x = 0; x < fw; ++x)
		columns_[x] = taps(fw, w, x);
	for(int y = 0; y < h; ++y) {
		const auto *row = reinterpret_cast<const Uint8 *>(&lightPixels_[static_cast<std::size_t>(y) * w]);
		Uint8 *o = &lightRows_[rowBytes * y];
		for(int x = 0; x < fw; ++x) {
			const Tap &t = columns_[x];
			const std::uint16_t w1 = t.w1, w0 = static_cast<std::uint16_t>(256 - w1);
			const Uint8 *a = row + t.i0 * 4, *b = row + t.i1 * 4;
			for(int c = 0; c < 4; ++c)
				o[x * 4 + c] = static_cast<Uint8>((a[c] * w0 + b[c] * w1 + 128) >> 8);
		}
	}
	if(SDL_MUSTLOCK(frame) && SDL_LockSurface(frame) != 0)
		return false;
	auto *pixels = static_cast<Uint8 *>(frame->pixels);
	for(int y = 0; y < fh; ++y) {
		const Tap ty = taps(fh, h, y);
		const Uint8 *__restrict a = &lightRows_[rowBytes * ty.i0];
		const Uint8 *__restrict b = &lightRows_[rowBytes * ty.i1];
		const std::uint16_t w1 = ty.w1, w0 = static_cast<std::uint16_t>(256 - w1);
		Uint8 *__restrict d = pixels + static_cast<std::size_t>(y) * frame->pitch;
		// The same sum as a MOD blend: frame * light / 255, rounded down.
		for(std::size_t i = 0; i < rowBytes; ++i) {
			const std::uint16_t l = static_cast<std::uint16_t>(a[i] * w0 + b[i] * w1 + 128) >> 8;
			const std::uint16_t m = static_cast<std::uint16_t>(d[i] * l);
			d[i] = static_cast<Uint8>(static_cast<std::uint16_t>(m + 1 + (m >> 8)) >> 8);
		}
	}
	if(SDL_MUSTLOCK(frame))
		SDL_UnlockSurface(frame);
	return true;
}

SDL_Texture *Drawer::lightTarget(int w, int h)
{
	if(light_ && lightW_ == w && lightH_ == h)
		return light_;
	if(light_)
		SDL_DestroyTexture(light_);
	light_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
	lightW_ = w, lightH_ = h;
	if(!light_)
		engine::log::error(std::string("the light layer cannot be made: ") + SDL_GetError());
	else {
		SDL_SetTextureBlendMode(light_, SDL_BLENDMODE_MOD);
		SDL_SetTextureScaleMode(light_, SDL_ScaleModeLinear); // stretched smoothly, never in blocks
	}
	return light_;
}

void Drawer::drawLight(const engine::Scene &scene, Vec2 out)
{
	const engine::AmbientLight *ambient = engine::light::ambientOf(scene);
	if(!ambient || ambient->darkness <= 0.001f)
		return;
	// Light is soft, so its layer is drawn at a quarter of the screen's size each way and stretched
	// smoothly over the world: a sixteenth of the pixels to clear and glow.
	const int w = std::max(1, static_cast<int>(std::ceil(out.x / kLightDownscale)));
	const int h = std::max(1, static_cast<int>(std::ceil(out.y / kLightDownscale)));
	const float k = static_cast<float>(w) / out.x; // light-layer pixels per screen pixel
	SDL_Texture *layer = lightTarget(w, h);
	if(!layer)
		return;
	SDL_Texture *previous = SDL_GetRenderTarget(renderer_);
	SDL_Surface *frame = frameSurface(); // read before the layer becomes the target
	SDL_SetRenderTarget(renderer_, layer);
	const SDL_Color shade = toSdl(ambient->shade());
	SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
	SDL_SetRenderDrawColor(renderer_, shade.r, shade.g, shade.b, 255);
	SDL_RenderClear(renderer_);
	if(glow_)
		for(const engine::LightSource *l : scene.findComponents<engine::LightSource>()) {
			if(!l->live() || l->radius <= 0 || l->intensity <= 0)
				continue;
			const Vec2 p = l->object().worldPosition().xy();
			const float r = l->radius * pixelsPerUnit_ * k;
			const SDL_FRect dst{(out.x / 2 + (p.x - camCentre_.x) * pixelsPerUnit_) * k - r,
			                    (out.y / 2 - (p.y - camCentre_.y) * pixelsPerUnit_) * k - r, 2 * r, 2 * r};
			if(dst.x > w || dst.y > h || dst.x + dst.w < 0 || dst.y + dst.h < 0)
				continue;
			const SDL_Color c = toSdl(l->color);
			SDL_SetTextureColorMod(glow_, c.r, c.g, c.b);
			// Brighter than 1 adds a second pass of the remainder.
			for(float left = l->intensity * l->color.a; left > 0.004f; left -= 1) {
				SDL_SetTextureAlphaMod(glow_, channel(std::min(left, 1.0f)));
				SDL_RenderCopyF(renderer_, glow_, nullptr, &dst);
			}
			++stats_.lights;
		}
	// On the software renderer a stretched, blended copy of the layer costs several passes over the screen
	// and a new picture every frame; the multiply is done by hand in one instead.
	const bool done = frame && multiplyLight(frame, w, h);
	SDL_SetRenderTarget(renderer_, previous);
	if(!done)
		SDL_RenderCopy(renderer_, layer, nullptr, nullptr);
	SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
	stats_.lightLayer = true;
}

void Drawer::drawUi(const engine::Scene &scene, Vec2 out)
{
	std::vector<std::pair<int, const engine::GameObject *>> canvases;
	scene.forEachObject([&](engine::GameObject &o) {
		if(!o.activeInHierarchy())
			return true;
		if(const engine::Canvas *c = o.get<engine::Canvas>(); c && c->live())
			canvases.push_back({c->order, &o});
		return true;
	});
	std::stable_sort(canvases.begin(), canvases.end(),
	                 [](const auto &a, const auto &b) { return a.first < b.first; });
	SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
	backings_.clear();
	for(const auto &[order, canvas] : canvases) {
		for(const engine::GameObject *child : canvas->children())
			drawUiNode(*child, out, false);
		// Open screens last, as they take the presses: no HUD button of their canvas shows through them.
		for(const engine::GameObject *screen : engine::ui::openScreensOn(*canvas))
			drawUiNode(*screen, out, greyedAbove(*screen), true);
	}
}

void Drawer::drawUiNode(const engine::GameObject &o, Vec2 out, bool grey, bool screenRoot)
{
	if(!o.activeInHierarchy() || (!screenRoot && engine::ui::drawnAsOpenScreen(o)))
		return;
	engine::Rect r;
	if(!engine::ui::rectOf(o, out, r))
		return;
	const Vec2 tl = engine::ui::canvasToScreen({r.x, r.y + r.h}, out);
	const Vec2 br = engine::ui::canvasToScreen({r.x + r.w, r.y}, out);
	const SDL_FRect rect{tl.x, tl.y, br.x - tl.x, br.y - tl.y};
	if(const engine::Button *b = o.get<engine::Button>(); b && b->live() && !b->interactable)
		grey = true;
	auto tint = [&](Color c) { return toSdl(grey ? greyed(c) : c); };

	if(const engine::Image *img = o.get<engine::Image>(); img && img->live() && img->fill > 0) {
		const float fill = std::min(img->fill, 1.0f);
		const SDL_FRect dst{rect.x, rect.y, rect.w * fill, rect.h};
		const SDL_Color c = tint(img->color);
		const AtlasSprite *a = img->sprite.empty() ? nullptr : atlas_->find(img->sprite);
		const Color shown = grey ? greyed(img->color) : img->color;
		const Color base = a ? a->average : Color{};
		backings_.add({rect.x, rect.y, rect.w * fill, rect.h},
		              {shown.r * base.r, shown.g * base.g, shown.b * base.b, shown.a * base.a});
		if(a) {
			const SDL_Rect src{a->x, a->y, std::max(1, static_cast<int>(std::lround(a->w * fill))), a->h};
			copy(a->texture, src, dst, 0, c);
			SDL_SetTextureColorMod(a->texture, 255, 255, 255);
			SDL_SetTextureAlphaMod(a->texture, 255);
		} else {
			SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
			SDL_RenderFillRectF(renderer_, &dst);
			if(!img->sprite.empty()) {
				SDL_SetRenderDrawColor(renderer_, kMagenta.r, kMagenta.g, kMagenta.b, 255);
				SDL_FRect edge = dst;
				SDL_RenderDrawRectF(renderer_, &edge);
				edge = {edge.x + 1, edge.y + 1, edge.w - 2, edge.h - 2};
				SDL_RenderDrawRectF(renderer_, &edge);
			}
		}
		++stats_.images;
	}

	if(const engine::Label *label = o.get<engine::Label>(); label && label->live() && !label->text.empty())
		drawLabel(*label, r, {rect.x, rect.y, rect.w, rect.h}, out, grey);

	for(const engine::GameObject *child : o.children())
		drawUiNode(*child, out, grey);
}

void Drawer::drawLabel(const engine::Label &label, const engine::Rect &box, const engine::Rect &screen,
                       Vec2 out, bool grey)
{
	const engine::TextFit fit =
	    engine::ui::fitLabel(label, box, out, *text_, engine::ui::unitsOf(label.object(), out));
	if(fit.pixelSize <= 0)
		return;
	auto rgbaOf = [&](Color colour) {
		const SDL_Color c = toSdl(grey ? greyed(colour) : colour);
		return (std::uint32_t(c.r) << 24) | (std::uint32_t(c.g) << 16) | (std::uint32_t(c.b) << 8) |
		       std::uint32_t(c.a);
	};
	const Color outline = outlineOf(label, backings_.behind(screen));
	const int pad = outline.a > 0 ? outlinePixels(fit.pixelSize) : 0;
	const float lineH = text_->lineHeight(fit.pixelSize);
	float y = screen.y + (screen.h - fit.height) / 2;
	for(const std::string &line : fit.lines) {
		if(const TextImage *t = text_->get(line, fit.pixelSize, rgbaOf(label.color), pad, rgbaOf(outline))) {
			const float w = static_cast<float>(t->w - 2 * t->pad);
			float x = screen.x + (screen.w - w) / 2;
			if(label.align == "left")
				x = screen.x + static_cast<float>(t->pad); // the outline stays inside the box
			else if(label.align == "right")
				x = screen.x + screen.w - w - static_cast<float>(t->pad);
			const SDL_FRect dst{std::round(x) - static_cast<float>(t->pad),
			                    std::round(y) - static_cast<float>(t->pad), static_cast<float>(t->w),
			                    static_cast<float>(t->h)};
			SDL_RenderCopyF(renderer_, t->texture, nullptr, &dst);
		}
		y += lineH;
	}
	++stats_.labels;
}

void Drawer::drawText(const std::string &text, int pixelSize, Color color, Vec2 topLeft)
{
	const SDL_Color c = toSdl(color);
	const std::uint32_t rgba = (std::uint32_t(c.r) << 24) | (std::uint32_t(c.g) << 16) |
	                           (std::uint32_t(c.b) << 8) | std::uint32_t(c.a);
	if(const TextImage *t = text_->get(text, pixelSize, rgba)) {
		const SDL_FRect dst{topLeft.x, topLeft.y, static_cast<float>(t->w), static_cast<float>(t->h)};
		SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
		SDL_RenderCopyF(renderer_, t->texture, nullptr, &dst);
	}
}

} // namespace platform
