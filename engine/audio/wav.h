#pragma once
// Reads the header of a sound file: the game's sounds are 16-bit PCM WAV, mono or stereo.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

struct WavInfo {
	int channels = 0;             // 1 mono, 2 stereo
	int sampleRate = 0;           // samples per second per channel
	int bitsPerSample = 0;        // 16 for the game's sounds
	std::uint32_t frames = 0;     // samples per channel
	std::uint32_t dataOffset = 0; // byte offset of the sample data in the file

	double seconds() const { return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0; }
};

// Parses a WAV file's bytes; returns what is wrong (empty on success). Only 16-bit PCM mono/stereo is taken.
std::string parseWav(std::string_view bytes, WavInfo &out);
// Reads and parses a WAV file; the error names the file.
std::string readWavInfo(const std::filesystem::path &path, WavInfo &out);

} // namespace engine
