/*
 * Plays sounds through OpenAL. A WAV file is loaded into a buffer on first request and known from
 * then on by its index; play puts that buffer on a source from a limited pool and returns a new
 * voice id. The other calls look the voice up by that id, so an id whose source has since been
 * given to another sound finds nothing and the call has no effect. Sources and buffers belong to
 * the context held by Device, which has to outlive them.
 */
#include "platform/sdl/openal_audio.h"

#include "engine/core/log.h"
#include "engine/data/content.h"

#include <SDL.h>
#include <al.h>
#include <alc.h>

#include <algorithm>

namespace platform {

struct OpenALAudio::Device {
	ALCdevice *device = nullptr;   // the output
	ALCcontext *context = nullptr; // our mixing state on it

	// Also cleans up a half-finished open. The context must stop being current before it is
	// destroyed, and the device can close only once its context is gone.
	~Device()
	{
		if(context) {
			if(alcGetCurrentContext() == context)
				alcMakeContextCurrent(nullptr);
			alcDestroyContext(context);
		}
		if(device)
			alcCloseDevice(device);
	}
};

std::unique_ptr<OpenALAudio> OpenALAudio::open(const engine::Content &content, const char *deviceName)
{
	auto device = std::make_unique<Device>();
	device->device = alcOpenDevice(deviceName);
	if(!device->device) {
		engine::log::warn(std::string("no sound device") +
		                  (deviceName ? " \"" + std::string(deviceName) + "\"" : "") +
		                  " could be opened: the game runs silent");
		return nullptr;
	}
	device->context = alcCreateContext(device->device, nullptr);
	if(!device->context || !alcMakeContextCurrent(device->context)) {
		engine::log::warn("the sound device would not start (OpenAL error " +
		                  std::to_string(alcGetError(device->device)) + "): the game runs silent");
		return nullptr;
	}
	return std::unique_ptr<OpenALAudio>(new OpenALAudio(content, std::move(device)));
}

OpenALAudio::OpenALAudio(const engine::Content &content, std::unique_ptr<Device> device)
    : content_(&content), device_(std::move(device))
{
	// Room for the whole pool, so adding a voice later does not move the others.
	voices_.reserve(kMaxVoices);
}

OpenALAudio::~OpenALAudio()
{
	// The al calls below act on the current context, so ours is made current first. Sources go
	// before buffers, because OpenAL refuses to delete a buffer still attached to a source. The
	// device_ member is destroyed only after this body.
	alcMakeContextCurrent(device_->context);
	for(Voice &v : voices_) {
		alSourceStop(v.source);
		alSourcei(v.source, AL_BUFFER, 0);
		alDeleteSources(1, &v.source);
	}
	if(!buffers_.empty())
		alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
}

engine::ClipId OpenALAudio::clip(std::string_view name)
{
	const std::string key(name);
	if(auto it = byName_.find(key); it != byName_.end())
		return it->second;
	const auto *path = content_->findSound(name);
	if(!path)
		return engine::kNoClip;     // not remembered: the content may be indexed again with the file added
	byName_[key] = engine::kNoClip; // a bad file is reported once
	SDL_AudioSpec spec{};
	Uint8 *data = nullptr;
	Uint32 length = 0;
	if(!SDL_LoadWAV(path->string().c_str(), &spec, &data, &length)) {
		engine::log::error("sound \"" + key + "\" cannot be played: " + path->string() + ": " +
		                   SDL_GetError());
		return engine::kNoClip;
	}
	std::string problem;
	if(spec.format != AUDIO_S16SYS)
		problem = "not 16-bit samples";
	else if(spec.channels != 1 && spec.channels != 2)
		problem = std::to_string(spec.channels) + " channels (sounds are mono or stereo)";
	ALuint buffer = 0;
	if(problem.empty()) {
		// Clears any older error, so the check below sees only what these two calls raise.
		alGetError();
		alGenBuffers(1, &buffer);
		alBufferData(buffer, spec.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, data,
		             static_cast<ALsizei>(length), spec.freq);
		if(const ALenum err = alGetError(); err != AL_NO_ERROR) {
			problem = "the device refused it (OpenAL error " + std::to_string(err) + ")";
			alDeleteBuffers(1, &buffer);
		}
	}
	SDL_FreeWAV(data);
	if(!problem.empty()) {
		engine::log::error("sound \"" + key + "\" cannot be played: " + path->string() + ": " + problem);
		return engine::kNoClip;
	}
	buffers_.push_back(buffer);
	// The id is the buffer's index, the first clip being 0. Buffers are only appended until the
	// destructor, so an id stays valid.
	const auto id = static_cast<engine::ClipId>(buffers_.size() - 1);
	byName_[key] = id;
	return id;
}

// A sound that ran out keeps its id until its slot is reused, so the source itself is asked for
// its state.
bool OpenALAudio::sounding(const Voice &v) const
{
	if(v.id == engine::kNoVoice)
		return false;
	ALint state = AL_STOPPED;
	alGetSourcei(v.source, AL_SOURCE_STATE, &state);
	return state == AL_PLAYING;
}

OpenALAudio::Voice *OpenALAudio::find(engine::VoiceId voice)
{
	if(voice == engine::kNoVoice)
		return nullptr;
	for(Voice &v : voices_)
		if(v.id == voice)
			return &v;
	return nullptr;
}

const OpenALAudio::Voice *OpenALAudio::find(engine::VoiceId voice) const
{
	return const_cast<OpenALAudio *>(this)->find(voice);
}

engine::VoiceId OpenALAudio::play(engine::ClipId clip, float volume, float pitch, bool loop)
{
	if(clip < 0 || static_cast<std::size_t>(clip) >= buffers_.size())
		return engine::kNoVoice;
	// Picks a slot in three steps: a voice no longer sounding, else a new source while the pool
	// has room, else the non-looping voice that started earliest. With a full pool started at 5 (a
	// loop), 7 and 9, the one from 7 is cut off.
	Voice *slot = nullptr;
	for(Voice &v : voices_)
		if(!sounding(v)) {
			slot = &v;
			break;
		}
	if(!slot && voices_.size() < kMaxVoices) {
		Voice fresh;
		alGetError();
		alGenSources(1, &fresh.source);
		// When the device has no more sources to give, the choice falls through to cutting off an
		// older voice.
		if(alGetError() == AL_NO_ERROR) {
			voices_.push_back(fresh);
			slot = &voices_.back();
		}
	}
	if(!slot)
		for(Voice &v : voices_)
			if(!v.loop && (!slot || v.startedAt < slot->startedAt))
				slot = &v;
	if(!slot)
		return engine::kNoVoice; // every voice holds a loop
	// OpenAL does not allow changing the buffer of a playing source, so it is stopped first.
	alSourceStop(slot->source);
	alSourcei(slot->source, AL_BUFFER, static_cast<ALint>(buffers_[static_cast<std::size_t>(clip)]));
	alSourcei(slot->source, AL_SOURCE_RELATIVE, AL_TRUE); // a flat mix: the game has no listener position
	alSource3f(slot->source, AL_POSITION, 0, 0, 0);
	alSourcef(slot->source, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
	// OpenAL accepts only a pitch above zero, so 0 or less becomes 0.01.
	alSourcef(slot->source, AL_PITCH, std::max(pitch, 0.01f));
	alSourcei(slot->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
	alSourcePlay(slot->source);
	// The new id replaces the slot's old one, so whoever held that can no longer stop or change
	// this sound.
	slot->id = ++lastVoice_;
	slot->loop = loop;
	slot->startedAt = ++starts_;
	return slot->id;
}

void OpenALAudio::stop(engine::VoiceId voice)
{
	if(Voice *v = find(voice)) {
		alSourceStop(v->source);
		// Without an id the slot counts as free for the next play.
		v->id = engine::kNoVoice;
		v->loop = false;
	}
}

void OpenALAudio::setPitch(engine::VoiceId voice, float pitch)
{
	if(Voice *v = find(voice))
		alSourcef(v->source, AL_PITCH, std::max(pitch, 0.01f));
}

void OpenALAudio::setVolume(engine::VoiceId voice, float volume)
{
	if(Voice *v = find(voice))
		alSourcef(v->source, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
}

bool OpenALAudio::isPlaying(engine::VoiceId voice) const
{
	const Voice *v = find(voice);
	return v && sounding(*v);
}

std::unique_ptr<engine::AudioBackend> makeDesktopAudio(const engine::Content &content)
{
	// Null, after a logged warning, when no device opens or its context does not start.
	return OpenALAudio::open(content);
}

} // namespace platform
