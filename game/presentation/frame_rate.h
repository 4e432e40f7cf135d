#pragma once
// The frame-rate target, the frame-rate display and the render-scale presets of the settings.

#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/ui/ui.h"

namespace game {

// Asks the platform for 60 frames a second when its object is loaded.
class FPS final : public engine::Component {
public:
	static constexpr int kTargetFrameRate = 60; // frames per second

	void onCreate() override;

	static void describe(engine::Fields<FPS> &fields);
};

// Shows the frame rate of real time on the Label of its object ("60 fps").
class ShowFps final : public engine::Component {
public:
	void onTick() override;

	static void describe(engine::Fields<ShowFps> &fields);
};

// The graphics-quality buttons: each sets the render scale.
class res final : public engine::Component {
public:
	void SetNim();     // half: 0.5
	void CharDhom();   // four tenths: 0.4
	void SeDahom();    // three tenths: 0.3
	void SetYkDahom(); // one tenth: 0.1

	static void describe(engine::Fields<res> &fields);

private:
	void setScale(float scale);
};

} // namespace game
