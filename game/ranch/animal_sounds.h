#pragma once
// Farm animals' calls: a herd's sources take turns at random pauses, and one animal calls now and then
// (falling quiet while it lies knocked out).

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"
#include "game/core/knocked_out.h"

#include <vector>

namespace engine {
class AudioSource;
}

namespace game {

// A herd's calls: after a random 7 to 33 whole seconds one of its sources calls for 2 seconds, over and over.
class SedayGav final : public engine::Component {
public:
	// Shortest and longest pause, whole game seconds, and how long a call sounds.
	static constexpr int kMinPause = 7;
	static constexpr int kMaxPause = 33;
	static constexpr float kCall = 2;
	// Lowest and highest pitch of a call.
	static constexpr float kPitchLow = 0.7f;
	static constexpr float kPitchHigh = 1.3f;

	std::vector<engine::Ref<engine::AudioSource>> seda; // the herd's sound sources
	std::vector<float> volumes;                         // state: each source's own volume, taken at start

	void onBegin() override; // mutes them all and starts the calls

	static void describe(engine::Fields<SedayGav> &fields);

private:
	engine::Routine playseda();
};

// One animal's call: after a random 9 to 34 seconds it calls for 2 seconds, over and over, until it is down.
class sedaHeyvonat final : public engine::Component, public KnockedOut {
public:
	// Shortest and longest pause, game seconds, and how long a call sounds.
	static constexpr float kMinPause = 9;
	static constexpr float kMaxPause = 34;
	static constexpr float kCall = 2;
	// Lowest and highest pitch of a call.
	static constexpr float kPitchLow = 0.8f;
	static constexpr float kPitchHigh = 1.4f;

	engine::Ref<engine::AudioSource> Seda; // state: its own sound source, taken at start
	bool dead = false;                     // the animal is down: no calls
	float volume = 1;                      // state: the source's own volume, taken at start

	void onBegin() override; // mutes the source and starts the calls

	void StopCor(); // stops the calls

	void knockedOut() override;
	void cameRound() override;

	static void describe(engine::Fields<sedaHeyvonat> &fields);

private:
	engine::Routine randomPlay();
};

} // namespace game
