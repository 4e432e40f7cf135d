#pragma once
// RecordingAudio: a backend with no device that notes every sound started, for tests and the scenario runner.
// Voices "sound" for their clip's length (read from the WAV header) at their pitch, in real seconds.

#include "engine/audio/audio.h"

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Content;
struct FrameTime;

// One started sound as the game asked for it.
struct RecordedSound {
	std::string clip;         // sound name
	float volume = 1;         // 0..1
	float pitch = 1;          // playback speed factor
	bool loop = false;        // repeats until stopped
	std::uint64_t frame = 0;  // engine frame it started in
	double time = 0;          // real seconds since the run started, when it started
	VoiceId voice = kNoVoice; // the voice it got
};

class RecordingAudio final : public AudioBackend {
public:
	// Only this many of the latest starts are kept, so a long run does not grow without end.
	static constexpr std::size_t kMaxRecords = 1024;

	// Clips come from content; times from the engine's frame time; each start's clip name is
	// appended to `started` (the engine's soundsStarted) when given.
	RecordingAudio(const Content &content, const FrameTime &time, std::vector<std::string> *started);

	ClipId clip(std::string_view name) override;
	VoiceId play(ClipId clip, float volume, float pitch, bool loop) override;
	void stop(VoiceId voice) override;
	void setPitch(VoiceId voice, float pitch) override;
	void setVolume(VoiceId voice, float volume) override;
	bool isPlaying(VoiceId voice) const override;

	// The latest starts, oldest first.
	const std::deque<RecordedSound> &sounds() const { return sounds_; }
	// How many voices sound now.
	int voicesPlaying() const;
	// The voice's current pitch and volume as last set (for checks); false when unknown.
	bool voiceSettings(VoiceId voice, float &pitch, float &volume) const;
	void clear() { sounds_.clear(); }

private:
	struct Clip {
		std::string name; // sound name
		double seconds;   // length at pitch 1
	};
	struct Voice {
		ClipId clip = kNoClip; // what it plays
		float volume = 1;      // as last set
		float pitch = 1;       // as last set
		bool loop = false;     // sounds until stopped
		double played = 0;     // clip seconds played up to `since`
		double since = 0;      // real time `played` was last brought up to date
	};
	double now() const;
	bool sounding(const Voice &v) const;

	const Content *content_;                         // where sound files are found
	const FrameTime *time_;                          // the engine's clock
	std::vector<std::string> *started_;              // the engine's list of started clip names, or nullptr
	std::vector<Clip> clips_;                        // loaded clips by ClipId
	std::unordered_map<std::string, ClipId> byName_; // clip ids by sound name (kNoClip for a bad file)
	std::unordered_map<VoiceId, Voice> voices_;      // voices that may still sound
	VoiceId lastVoice_ = kNoVoice;                   // last id issued
	std::deque<RecordedSound> sounds_;               // latest starts
};

} // namespace engine
