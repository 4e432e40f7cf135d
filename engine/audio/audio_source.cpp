/*
 * Turns the component's clip, volume and pitch into voices on the engine's audio backend. Both
 * play() and playOneShot() go through start(), which looks up the sound and refuses while the
 * object is not live; the first keeps one voice, the second a ring of them. onTick() passes
 * changed settings on and ends with refreshPlaying(), so `playing` may stay true until the next
 * tick after a sound ends by itself.
 */
#include "engine/audio/audio_source.h"

#include "engine/core/log.h"
#include "engine/data/content.h"
#include "engine/data/load_error.h"
#include "engine/runtime/engine.h"
#include "engine/scene/object.h"

#include <algorithm>

namespace engine {

namespace {

// The backend refuses nothing, so keep pitch where every device plays it.
constexpr float kMinPitch = 0.05f;
constexpr float kMaxPitch = 4.0f;

} // namespace

void AudioSource::describe(Fields<AudioSource> &fields)
{
	fields.add("clip", &AudioSource::clip);
	fields.add("volume", &AudioSource::volume).atLeast(0).atMost(1);
	fields.add("pitch", &AudioSource::pitch).atLeast(kMinPitch).atMost(kMaxPitch);
	fields.add("loop", &AudioSource::loop);
	fields.add("playOnBegin", &AudioSource::playOnBegin);
	fields.state("playing", &AudioSource::playing);
	fields.action("play", &AudioSource::play);
	fields.action("stop", &AudioSource::stop);
	fields.action("playOnce", &AudioSource::playOneShot);
}

void AudioSource::onBegin()
{
	// Lets later onShown() calls start the clip; one that comes before onBegin() does nothing, so
	// the clip is not started twice.
	begun_ = true;
	if(playOnBegin)
		play();
}

void AudioSource::onShown()
{
	if(begun_ && playOnBegin)
		play();
}

void AudioSource::onHidden()
{
	stop();
}
void AudioSource::onDestroy()
{
	stop();
}

void AudioSource::onTick()
{
	AudioBackend &audio = engine().audio();
	// Settings changed by scenarios, animations or code reach the sounding voices here.
	if(volume != sentVolume_) {
		sentVolume_ = volume;
		audio.setVolume(voice_, volume);
		for(VoiceId shot : shots_)
			audio.setVolume(shot, volume);
	}
	// One-shots are left out, as each keeps the pitch it started with. The unclamped value is
	// remembered, so a pitch of 5 is sent once as 4 and not again on every tick.
	if(pitch != sentPitch_) {
		sentPitch_ = pitch;
		audio.setPitch(voice_, std::clamp(pitch, kMinPitch, kMaxPitch));
	}
	refreshPlaying();
}

VoiceId AudioSource::start(const std::string &sound, float atPitch, bool looped)
{
	if(!live())
		return kNoVoice; // a hidden object makes no sound
	AudioBackend &audio = engine().audio();
	const ClipId id = audio.clip(sound);
	if(id == kNoClip) {
		warn("no sound \"" + sound + "\"" + didYouMean(sound, engine().content().soundNames()));
		return kNoVoice;
	}
	if(!(atPitch >= kMinPitch && atPitch <= kMaxPitch)) {
		warn("pitch " + std::to_string(atPitch) + " for \"" + sound + "\" is outside " +
		     std::to_string(kMinPitch) + ".." + std::to_string(kMaxPitch));
		atPitch = std::clamp(atPitch, kMinPitch, kMaxPitch); // also turns NaN into kMinPitch
	}
	sentVolume_ = volume;
	return audio.play(id, std::clamp(volume, 0.0f, 1.0f), atPitch, looped);
}

void AudioSource::play()
{
	if(clip.empty()) {
		warn("play() without a clip");
		return;
	}
	engine().audio().stop(voice_);
	sentPitch_ = pitch;
	// If the start fails, voice_ becomes kNoVoice and the previous sound is already silenced.
	voice_ = start(clip.name, pitch, loop);
	refreshPlaying();
}

void AudioSource::playOneShot(const std::string &sound, float shotPitch)
{
	const std::string &name = sound.empty() ? clip.name : sound;
	if(name.empty()) {
		warn("a one-shot without a sound or clip");
		return;
	}
	// Started before the old slot is silenced, so a one-shot that fails cuts off no other.
	const VoiceId v = start(name, shotPitch, false);
	if(v == kNoVoice)
		return;
	engine().audio().stop(shots_[static_cast<std::size_t>(nextShot_)]);
	shots_[static_cast<std::size_t>(nextShot_)] = v;
	// Slots are taken in turn even when others are free: after slot 7 comes (7 + 1) % 8 = 0, so
	// the ninth one-shot replaces the first.
	nextShot_ = (nextShot_ + 1) % kMaxOneShots;
	refreshPlaying();
}

void AudioSource::stop()
{
	AudioBackend &audio = engine().audio();
	audio.stop(voice_);
	voice_ = kNoVoice;
	for(VoiceId &shot : shots_) {
		audio.stop(shot);
		shot = kNoVoice;
	}
	playing = false;
}

void AudioSource::refreshPlaying()
{
	AudioBackend &audio = engine().audio();
	bool any = false;
	// A finished id is forgotten, so the backend is not asked about it again.
	if(voice_ != kNoVoice) {
		if(audio.isPlaying(voice_))
			any = true;
		else
			voice_ = kNoVoice;
	}
	for(VoiceId &shot : shots_)
		if(shot != kNoVoice) {
			if(audio.isPlaying(shot))
				any = true;
			else
				shot = kNoVoice;
		}
	playing = any;
}

} // namespace engine
