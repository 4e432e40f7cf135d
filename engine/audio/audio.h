#pragma once
// AudioBackend: what plays sound clips. The engine's RecordingAudio stands in where there is no device.

#include <cstdint>
#include <string_view>

namespace engine {

// A loaded clip, by the backend's own numbering; kNoClip when a name has no sound.
using ClipId = int;
inline constexpr ClipId kNoClip = -1;
// One sounding copy of a clip; 0 is never issued, so it means "none". Ids are not reused.
using VoiceId = std::uint32_t;
inline constexpr VoiceId kNoVoice = 0;

class AudioBackend {
public:
	virtual ~AudioBackend() = default;

	// The clip of a sound name from content/audio, loaded on first use; kNoClip when there is none.
	virtual ClipId clip(std::string_view name) = 0;
	// Starts a clip at a volume (0..1) and pitch (playback speed, 1 is as recorded); kNoVoice when it cannot.
	virtual VoiceId play(ClipId clip, float volume, float pitch, bool loop) = 0;
	// Silences a voice at once; an unknown or finished voice is ignored.
	virtual void stop(VoiceId voice) = 0;
	virtual void setPitch(VoiceId voice, float pitch) = 0;
	virtual void setVolume(VoiceId voice, float volume) = 0;
	// Whether a voice is still sounding (a one-shot stops by itself at its clip's end).
	virtual bool isPlaying(VoiceId voice) const = 0;
};

} // namespace engine
