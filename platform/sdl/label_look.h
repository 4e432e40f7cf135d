#pragma once
// How a label looks where it is drawn: its text fitted to its box and the outline that keeps it readable
// against what lies behind it. The drawer and the layout check share these, so the check sees what is drawn.

#include "engine/core/math.h"
#include "engine/ui/text_fit.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {
class Label;
} // namespace engine

namespace platform {

class Atlas;
class TextCache;

// Text at least this far apart from its background in contrast is readable.
inline constexpr float kReadableContrast = 4.5f;

// The opaque pictures drawn so far in a frame, in drawing order, to find what lies behind a label.
class Backings {
public:
	void clear() { drawn_.clear(); }
	// A picture over a screen rectangle (pixels, top-left origin) in the colour it shows (its tint times its
	// sprite's middle colour); only nearly opaque ones hide what is beneath.
	void add(const engine::Rect &screen, engine::Color shown);
	// The colour behind the centre of a screen rectangle, or nothing when the world shows there.
	std::optional<engine::Color> behind(const engine::Rect &screen) const;

private:
	struct Drawn {
		engine::Rect rect;    // where, pixels
		engine::Color colour; // what it shows
	};
	std::vector<Drawn> drawn_; // in drawing order
};

// The outline a label is drawn with against its backing (nothing: the world): its own when it sets one,
// else ink or cream when the text would not stand out; alpha 0 for none.
engine::Color outlineOf(const engine::Label &label, const std::optional<engine::Color> &backing);
// The contrast the label is read with: text against its outline when it has one, else against its backing.
float readContrast(const engine::Label &label, const std::optional<engine::Color> &backing);
// Outline width for a text size, pixels.
int outlinePixels(int pixelSize);

// The sprites' colours and the font's metrics without a window, for checks that look at labels as drawn.
class UiLooks {
public:
	explicit UiLooks(const std::filesystem::path &content);
	~UiLooks();
	UiLooks(const UiLooks &) = delete;
	UiLooks &operator=(const UiLooks &) = delete;

	Atlas &atlas() const { return *atlas_; }
	TextCache &font() const { return *font_; }

private:
	SDL_Surface *surface_ = nullptr;   // a small picture the software renderer draws on
	SDL_Renderer *renderer_ = nullptr; // what the atlas's sheets are loaded for
	std::unique_ptr<Atlas> atlas_;     // sprites and their middle colours
	std::unique_ptr<TextCache> font_;  // DejaVu Sans, measuring only
};

} // namespace platform
