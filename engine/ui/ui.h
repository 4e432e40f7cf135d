#pragma once
// The UI and sprite model: canvases of anchored rectangles with labels, images and buttons,
// and world sprites. How these are drawn is the platform's business.

#include "engine/core/math.h"
#include "engine/scene/call.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

#include <string>
#include <vector>

namespace engine {

struct PointerEvent;

// The root of a screen-space UI tree, on a 1280x720 design that scales with the window's height.
class Canvas final : public Component {
public:
	int order = 0; // canvases with a higher order are drawn above and take presses first

	static void describe(Fields<Canvas> &fields);
};

// An anchored rectangle relative to its parent's rectangle (the canvas at the root).
class RectTransform final : public Component {
public:
	Vec2 anchorMin{0.5f, 0.5f}; // lower-left anchor as a fraction of the parent rectangle
	Vec2 anchorMax{0.5f, 0.5f}; // upper-right anchor as a fraction of the parent rectangle
	Vec2 pivot{0.5f, 0.5f};     // the point of this rectangle that `pos` places, as a fraction of its size
	Vec2 pos;                   // pivot offset from the anchors' reference point, canvas units
	Vec2 size{100, 100};        // size added to the anchors' span, canvas units
	// The design size (canvas units) its children are laid out for: in a smaller rectangle (a large UI scale
	// on a wide screen) they are scaled down together to fit, text and all. 0, 0: never scaled.
	Vec2 fitInside;

	static void describe(Fields<RectTransform> &fields);
};

// Something that takes presses: buttons, the joystick. Routed to by the engine.
class PointerReceiver {
public:
	virtual ~PointerReceiver() = default;
	// Whether presses are taken now (a non-interactable button still swallows them).
	virtual bool takesPresses() const { return true; }
	virtual void pointerDown(const PointerEvent &event) {}
	// A press on it while it takes none (a greyed button).
	virtual void pointerRefused(const PointerEvent &event) {}
	virtual void pointerMove(const PointerEvent &event) {}
	// inside: the finger was lifted over the same widget.
	virtual void pointerUp(const PointerEvent &event, bool inside) {}
};

// A picture on the canvas; `fill` cuts it for bars.
class Image final : public Component {
public:
	std::string sprite;        // sprite name in the atlases; "" draws a plain rectangle
	Color color;               // tint and opacity
	float fill = 1;            // shown fraction 0..1, filled from the left
	bool raycastTarget = true; // blocks presses to what lies beneath

	static void describe(Fields<Image> &fields);
};

// Text on the canvas, fitted to its object's rectangle (engine/ui/text_fit.h); disabling the component hides it.
class Label final : public Component {
public:
	std::string text;             // shown as stored (Persian is stored in display order)
	Color color;                  // text colour
	int fontSize = 28;            // canvas units
	int minFontSize = 16;         // canvas units it may shrink to so that long text fits its box
	bool wrap = true;             // long text may break onto more lines where the box is tall enough
	std::string align = "center"; // "left", "center" or "right"
	// Drawn around the letters; fully transparent (the default) lets the drawer outline text that lies over
	// the world or over a backing it does not stand out from, in ink or cream.
	Color outline{0, 0, 0, 0};

	static void describe(Fields<Label> &fields);
};

// A pressable widget that calls bound operations.
class Button final : public Component, public PointerReceiver {
public:
	bool interactable = true;    // takes presses; otherwise greyed and swallowing
	std::vector<Call> onClick;   // called when a press is released over the button
	std::vector<Call> onDown;    // called when a press begins on it
	std::vector<Call> onUp;      // called when that press ends, wherever
	std::vector<Call> onRefused; // called when it is pressed while greyed (to say why nothing happens)
	std::string action; // a named input action ("attack", "use", "inventory") whose keys press it too
	// A tab of a panel: a keyboard or pad focus that reaches it presses it, and no focus frame is drawn over
	// it, so the tab's own highlight is the one mark of the chosen tab however it was chosen.
	bool tab = false;
	bool pressed = false; // state: a finger (or the action's key) is down on it

	bool takesPresses() const override { return interactable; }
	void pointerDown(const PointerEvent &event) override;
	void pointerRefused(const PointerEvent &event) override;
	void pointerUp(const PointerEvent &event, bool inside) override;
	// Presses and releases it as its action's keys and gamepad buttons go down and up.
	void onTick() override;
	void onHidden() override
	{
		pressed = false;
		byAction_ = false;
	}

	static void describe(Fields<Button> &fields);

private:
	bool byAction_ = false; // the current press came from the action's key, not a finger

	// Whether a press at this button's centre would reach it (nothing opened over it).
	bool uncovered() const;
};

// A picture in the world; a negative x scale on the object flips it.
class Sprite final : public Component {
public:
	std::string sprite;                   // sprite name in the atlases
	Color color;                          // tint and opacity
	std::string sortingLayer = "Default"; // drawing layer by name
	int order = 0;                        // order within the layer; higher draws in front
	bool tiled = false; // repeat the picture at its own size over `size` instead of stretching it
	Vec2 size;          // with `tiled`: the area covered, world units (times the object's scale)

	static void describe(Fields<Sprite> &fields);
};

// The world camera: the object's position is the view centre.
class Camera final : public Component {
public:
	float orthoSize = 5;                    // half the view height, world units
	Color clearColor{0.35f, 0.6f, 0.3f, 1}; // background colour of the scene
	bool sortByY = false; // a top-down scene: of two sprites of one layer and order, the lower is in front

	// World point under a screen pixel, and the reverse.
	Vec2 screenToWorld(Vec2 screen, Vec2 screenSize) const;
	Vec2 worldToScreen(Vec2 world, Vec2 screenSize) const;

	static void describe(Fields<Camera> &fields);
};

namespace ui {

inline constexpr float kDesignHeight = 720;
inline constexpr float kDesignWidth = 1280;

// The player's UI size from the settings (1 is the design): above 1 the canvas spans fewer units, so widgets grow.
void setScale(float scale);
float scale();

// Screen pixels per canvas unit: the 1280x720 design fits the screen whole, by its height on screens at
// least 16:9 wide and by its width on narrower ones (a phone held upright), times the player's UI scale.
float pixelsPerUnit(Vec2 screenSize);
// Between screen pixels (y down) and canvas units; the canvas origin is its lower-left corner.
Vec2 screenToCanvas(Vec2 screen, Vec2 screenSize);
Vec2 canvasToScreen(Vec2 canvas, Vec2 screenSize);
// The rectangle of a UI object in canvas units (the canvas itself spans the screen).
bool rectOf(const GameObject &object, Vec2 screenSize, Rect &out);
// Canvas units per unit of the object's own RectTransform values and font sizes: 1, or less inside a
// `fitInside` parent that is scaled down.
float unitsOf(const GameObject &object, Vec2 screenSize);
// The topmost UI object that blocks presses at a screen point, and the receiver that takes them.
struct Hit {
	GameObject *blocker = nullptr;      // topmost raycast target, or nullptr
	GameObject *receiver = nullptr;     // the object whose PointerReceiver takes the press, or nullptr
	PointerReceiver *handler = nullptr; // that receiver
};
Hit hitTest(const Scene &scene, Vec2 screen, Vec2 screenSize);
// The active world camera of a scene, or nullptr.
Camera *mainCamera(const Scene &scene);
// Puts a marker (a selection frame, a highlight) onto a place: a widget takes the place's anchors, pivot and
// position; a world object takes its world position.
void moveOnto(GameObject &marker, const GameObject &place);

} // namespace ui

} // namespace engine
