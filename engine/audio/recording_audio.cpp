/*
 * Simulates playback by arithmetic on the engine's clock. clip() gives a name an index into clips_
 * along with its length, play() records the start and stores a Voice, and sounding() works out
 * from elapsed time whether that voice has ended. Nothing runs per frame, so a finished voice
 * stays in voices_ until a stop() or a later play() removes it.
 */
#include "engine/audio/recording_audio.h"

#include "engine/audio/wav.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/content.h"

namespace engine {

RecordingAudio::RecordingAudio(const Content &content, const FrameTime &time,
                               std::vector<std::string> *started)
    : content_(&content), time_(&time), started_(started)
{}

double RecordingAudio::now() const
{
	return time_->unscaledTime;
}

ClipId RecordingAudio::clip(std::string_view name)
{
	const std::string key(name);
	// An unreadable file is found here as kNoClip, so its error is logged once.
	if(auto it = byName_.find(key); it != byName_.end())
		return it->second;
	const auto *path = content_->findSound(name);
	if(!path)
		return kNoClip; // not remembered: the content may be indexed again with the file added
	WavInfo info;
	if(std::string err = readWavInfo(*path, info); !err.empty()) {
		log::error("sound \"" + key + "\" cannot be played: " + err);
		byName_[key] = kNoClip;
		return kNoClip;
	}
	clips_.push_back({key, info.seconds()});
	const ClipId id = static_cast<ClipId>(clips_.size() - 1);
	byName_[key] = id;
	return id;
}

bool RecordingAudio::sounding(const Voice &v) const
{
	// A 2 second clip at pitch 2 has covered 1 clip second after 0.5 real seconds and still
	// sounds; after 1 real second it has covered 2 and is over.
	return v.loop ||
	       v.played + (now() - v.since) * v.pitch < clips_[static_cast<std::size_t>(v.clip)].seconds;
}

VoiceId RecordingAudio::play(ClipId clip, float volume, float pitch, bool loop)
{
	if(clip < 0 || static_cast<std::size_t>(clip) >= clips_.size())
		return kNoVoice;
	std::erase_if(voices_, [this](const auto &entry) { return !sounding(entry.second); });
	const VoiceId id = ++lastVoice_;
	voices_[id] = Voice{clip, volume, pitch, loop, 0, now()};
	const std::string &name = clips_[static_cast<std::size_t>(clip)].name;
	sounds_.push_back({name, volume, pitch, loop, time_->frame, now(), id});
	if(sounds_.size() > kMaxRecords)
		sounds_.pop_front();
	if(started_) {
		started_->push_back(name);
		if(started_->size() > kMaxRecords)
			started_->erase(started_->begin());
	}
	return id;
}

void RecordingAudio::stop(VoiceId voice)
{
	voices_.erase(voice);
}

void RecordingAudio::setPitch(VoiceId voice, float pitch)
{
	auto it = voices_.find(voice);
	if(it == voices_.end())
		return;
	Voice &v = it->second;
	// Time so far is added at the old pitch before the new one is set, or the new pitch would
	// count for it too. A 3 second clip moved from pitch 1 to 2 after 1 second has 2 clip seconds
	// left and ends 1 real second later.
	v.played += (now() - v.since) * v.pitch;
	v.since = now();
	v.pitch = pitch;
}

void RecordingAudio::setVolume(VoiceId voice, float volume)
{
	if(auto it = voices_.find(voice); it != voices_.end())
		it->second.volume = volume;
}

bool RecordingAudio::isPlaying(VoiceId voice) const
{
	auto it = voices_.find(voice);
	return it != voices_.end() && sounding(it->second);
}

int RecordingAudio::voicesPlaying() const
{
	int n = 0;
	for(const auto &[id, v] : voices_)
		n += sounding(v) ? 1 : 0;
	return n;
}

bool RecordingAudio::voiceSettings(VoiceId voice, float &pitch, float &volume) const
{
	// A finished voice that is not yet removed still gives its settings here, while isPlaying()
	// says false.
	auto it = voices_.find(voice);
	if(it == voices_.end())
		return false;
	pitch = it->second.pitch;
	volume = it->second.volume;
	return true;
}

} // namespace engine
