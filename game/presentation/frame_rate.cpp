/*
 * Controls and reports drawing speed: a target set once on creation, a label recomputed each tick,
 * and preset buttons that all go through setScale to one engine-wide value.
 */
#include "game/presentation/frame_rate.h"

#include "engine/runtime/engine.h"
#include "engine/scene/object.h"

#include <cmath>
#include <string>

namespace game {

void FPS::describe(engine::Fields<FPS> &)
{}

void FPS::onCreate()
{
	engine().targetFrameRate = kTargetFrameRate;
}

void ShowFps::describe(engine::Fields<ShowFps> &)
{}

void ShowFps::onTick()
{
	engine::Label *label = get<engine::Label>();
	const float dt = time().unscaledDt;
	// A zero step would divide by zero, so the label keeps its last text.
	if(!label || dt <= 0)
		return;
	// A frame of 0.02 seconds shows 50 fps.
	label->text = std::to_string(static_cast<int>(std::lround(1.0f / dt))) + " fps";
}

void res::describe(engine::Fields<res> &fields)
{
	fields.action("SetNim", &res::SetNim);
	fields.action("CharDhom", &res::CharDhom);
	fields.action("SeDahom", &res::SeDahom);
	fields.action("SetYkDahom", &res::SetYkDahom);
}

void res::SetNim()
{
	setScale(0.5f);
}

void res::CharDhom()
{
	setScale(0.4f);
}

void res::SeDahom()
{
	setScale(0.3f);
}

void res::SetYkDahom()
{
	setScale(0.1f);
}

void res::setScale(float scale)
{
	engine().resolutionScale = scale;
}

} // namespace game
