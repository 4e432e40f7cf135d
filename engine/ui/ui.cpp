/*
 * Registers the fields of the UI and sprite components, runs button presses, and computes where
 * widgets lie and which one a press reaches. Layout goes up from an object to its canvas in
 * placeOf, then back down, turning anchors into rectangles in canvas units. hitTest converts a
 * screen pixel to those units, walks the canvases in drawing order and climbs from the topmost
 * blocker to a receiver; Button uses the same test before a key may press it. The UI scale is one
 * shared value behind all these conversions, so a change to it moves every widget at the next
 * computation.
 */
#include "engine/ui/ui.h"

#include "engine/runtime/engine.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/ui/screen.h"

#include <algorithm>

#include <algorithm>

namespace engine {

void Canvas::describe(Fields<Canvas> &fields)
{
	fields.add("order", &Canvas::order);
}

void RectTransform::describe(Fields<RectTransform> &fields)
{
	fields.add("anchorMin", &RectTransform::anchorMin);
	fields.add("anchorMax", &RectTransform::anchorMax);
	fields.add("pivot", &RectTransform::pivot);
	fields.add("pos", &RectTransform::pos);
	fields.add("size", &RectTransform::size);
	fields.add("fitInside", &RectTransform::fitInside);
}

void Image::describe(Fields<Image> &fields)
{
	fields.add("sprite", &Image::sprite);
	fields.add("color", &Image::color);
	fields.add("fill", &Image::fill).atLeast(0).atMost(1);
	fields.add("raycastTarget", &Image::raycastTarget);
}

void Label::describe(Fields<Label> &fields)
{
	fields.add("text", &Label::text);
	fields.add("color", &Label::color);
	fields.add("fontSize", &Label::fontSize).atLeast(1);
	fields.add("minFontSize", &Label::minFontSize).atLeast(1);
	fields.add("wrap", &Label::wrap);
	fields.add("align", &Label::align);
	fields.add("outline", &Label::outline);
}

void Button::describe(Fields<Button> &fields)
{
	fields.add("interactable", &Button::interactable);
	fields.add("onClick", &Button::onClick);
	fields.add("onDown", &Button::onDown);
	fields.add("onUp", &Button::onUp);
	fields.add("onRefused", &Button::onRefused);
	fields.add("action", &Button::action);
	fields.add("tab", &Button::tab);
	fields.state("pressed", &Button::pressed);
}

void Button::pointerDown(const PointerEvent &)
{
	pressed = true;
	// Iterates over a copy, so an operation that edits this button's list does not disturb the
	// loop. The other lists are run the same way.
	for(const Call &c : std::vector<Call>(onDown))
		c.invoke();
}

void Button::pointerRefused(const PointerEvent &)
{
	for(const Call &c : std::vector<Call>(onRefused))
		c.invoke();
}

void Button::pointerUp(const PointerEvent &, bool inside)
{
	// Cleared before any operation runs, so they see the button as released. If onHidden ended the
	// press meanwhile, wasPressed is false: onUp still runs, but onClick does not.
	const bool wasPressed = pressed;
	pressed = false;
	for(const Call &c : std::vector<Call>(onUp))
		c.invoke();
	// Read after onUp has run, so an onUp operation that greys the button cancels the click.
	if(wasPressed && inside && interactable)
		for(const Call &c : std::vector<Call>(onClick))
			c.invoke();
}

bool Button::uncovered() const
{
	// A key presses only what a finger at the button's centre would: a screen opened over it keeps it,
	// and a key that has just closed a screen is spent.
	if(ui::screenKeyTaken(scene()))
		return false;
	const Vec2 size = engine().screenSize;
	Rect r;
	// Without a rectangle under a canvas there is no centre to test, so the key is let through.
	if(!ui::rectOf(object(), size, r))
		return true;
	const ui::Hit hit = ui::hitTest(scene(), ui::canvasToScreen(r.center(), size), size);
	// A picture or other blocker on a child still counts as this button, because hitTest climbs
	// from the blocker to the nearest receiver.
	return hit.receiver == &object();
}

void Button::onTick()
{
	if(action.empty())
		return;
	const Input &input = engine().input;
	// A finger already holding the button keeps the key from pressing it again. uncovered comes
	// last because it walks the whole UI, which is then done only on the tick of a key press.
	if(!byAction_ && !pressed && interactable && input.actionPressed(action) && uncovered()) {
		pointerDown({});
		// An onDown operation may hide the button, and onHidden clears pressed; then no release is
		// owed for this key press.
		byAction_ = pressed;
	} else if(byAction_ && !input.actionHeld(action)) {
		byAction_ = false;
		// A key has no position, so its release counts as inside and clicks if the button is still
		// pressed and interactable.
		pointerUp({}, true);
	}
}

void Sprite::describe(Fields<Sprite> &fields)
{
	fields.add("sprite", &Sprite::sprite);
	fields.add("color", &Sprite::color);
	fields.add("sortingLayer", &Sprite::sortingLayer);
	fields.add("order", &Sprite::order);
	fields.add("tiled", &Sprite::tiled);
	fields.add("size", &Sprite::size);
}

void Camera::describe(Fields<Camera> &fields)
{
	fields.add("orthoSize", &Camera::orthoSize).atLeast(0.01);
	fields.add("clearColor", &Camera::clearColor);
	fields.add("sortByY", &Camera::sortByY);
}

// The view height is 2 * orthoSize and y is flipped, as screen y runs down. With orthoSize 5 on
// 1280x720 a pixel is 10 / 720 units, so pixel (0, 0) lies about 8.89 left of and 5 above the
// camera. Only the object's position counts, not its rotation or scale.
Vec2 Camera::screenToWorld(Vec2 screen, Vec2 screenSize) const
{
	const float unitsPerPixel = 2 * orthoSize / screenSize.y;
	const Vec2 c = object().worldPosition().xy();
	return {c.x + (screen.x - screenSize.x / 2) * unitsPerPixel,
	        c.y - (screen.y - screenSize.y / 2) * unitsPerPixel};
}

Vec2 Camera::worldToScreen(Vec2 world, Vec2 screenSize) const
{
	const float pixelsPerUnit = screenSize.y / (2 * orthoSize);
	const Vec2 c = object().worldPosition().xy();
	return {screenSize.x / 2 + (world.x - c.x) * pixelsPerUnit,
	        screenSize.y / 2 - (world.y - c.y) * pixelsPerUnit};
}

namespace ui {

namespace {
float gScale = 1; // the settings' UI scale, the same for every canvas
} // namespace

void setScale(float scale)
{
	// Held to 0.25..4, so pixelsPerUnit stays above zero on a real screen and can be divided by. A
	// NaN fails the first comparison and becomes 0.25.
	gScale = scale > 0.25f ? (scale < 4 ? scale : 4) : 0.25f;
}
float scale()
{
	return gScale;
}

float pixelsPerUnit(Vec2 screenSize)
{
	// 1920x1080 gives 1.5 at scale 1; at scale 1.25 it gives 1.875 and the canvas spans only
	// 1024x576 units. An upright 720x1280 screen is limited by its width: 0.5625.
	return std::min(screenSize.y / kDesignHeight, screenSize.x / kDesignWidth) * gScale;
}

Vec2 screenToCanvas(Vec2 screen, Vec2 screenSize)
{
	const float k = 1 / pixelsPerUnit(screenSize);
	// At 1.5 pixels per unit on 1920x1080, pixel (960, 270) becomes (640, 540).
	return {screen.x * k, (screenSize.y - screen.y) * k};
}

Vec2 canvasToScreen(Vec2 canvas, Vec2 screenSize)
{
	const float k = pixelsPerUnit(screenSize);
	return {canvas.x * k, screenSize.y - canvas.y * k};
}

void moveOnto(GameObject &marker, const GameObject &place)
{
	auto *to = marker.get<RectTransform>();
	const auto *from = place.get<RectTransform>();
	// The size is left alone, so the marker keeps its own. The copied values are relative to a
	// parent's rectangle, so the two widgets coincide only if their parents' rectangles match.
	if(to && from) {
		to->anchorMin = from->anchorMin;
		to->anchorMax = from->anchorMax;
		to->pivot = from->pivot;
		to->pos = from->pos;
	} else
		marker.setWorldPosition(place.worldPosition());
}

namespace {

// The rectangle of an object (canvas units), the canvas units per design unit of its own RectTransform
// values, and those its children are laid out with (smaller under a `fitInside` that does not fit).
bool placeOf(const GameObject &object, Vec2 screenSize, Rect &out, float &units, float &inner)
{
	// A canvas ends the climb and spans the whole screen, whatever its own parent is.
	if(object.get<Canvas>()) {
		const float k = pixelsPerUnit(screenSize);
		out = {0, 0, screenSize.x / k, screenSize.y / k};
		units = inner = 1;
		return true;
	}
	const GameObject *parent = object.parent();
	// Not under a canvas: false, with `out` left untouched, which rectOf passes on to its callers.
	if(!parent)
		return false;
	Rect p;
	float parentUnits = 1, k = 1;
	if(!placeOf(*parent, screenSize, p, parentUnits, k))
		return false;
	// The parent's inner scale is this object's own; `inner` may shrink further below, for the
	// children alone.
	units = inner = k;
	const RectTransform *rt = object.get<RectTransform>();
	if(!rt) {
		out = p; // a plain grouping object spans its parent
		return true;
	}
	// Laid out in the parent's design units, then mapped onto the parent's rectangle.
	const Vec2 pd{p.w / k, p.h / k};
	const Vec2 aMin{rt->anchorMin.x * pd.x, rt->anchorMin.y * pd.y};
	const Vec2 aMax{rt->anchorMax.x * pd.x, rt->anchorMax.y * pd.y};
	const Vec2 span = aMax - aMin;
	const Vec2 reference{aMin.x + rt->pivot.x * span.x, aMin.y + rt->pivot.y * span.y};
	// With anchors apart the size is added to their span: 0 fills it exactly and a negative value
	// leaves a margin.
	const Vec2 size{span.x + rt->size.x, span.y + rt->size.y};
	// In a 1280x720 parent at k = 1, with centred anchors and pivot, pos (0, 100) and size 200x60,
	// the reference is (640, 360) and the lower-left corner (540, 430).
	out = {p.x + (reference.x + rt->pos.x - rt->pivot.x * size.x) * k,
	       p.y + (reference.y + rt->pos.y - rt->pivot.y * size.y) * k, size.x * k, size.y * k};
	// Both sides must be positive, as they are divided by. A design of 1000x600 in an 800x600
	// rectangle gives 0.8, so the children are laid out in 1000x750 units. The 1 prevents
	// enlarging, and nested factors multiply through k.
	if(rt->fitInside.x > 0 && rt->fitInside.y > 0)
		inner = k * std::min({1.0f, size.x / rt->fitInside.x, size.y / rt->fitInside.y});
	return true;
}

} // namespace

bool rectOf(const GameObject &object, Vec2 screenSize, Rect &out)
{
	float units = 1, inner = 1;
	return placeOf(object, screenSize, out, units, inner);
}

float unitsOf(const GameObject &object, Vec2 screenSize)
{
	Rect r;
	float units = 1, inner = 1;
	return placeOf(object, screenSize, r, units, inner) ? units : 1.0f;
}

namespace {

// A receiver blocks even while it takes no presses, which is how a greyed button swallows them.
// Components that are not live block nothing.
bool blocksPresses(const GameObject &o)
{
	for(const auto &c : o.components()) {
		if(!c->live())
			continue;
		if(auto *img = dynamic_cast<const Image *>(c.get()); img && img->raycastTarget)
			return true;
		if(dynamic_cast<const PointerReceiver *>(c.get()))
			return true;
	}
	return false;
}

// inside: o is at or under `within` (the top open screen), whose widgets alone take presses; with no
// screen open everything is inside.
void hitUnder(GameObject &o, const Rect &parentRect, bool inside, Vec2 point, Vec2 screenSize,
              const GameObject *within, GameObject *&top)
{
	if(!o.activeInHierarchy())
		return;
	inside = inside || &o == within;
	Rect r = parentRect;
	// An object without a RectTransform passes its parent's rectangle on.
	if(o.get<RectTransform>())
		rectOf(o, screenSize, r);
	// The last match wins: children come after their parent and later siblings after earlier ones.
	// Children are visited even when the point is outside this rectangle, since they may reach
	// beyond it.
	if(inside && r.contains(point) && o.get<RectTransform>() && blocksPresses(o))
		top = &o;
	for(GameObject *child : o.children())
		hitUnder(*child, r, inside, point, screenSize, within, top);
}

} // namespace

Hit hitTest(const Scene &scene, Vec2 screen, Vec2 screenSize)
{
	const Vec2 point = screenToCanvas(screen, screenSize);
	std::vector<std::pair<int, GameObject *>> canvases;
	scene.forEachObject([&](GameObject &o) {
		if(!o.activeInHierarchy())
			return true;
		if(const Canvas *c = o.get<Canvas>(); c && c->live())
			canvases.push_back({c->order, &o});
		return true;
	});
	// Lowest order first, so the canvases on top are tested last and replace earlier hits.
	// Canvases of equal order keep the scene's walking order.
	std::stable_sort(canvases.begin(), canvases.end(),
	                 [](const auto &a, const auto &b) { return a.first < b.first; });
	// With a screen open only its own widgets take presses; the rest of the UI lies beneath it.
	const ScreenStack *stack = screensOf(scene);
	const Screen *open = stack ? stack->top() : nullptr;
	GameObject *within = open ? &open->object() : nullptr;
	Hit hit;
	for(auto &[order, canvasObject] : canvases) {
		Rect r;
		rectOf(*canvasObject, screenSize, r);
		GameObject *top = nullptr;
		// The canvas object itself is not tested, so a screen sitting on the canvas must be
		// recognised here for its children to count as inside.
		for(GameObject *child : canvasObject->children())
			hitUnder(*child, r, !within || canvasObject == within, point, screenSize, within, top);
		if(top)
			hit.blocker = top;
	}
	// The screen's own object becomes the blocker with no receiver, so the press counts as taken
	// though no widget gets it. With passWorld the hit stays empty.
	if(!hit.blocker && open && !open->passWorld) {
		hit.blocker = within; // swallowed: nothing beneath a screen is pressed
		return hit;
	}
	// Climbs from the blocker to the nearest live receiver, so a press on a button's icon reaches
	// the button. The canvas is the last object looked at; if none is found, the blocker alone
	// swallows the press.
	for(GameObject *o = hit.blocker; o; o = o->parent()) {
		for(const auto &c : o->components())
			if(c->live())
				if(auto *receiver = dynamic_cast<PointerReceiver *>(c.get())) {
					hit.receiver = o;
					hit.handler = receiver;
					return hit;
				}
		if(o->get<Canvas>())
			break;
	}
	return hit;
}

Camera *mainCamera(const Scene &scene)
{
	return scene.findComponent<Camera>();
}

} // namespace ui

} // namespace engine
