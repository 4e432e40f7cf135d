#pragma once
// The sound-effect synthesiser: layers of tones and noise with envelopes, pitch sweeps and filters, from a
// parameter file (content/audio/NAME.sfx.json) to a 16-bit mono WAV. The same file always gives the same bytes.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sfx {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// One voice of a sound: a wave shaped by an attack-decay-sustain-release envelope over its length.
struct Layer {
	Wave wave = Wave::Sine; // the oscillator
	float start = 0;        // seconds from the sound's start
	float length = 0.1f;    // seconds it lasts, release included
	float freq = 440;       // Hz at its start (for noise: how often a new value is drawn; 0 every sample)
	float freqEnd = 0;      // Hz at its end, swept exponentially; 0 keeps `freq`
	float duty = 0.5f;      // fraction of a square wave's period spent high
	float vibratoRate = 0;  // Hz of the pitch wobble
	float vibratoDepth = 0; // semitones of the pitch wobble, either way
	float attack = 0.005f;  // seconds from silence to full level
	float decay = 0.05f;    // seconds from full level down to `sustain`
	float sustain = 0.5f;   // level held after the decay, 0..1
	float release = 0.02f;  // seconds of fade to silence at the end of `length`
	float volume = 1;       // level of this layer in the mix, 0..1
	float lowpass = 0;      // Hz cut-off of a gentle low-pass filter; 0 for none
	float lowpassEnd = 0;   // Hz cut-off at the end, swept exponentially; 0 keeps `lowpass`
	float highpass = 0;     // Hz cut-off of a gentle high-pass filter; 0 for none
};

struct Sound {
	int sampleRate = 22050;    // samples per second
	float duration = 0;        // seconds; 0 for the end of the last layer
	float volume = 0.8f;       // level of the whole mix, 0..1
	std::uint32_t seed = 1;    // noise generator start, so noise is the same on every build
	std::vector<Layer> layers; // mixed together
};

// Reads parameters from JSON text; returns what is wrong as "/json/pointer: message", empty on success.
std::string parse(const std::string &json, Sound &out);
// The sound's samples, one per frame, clipped to 16 bits.
std::vector<std::int16_t> render(const Sound &sound);
// The samples as the bytes of a 16-bit PCM mono WAV file.
std::string wavBytes(const std::vector<std::int16_t> &samples, int sampleRate);
// Reads a parameter file and writes the WAV (making its folder); the error names the parameter file.
std::string buildFile(const std::filesystem::path &in, const std::filesystem::path &out);

} // namespace sfx
