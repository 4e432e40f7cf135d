/*
 * Decides how a label stands out from what is drawn beneath it. Backings records a frame's
 * pictures and finds the colour under a rectangle; outlineOf takes such a colour and picks an
 * outline, and readContrast measures the result of that same choice. UiLooks sets up an atlas and
 * a font without a window.
 */
#include "platform/sdl/label_look.h"

#include "engine/ui/ui.h"
#include "platform/sdl/atlas.h"
#include "platform/sdl/text.h"

#include <SDL.h>

#include <algorithm>

namespace platform {

namespace {
constexpr float kOpaque = 0.9f; // a picture at least this opaque hides what is beneath it
} // namespace

void Backings::add(const engine::Rect &screen, engine::Color shown)
{
	if(shown.a >= kOpaque && screen.w > 0 && screen.h > 0)
		drawn_.push_back({screen, shown});
}

// Searches newest first, so the topmost picture wins; only the rectangle's centre is tested.
std::optional<engine::Color> Backings::behind(const engine::Rect &screen) const
{
	const engine::Vec2 c = screen.center();
	for(auto it = drawn_.rbegin(); it != drawn_.rend(); ++it)
		if(it->rect.contains(c))
			return it->colour;
	return std::nullopt;
}

engine::Color outlineOf(const engine::Label &label, const std::optional<engine::Color> &backing)
{
	if(label.outline.a > 0)
		return label.outline;
	if(backing && engine::ui::contrastRatio(label.color, *backing) >= kReadableContrast)
		return {0, 0, 0, 0};
	return engine::ui::outlineFor(label.color);
}

float readContrast(const engine::Label &label, const std::optional<engine::Color> &backing)
{
	const engine::Color outline = outlineOf(label, backing);
	if(outline.a > 0)
		return engine::ui::contrastRatio(label.color, outline);
	return backing ? engine::ui::contrastRatio(label.color, *backing) : 1.0f;
}

// Whole steps, at least 1: size 17 gives 27 / 14 = 1, size 18 gives 28 / 14 = 2.
int outlinePixels(int pixelSize)
{
	return std::max(1, (pixelSize + 10) / 14);
}

UiLooks::UiLooks(const std::filesystem::path &content)
{
	surface_ = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
	renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
	atlas_ = std::make_unique<Atlas>(renderer_, content);
	font_ = std::make_unique<TextCache>(nullptr);
}

UiLooks::~UiLooks()
{
	// The atlas goes while its renderer still exists, and the renderer before the surface it draws
	// on.
	atlas_.reset();
	font_.reset();
	if(renderer_)
		SDL_DestroyRenderer(renderer_);
	if(surface_)
		SDL_FreeSurface(surface_);
}

} // namespace platform
