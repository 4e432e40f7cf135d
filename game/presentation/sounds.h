#pragma once
// Sound players called by animation events: random pitches, one-in-three sounds, footsteps by surface.

#include "engine/audio/audio_source.h"
#include "engine/audio/sound_ref.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"

namespace game {

// Plays one of four sounds at a random pitch from 0.8 to 1.4 through the AudioSource on its object.
class PlaySound final : public engine::Component {
public:
	static constexpr float kLowPitch = 0.8f;  // lowest pitch of a sound
	static constexpr float kHighPitch = 1.4f; // highest pitch of a sound

	engine::SoundRef Seda;  // the first sound
	engine::SoundRef Seda2; // the second sound
	engine::SoundRef Seda3; // the third sound
	engine::SoundRef Seda4; // the fourth sound

	void PlaySeda();     // plays Seda
	void PlaySeda2();    // plays Seda2
	void PlaySeda3();    // plays Seda3
	void PlaySeda4();    // plays Seda4
	void RandomPlaye1(); // plays Seda on one call in three

	static void describe(engine::Fields<PlaySound> &fields);

private:
	void play(const engine::SoundRef &sound);
};

// Gives the AudioSource on its object a random pitch from 0.8 to 1.3 at start, so copies do not sound alike.
class randomPitchStart final : public engine::Component {
public:
	static constexpr float kLowPitch = 0.8f;  // lowest pitch
	static constexpr float kHighPitch = 1.3f; // highest pitch

	void onBegin() override;

	static void describe(engine::Fields<randomPitchStart> &fields);
};

// On the player, with a trigger at his feet: tracks the floor under him ("wood", "boton" concrete,
// "grass" areas) and plays the matching step sound at the walk animation's Play and Play2 events.
class WalkSound final : public engine::Component {
public:
	static constexpr float kLowPitch = 0.9f;  // lowest pitch of a step
	static constexpr float kHighPitch = 1.3f; // highest pitch of a step

	engine::SoundRef wood;   // left step on wood
	engine::SoundRef wood2;  // right step on wood
	engine::SoundRef boton;  // left step on concrete
	engine::SoundRef boton2; // right step on concrete
	engine::SoundRef grass;  // left step on grass and anywhere else
	engine::SoundRef grass2; // right step on grass and anywhere else
	bool Kolbelvl1 = false;  // leaving grass puts him back on wood (the first hut's floor)
	bool kolbeLvl2 = false;  // leaving grass puts him back on concrete (the second hut's floor)
	bool Wood = false;       // state: he stands on wood
	bool Boton = false;      // state: he stands on concrete

	void onAreaEnter(const engine::Contact &contact) override;
	void onAreaExit(const engine::Contact &contact) override;
	void Play();  // the left foot's step
	void Play2(); // the right foot's step

	static void describe(engine::Fields<WalkSound> &fields);

private:
	void step(const engine::SoundRef &onWood, const engine::SoundRef &onBoton,
	          const engine::SoundRef &onGrass);
};

} // namespace game
