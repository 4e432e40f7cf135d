#pragma once
// AudioSource: plays a sound from content/audio on its object, looped or once, plus one-shots at their own pitch.
// Everything it plays stops when its object is hidden or destroyed.

#include "engine/audio/audio.h"
#include "engine/audio/sound_ref.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

#include <array>
#include <string>

namespace engine {

class AudioSource final : public Component {
public:
	SoundRef clip;            // the sound play() starts; may be empty when only one-shots are used
	float volume = 1;         // loudness, 0..1 (one-shots use it too)
	float pitch = 1;          // playback speed of the clip; 2 is an octave up
	bool loop = false;        // the clip repeats until stopped
	bool playOnBegin = false; // starts the clip on the first active frame and whenever shown again
	bool playing = false;     // state: whether any of its sounds is sounding now

	// One-shots sounding at once; a new one past this silences the oldest.
	static constexpr int kMaxOneShots = 8;

	void onBegin() override;
	void onShown() override;
	void onHidden() override;
	void onTick() override;
	void onDestroy() override;

	// Starts the clip from its beginning (restarting it if it sounds).
	void play();
	// Silences the clip and every one-shot.
	void stop();
	// Plays a sound once over whatever sounds, at its own pitch; an empty name plays the clip.
	void playOneShot(const std::string &sound, float shotPitch);

	static void describe(Fields<AudioSource> &fields);

private:
	VoiceId start(const std::string &sound, float atPitch, bool looped);
	void refreshPlaying();

	VoiceId voice_ = kNoVoice;                  // the clip's voice
	std::array<VoiceId, kMaxOneShots> shots_{}; // one-shot voices, oldest replaced first
	int nextShot_ = 0;                          // the shots_ slot the next one-shot takes
	float sentPitch_ = 1;                       // the pitch the clip's voice was last given
	float sentVolume_ = 1;                      // the volume the voices were last given
	bool begun_ = false;                        // onBegin has run (onShown replays after it)
};

} // namespace engine
