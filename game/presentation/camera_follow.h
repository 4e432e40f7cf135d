#pragma once
// The map camera: following the player, pinch zoom, bounds, a second camera's zoom, and a free camera.

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "engine/ui/ui.h"

namespace game {

class AttackState;

// On the main camera: keeps the player in view, easing towards him on each axis.
class NewCamFollow final : public engine::Component {
public:
	// Depth the camera is kept at while following, in front of everything in the world.
	static constexpr float kDepth = -12;

	engine::ObjectRef pleyr;  // the player object followed
	float smoothTimeX = 0.3f; // seconds the horizontal follow takes to settle
	float smoothTimeY = 0.3f; // seconds the vertical follow takes to settle
	engine::Vec2 vlocity;     // state: the easing speed on each axis, world units per second

	void onBegin() override;    // jumps onto the player, keeping the depth
	void onLateTick() override; // eases x and y towards the player and sets the depth

	static void describe(engine::Fields<NewCamFollow> &fields);
};

// On the main camera: a two-finger pinch (or the mouse wheel) changes the zoom, except while attacking.
class panZoom final : public engine::Component {
public:
	// Zoom change per pixel the fingers spread, and how much a unit of that moves the view size.
	static constexpr float kPerPixel = 0.01f;
	static constexpr float kZoomPerUnit = 1.2f;

	float ZoomOutMin = 2;            // smallest view half-height, world units (nearest)
	float zoomOutMax = 21.6f;        // largest view half-height, world units (farthest)
	engine::Ref<AttackState> plyr;   // state: the player, whose attacks hold the zoom
	engine::Ref<engine::Camera> cam; // state: this object's camera, which takes the zoom

	void onBegin() override;    // finds the player and its own camera
	void onLateTick() override; // applies this frame's pinch

	static void describe(engine::Fields<panZoom> &fields);
};

// On a camera: keeps its centre inside a rectangle, so the view never leaves the map.
class ClamCam final : public engine::Component {
public:
	float MinX = 0; // lowest centre x, world units
	float MaxX = 0; // highest centre x, world units
	float MinY = 0; // lowest centre y, world units
	float MaxY = 0; // highest centre y, world units

	void onTick() override; // holds the centre in the rectangle
	// Holds it again after the follower's move of this frame, so the drawn view stops at the bound too
	// (place ClamCam after NewCamFollow on the object).
	void onLateTick() override;

	static void describe(engine::Fields<ClamCam> &fields);

private:
	void clamp(); // moves the object back inside the rectangle
};

// On a second camera: shows the world at the main camera's zoom.
class FixZoom final : public engine::Component {
public:
	engine::Ref<engine::Camera> MainCam; // the camera whose zoom is copied

	void onLateTick() override; // copies the zoom onto this object's camera

	static void describe(engine::Fields<FixZoom> &fields);
};

// On a camera: W, A, S and D move it freely over the scene, for looking around a level.
class CamWalk final : public engine::Component {
public:
	static constexpr float kStep = 0.1f; // world units moved per frame while a key is held
	static constexpr float kDepth = -10; // depth set whenever it moves

	void onTick() override; // moves by the held keys

	static void describe(engine::Fields<CamWalk> &fields);
};

} // namespace game
