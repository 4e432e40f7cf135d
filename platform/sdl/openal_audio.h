#pragma once
// OpenALAudio: the desktop's sound device through OpenAL Soft; clips are the content's WAV files.
// No OpenAL or SDL header is needed by those who use it.

#include "engine/audio/audio.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class Content;
}

namespace platform {

class OpenALAudio final : public engine::AudioBackend {
public:
	// Most voices sounding at once; a new one past this takes the oldest one-shot's place.
	static constexpr int kMaxVoices = 32;

	// Opens an output device by name (nullptr: the system's default); nullptr when none can be opened.
	static std::unique_ptr<OpenALAudio> open(const engine::Content &content,
	                                         const char *deviceName = nullptr);
	~OpenALAudio() override;
	OpenALAudio(const OpenALAudio &) = delete;
	OpenALAudio &operator=(const OpenALAudio &) = delete;

	engine::ClipId clip(std::string_view name) override;
	engine::VoiceId play(engine::ClipId clip, float volume, float pitch, bool loop) override;
	void stop(engine::VoiceId voice) override;
	void setPitch(engine::VoiceId voice, float pitch) override;
	void setVolume(engine::VoiceId voice, float volume) override;
	bool isPlaying(engine::VoiceId voice) const override;

private:
	struct Device;
	struct Voice {
		unsigned source = 0;                   // the OpenAL source
		engine::VoiceId id = engine::kNoVoice; // the voice it plays now, or none
		bool loop = false;                     // a loop is never taken for a new voice
		std::uint64_t startedAt = 0;           // start order, to find the oldest
	};
	OpenALAudio(const engine::Content &content, std::unique_ptr<Device> device);
	Voice *find(engine::VoiceId voice);
	const Voice *find(engine::VoiceId voice) const;
	bool sounding(const Voice &v) const;

	const engine::Content *content_; // where sound files are found
	std::unique_ptr<Device> device_; // the OpenAL device and context
	std::vector<unsigned> buffers_;  // loaded clips' OpenAL buffers, by ClipId
	std::unordered_map<std::string, engine::ClipId>
	    byName_;                                   // clip ids by sound name (kNoClip for a bad file)
	std::vector<Voice> voices_;                    // sources made so far, up to kMaxVoices
	engine::VoiceId lastVoice_ = engine::kNoVoice; // last id issued
	std::uint64_t starts_ = 0;                     // voices started so far
};

// The sound device for playing on a desktop; nullptr (after one logged line) when there is none,
// and the engine keeps its silent recording backend.
std::unique_ptr<engine::AudioBackend> makeDesktopAudio(const engine::Content &content);

} // namespace platform
