/*
 * Camera behaviours that work on a camera's position or its orthographic size. The follower eases
 * the position in the late tick, and ClamCam pulls the result back inside its bounds. panZoom
 * turns a pinch or the wheel into a new view size, and FixZoom copies one camera's size to another
 * in its own late tick. CamWalk sets the position directly from the keys, without reference to a
 * player.
 */
#include "game/presentation/camera_follow.h"

#include "engine/input/input.h"
#include "engine/runtime/engine.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/ui/screen.h"
#include "game/core/contract_ref.h"
#include "game/core/player_state.h"

#include <algorithm>
#include <vector>

namespace game {

void NewCamFollow::describe(engine::Fields<NewCamFollow> &fields)
{
	fields.add("pleyr", &NewCamFollow::pleyr);
	fields.add("smoothTimeX", &NewCamFollow::smoothTimeX).atLeast(0);
	fields.add("smoothTimeY", &NewCamFollow::smoothTimeY).atLeast(0);
	fields.state("vlocity", &NewCamFollow::vlocity);
}

void NewCamFollow::onBegin()
{
	const engine::GameObject *player = pleyr.get();
	if(!player)
		return;
	const engine::Vec3 at = player->worldPosition();
	const engine::Vec3 own = object().worldPosition();
	object().setWorldPosition(engine::Vec3{at.x, at.y, own.z});
}

void NewCamFollow::onLateTick()
{
	const engine::GameObject *player = pleyr.get();
	if(!player)
		return;
	const engine::Vec3 at = player->worldPosition();
	const engine::Vec3 own = object().worldPosition();
	const float dt = time().dt;
	// smoothDamp reads and updates vlocity, so the speed carries over between frames; without
	// that, each frame would ease from rest.
	const float x = engine::smoothDamp(own.x, at.x, vlocity.x, smoothTimeX, dt);
	const float y = engine::smoothDamp(own.y, at.y, vlocity.y, smoothTimeY, dt);
	object().setWorldPosition(engine::Vec3{x, y, kDepth});
}

void panZoom::describe(engine::Fields<panZoom> &fields)
{
	fields.add("ZoomOutMin", &panZoom::ZoomOutMin).atLeast(0.01);
	fields.add("zoomOutMax", &panZoom::zoomOutMax).atLeast(0.01);
	fields.state("plyr", &panZoom::plyr);
	fields.state("cam", &panZoom::cam);
}

void panZoom::onBegin()
{
	plyr = contractRef(scene().findComponent<AttackState>(true));
	cam = engine::refTo<engine::Camera>(object().get<engine::Camera>());
}

void panZoom::onLateTick()
{
	if(const AttackState *player = plyr.get(); player && player->attacking())
		return;
	if(engine::ui::worldBlocked(scene()))
		return; // a screen is open over the world
	engine::Camera *own = cam.get();
	if(!own)
		return;
	const engine::Input &input = engine().input;
	// Pixels the fingers spread apart this frame; the desktop's wheel counts as a pinch.
	float spread = input.wheel;
	const std::vector<engine::Touch> &touches = input.touches();
	// Exactly two fingers, both on the world: a finger on the joystick or a button is not a pinch.
	if(touches.size() == 2 && !touches[0].onUi && !touches[1].onUi) {
		const engine::Touch &a = touches[0], &b = touches[1];
		const float now = (a.screen - b.screen).length();
		// Subtracting each finger's delta gives last frame's positions. A gap growing from 200 to
		// 220 pixels adds 20, and a closing gap adds a negative amount.
		const float before = ((a.screen - a.delta) - (b.screen - b.delta)).length();
		spread += now - before;
	}
	if(spread == 0)
		return;
	const engine::Camera *main = engine::ui::mainCamera(scene());
	// The main camera's size is the starting point, though the result goes to this object's
	// camera.
	const float from = main ? main->orthoSize : own->orthoSize;
	// A spread of 20 changes the size by 1.2 * 20 * 0.01 = 0.24, so 5 becomes 4.76: spreading the
	// fingers zooms in.
	const float wanted = from - kZoomPerUnit * (spread * kPerPixel);
	own->orthoSize = std::max(ZoomOutMin, std::min(zoomOutMax, wanted));
}

void ClamCam::describe(engine::Fields<ClamCam> &fields)
{
	fields.add("MinX", &ClamCam::MinX);
	fields.add("MaxX", &ClamCam::MaxX);
	fields.add("MinY", &ClamCam::MinY);
	fields.add("MaxY", &ClamCam::MaxY);
}

void ClamCam::onTick()
{
	clamp();
}

void ClamCam::onLateTick()
{
	clamp();
}

void ClamCam::clamp()
{
	engine::Vec3 at = object().worldPosition();
	const engine::Vec3 was = at;
	// With bounds -10 and 8, an x of 12 becomes 8. If the bounds were crossed, the minimum would
	// win, since max is applied last.
	at.x = std::max(MinX, std::min(MaxX, at.x));
	at.y = std::max(MinY, std::min(MaxY, at.y));
	if(!(at == was))
		object().setWorldPosition(at);
}

void FixZoom::describe(engine::Fields<FixZoom> &fields)
{
	fields.add("MainCam", &FixZoom::MainCam);
}

void FixZoom::onLateTick()
{
	const engine::Camera *main = MainCam.get();
	engine::Camera *own = object().get<engine::Camera>();
	if(main && own)
		own->orthoSize = main->orthoSize;
}

void CamWalk::describe(engine::Fields<CamWalk> &)
{}

void CamWalk::onTick()
{
	const engine::Input &input = engine().input;
	engine::Vec2 step;
	if(input.keyHeld("a"))
		step.x -= kStep;
	if(input.keyHeld("d"))
		step.x += kStep;
	if(input.keyHeld("s"))
		step.y -= kStep;
	if(input.keyHeld("w"))
		step.y += kStep;
	// Tests the keys rather than the step: opposite keys cancel to a zero step, yet still set the
	// depth.
	if(!input.keyHeld("a") && !input.keyHeld("d") && !input.keyHeld("s") && !input.keyHeld("w"))
		return;
	const engine::Vec3 at = object().worldPosition();
	object().setWorldPosition(engine::Vec3{at.x + step.x, at.y + step.y, kDepth});
}

} // namespace game
