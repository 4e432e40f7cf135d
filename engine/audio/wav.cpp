/*
 * Walks the chunks of a RIFF/WAVE byte buffer to fill a WavInfo, stopping at the data chunk. The
 * format chunk has to come first, because the frame count is worked out from its channel count.
 * The file reader loads all the bytes, runs the same parser on them and puts the path before its
 * message.
 */
#include "engine/audio/wav.h"

#include <fstream>
#include <iterator>

namespace engine {

namespace {

// Does no bounds check: at + 4 must not pass the end. Going through unsigned char keeps a byte of
// 0x80 or more from spreading its sign over the higher bytes.
std::uint32_t le32(std::string_view b, std::size_t at)
{
	return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
	       static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
	       static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
	       static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::uint16_t le16(std::string_view b, std::size_t at)
{
	return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
	                                  static_cast<unsigned char>(b[at + 1]) << 8);
}

} // namespace

std::string parseWav(std::string_view b, WavInfo &out)
{
	if(b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE")
		return "not a WAV file (no RIFF/WAVE header)";
	bool haveFormat = false;
	std::size_t at = 12;
	while(at + 8 <= b.size()) {
		const std::string_view id = b.substr(at, 4);
		const std::uint32_t size = le32(b, at + 4);
		const std::size_t body = at + 8;
		if(id == "fmt ") {
			// The fields read below lie in the first 16 bytes; a longer format chunk is accepted
			// and its tail skipped.
			if(size < 16 || body + 16 > b.size())
				return "the format chunk is cut short";
			const std::uint16_t format = le16(b, body);
			// Written before the checks below, so a refused file can leave out partly filled.
			out.channels = le16(b, body + 2);
			out.sampleRate = static_cast<int>(le32(b, body + 4));
			out.bitsPerSample = le16(b, body + 14);
			// 0xFFFE is the extensible form; its sub-format is what matters, so only the bit depth is checked.
			if(format != 1 && format != 0xFFFE)
				return "not PCM (format " + std::to_string(format) + ")";
			if(out.bitsPerSample != 16)
				return std::to_string(out.bitsPerSample) + "-bit samples (sounds are 16-bit)";
			if(out.channels != 1 && out.channels != 2)
				return std::to_string(out.channels) + " channels (sounds are mono or stereo)";
			// A stored rate of 2^31 or more turns negative as an int and is refused here too.
			if(out.sampleRate <= 0)
				return "no sample rate";
			haveFormat = true;
		} else if(id == "data") {
			if(!haveFormat)
				return "the data chunk comes before the format chunk";
			const std::size_t available = b.size() - body;
			if(size > available)
				return "the data chunk is cut short (" + std::to_string(available) + " of " +
				       std::to_string(size) + " bytes)";
			out.dataOffset = static_cast<std::uint32_t>(body);
			// A frame is two bytes per channel: 400 bytes of stereo give 400 / 4 = 100 frames. The
			// channel check above keeps the divisor from being 0.
			out.frames = size / static_cast<std::uint32_t>(out.channels * 2);
			return {};
		}
		at = body + size + (size & 1); // chunks are padded to an even size
	}
	return haveFormat ? "no data chunk" : "no format chunk";
}

std::string readWavInfo(const std::filesystem::path &path, WavInfo &out)
{
	std::ifstream in(path, std::ios::binary);
	if(!in)
		return path.string() + ": cannot read the file";
	const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	std::string err = parseWav(bytes, out);
	return err.empty() ? err : path.string() + ": " + err;
}

} // namespace engine
