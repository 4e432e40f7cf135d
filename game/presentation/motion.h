#pragma once
// Small motions: spinning props, animations that do not move in step, and the drifting clouds.

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"

#include <vector>

namespace game {

// Turns its object about the view axis at a steady speed (windmill sails, spinning coins).
class RotMOve final : public engine::Component {
public:
	float speed = 90; // degrees per second, counter-clockwise

	void onTick() override;

	static void describe(engine::Fields<RotMOve> &fields);
};

// Starts the Animator on its object at a random speed from 0.75 to 1.2, so copies do not move in step.
class RandomStartAnim final : public engine::Component {
public:
	static constexpr float kLowSpeed = 0.75f; // slowest playback
	static constexpr float kHighSpeed = 1.2f; // fastest playback

	void onBegin() override;

	static void describe(engine::Fields<RandomStartAnim> &fields);
};

// A cloud: mirrored at random at start, then drifting along x.
class MoveAbr final : public engine::Component {
public:
	float speed = 0.5f; // world units per second along x (negative drifts west)
	int look = -1;      // state: the look drawn at start: 0 mirrored sideways, 1 upside down, 2 as drawn

	void onBegin() override; // picks the look
	void onTick() override;  // drifts

	static void describe(engine::Fields<MoveAbr> &fields);
};

// Cycles the clouds: every 15 s shows the next one at one of six places and, from the ninth cycle on,
// hides the oldest one still shown.
class SpawnAbr final : public engine::Component {
public:
	static constexpr float kCycleSeconds = 15; // seconds between two clouds
	static constexpr int kPlaces = 6;          // how many places a cloud may appear at
	static constexpr int kKeepCycles = 8;      // cycles before the oldest cloud starts being hidden

	std::vector<engine::ObjectRef> Abrs; // the clouds, shown in turn
	std::vector<engine::ObjectRef> pos;  // the six places a cloud appears at
	int Add = 0;                         // state: the cloud shown next
	int FaAdd = 0;                       // state: the oldest cloud, hidden next
	int Shomarsh = 0;                    // state: cycles so far

	void onBegin() override; // starts the cycle

	static void describe(engine::Fields<SpawnAbr> &fields);

private:
	engine::Routine timeSpawn();
};

} // namespace game
