// The sound-effect synthesiser: WAV layout and length, what the oscillators make, bad parameter files,
// and the sounds the build made for the content.
#include "sfx/synth.h"

#include "engine/audio/wav.h"
#include "engine/data/content.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A parse error fails the calling test but doesn't stop it: the sound is still returned, and the
// JSON is printed to show which description was wrong.
sfx::Sound parsed(const std::string &json)
{
	sfx::Sound s;
	const std::string err = sfx::parse(json, s);
	EXPECT_EQ(err, "") << json;
	return s;
}

// Counts sign changes between neighbouring samples in [from, to), with zero taken as positive. The
// samples 5, 0, -3, -1, 4 give 2: one on the way down to -3 and one on the way up to 4.
int zeroCrossings(const std::vector<std::int16_t> &samples, std::size_t from, std::size_t to)
{
	int n = 0;
	for(std::size_t i = from + 1; i < to; ++i)
		n += (samples[i - 1] < 0) != (samples[i] < 0) ? 1 : 0;
	return n;
}

class SfxFiles : public ::testing::Test {
protected:
	fs::path write(const std::string &name, const std::string &text) { return dir_.write(name, text); }
	test::TempDir dir_{"sunfield-sfx"}; // scratch folder
};

TEST_F(SfxFiles, WritesAWavOfTheGivenOrLayeredLength)
{
	struct Case {
		const char *json;     // parameters
		std::uint32_t frames; // samples the file must hold
	};
	// The first case has a fixed duration longer than its layer: 0.5 s at the default 22050 Hz is
	// 11025 samples. The second has none, so the layer that ends last decides: (0.1 + 0.2) s at
	// 8000 Hz is 2400. The third cuts a one-second layer to 0.05 s, where 1102.5 samples round up
	// to 1103.
	const Case cases[] = {
	    {R"({"duration": 0.5, "layers": [{"wave": "sine", "freq": 440, "length": 0.1}]})", 11025},
	    {R"({"sampleRate": 8000, "layers": [{"wave": "noise", "start": 0.1, "length": 0.2},
			{"wave": "saw", "freq": 100, "length": 0.05}]})",
	     2400},
	    {R"({"duration": 0.05, "layers": [{"wave": "square", "freq": 300, "length": 1}]})", 1103},
	};
	for(const Case &c : cases) {
		const fs::path in = write("tone.sfx.json", c.json);
		const fs::path out = dir_ / "built" / "audio" / "tone.wav";
		ASSERT_EQ(sfx::buildFile(in, out), "") << c.json;
		engine::WavInfo info;
		ASSERT_EQ(engine::readWavInfo(out, info), "") << c.json;
		EXPECT_EQ(info.channels, 1);
		EXPECT_EQ(info.bitsPerSample, 16);
		EXPECT_EQ(info.frames, c.frames) << c.json;
		// A plain WAV header takes 44 bytes and a mono 16-bit sample takes 2, so 11025 frames make
		// 22094 bytes.
		EXPECT_EQ(fs::file_size(out), 44 + 2 * c.frames) << "nothing after the samples";
	}
}

TEST(Sfx, OscillatorsSweepsAndEnvelopesShapeTheSamples)
{
	// 441 Hz for one second crosses zero twice a period.
	const auto tone =
	    sfx::render(parsed(R"({"volume": 1, "layers": [{"wave": "sine", "freq": 441, "length": 1,
		"attack": 0, "decay": 0, "sustain": 1, "release": 0}]})"));
	ASSERT_EQ(tone.size(), 22050u);
	// 441 periods with two crossings in each make 882. The tolerance of 2 covers the ends, where a
	// crossing may fall just outside the samples.
	EXPECT_NEAR(zeroCrossings(tone, 0, tone.size()), 882, 2);

	// A sweep from 200 to 800 Hz: far more crossings at the end than at the start.
	const auto sweep = sfx::render(parsed(R"({"layers": [{"wave": "triangle", "freq": 200, "freqEnd": 800,
		"length": 1, "sustain": 1}]})"));
	// 2205 samples are a tenth of a second. A linear sweep averages about 230 Hz over the first
	// tenth and 770 Hz over the last, so about 46 crossings against 154. That ratio of roughly 3.3
	// lies between the bounds below; a full 4 would need the pure end frequencies.
	const int early = zeroCrossings(sweep, 0, 2205),
	          late = zeroCrossings(sweep, sweep.size() - 2205, sweep.size());
	EXPECT_GT(late, 3 * early);
	EXPECT_LT(late, 4 * early);

	// Silence before a layer starts, sound in it, silence after its release.
	const auto later = sfx::render(parsed(R"({"duration": 0.4, "layers": [{"wave": "noise", "start": 0.1,
		"length": 0.2, "sustain": 1}]})"));
	// Takes times in seconds and returns the largest absolute sample between them. It indexes
	// `later` directly, so `to` must not exceed the 0.4 s duration given above.
	auto peak = [&](double from, double to) {
		int m = 0;
		for(auto i = static_cast<std::size_t>(from * 22050); i < static_cast<std::size_t>(to * 22050); ++i)
			m = std::max(m, std::abs(static_cast<int>(later[i])));
		return m;
	};
	EXPECT_EQ(peak(0, 0.1), 0);
	// The window stays 0.02 s inside the layer at both ends, which keeps the attack and the
	// release from lowering the peak. 8000 is about a quarter of the 16-bit range.
	EXPECT_GT(peak(0.12, 0.28), 8000);
	EXPECT_EQ(peak(0.3, 0.4), 0);

	// The same file always makes the same sound; another seed makes other noise.
	const std::string noise = R"({"seed": SEED, "layers": [{"wave": "noise", "length": 0.1}]})";
	// SEED is a placeholder that makes the template invalid JSON until it is replaced. The
	// replacement works on a copy, so the template can be used again for the next seed.
	auto withSeed = [&](const char *seed) {
		std::string j = noise;
		return sfx::render(parsed(j.replace(j.find("SEED"), 4, seed)));
	};
	EXPECT_EQ(withSeed("7"), withSeed("7"));
	EXPECT_NE(withSeed("7"), withSeed("8"));
}

TEST_F(SfxFiles, AMalformedParameterFileIsAnErrorNamingTheFileAndThePlace)
{
	struct Case {
		const char *json;    // parameters
		const char *message; // what the error must say after the file name
	};
	// The messages give the place as a path into the JSON, with layers counted from 0:
	// /layers/1/volume is the second layer's volume. For a misspelt key the path stops at the
	// object that holds it, and at the top level it is empty.
	const Case cases[] = {
	    {R"({"layers": [)", "not valid JSON"},
	    {R"([1, 2])", "a sound is an object"},
	    {R"({"volume": 0.5})", "/layers: a sound needs a list of at least one layer"},
	    {R"({"layers": [{"wave": "sinus", "freq": 300}]})",
	     R"(/layers/0/wave: unknown wave "sinus" (did you mean "sine"?))"},
	    {R"({"layers": [{"wave": "sine", "freq": 300, "lenght": 1}]})",
	     R"(/layers/0: unknown key "lenght" (did you mean "length"?))"},
	    {R"({"layers": [{"wave": "sine", "freq": 300}], "volum": 1})",
	     R"(unknown key "volum" (did you mean "volume"?))"},
	    {R"({"layers": [{"wave": "noise"}, {"wave": "sine", "freq": 300, "volume": 2}]})",
	     "/layers/1/volume: 2 is out of range (0 to 1)"},
	    {R"({"layers": [{"wave": "sine", "freq": 0}]})",
	     "/layers/0/freq: a sine layer needs a frequency above 0"},
	    {R"({"layers": [{"wave": "sine", "freq": "high"}]})",
	     R"(/layers/0/freq: expected a number, got "high")"},
	    {R"({"sampleRate": 44100.5, "layers": [{"wave": "noise"}]})", "/sampleRate: expected a whole number"},
	};
	for(const Case &c : cases) {
		const fs::path in = write("broken.sfx.json", c.json);
		const fs::path out = dir_ / "broken.wav";
		const std::string err = sfx::buildFile(in, out);
		SCOPED_TRACE(c.json);
		// `rfind` with start position 0 can match only at the very beginning, so this checks that
		// the error starts with the input's path.
		EXPECT_EQ(err.rfind(in.string() + ": ", 0), 0u) << err;
		EXPECT_NE(err.find(c.message), std::string::npos) << err;
		EXPECT_FALSE(fs::exists(out)) << "no file from a bad description";
	}
	EXPECT_NE(sfx::buildFile(dir_ / "missing.sfx.json", dir_ / "x.wav").find("missing.sfx.json: cannot read"),
	          std::string::npos);
}

TEST(Sfx, TheBuildMadeEveryContentSound)
{
	engine::Content content(SUNFIELD_TEST_CONTENT);
	std::vector<engine::LoadError> errors;
	// Sounds are looked up by name in what this call gathers, so it has to come before
	// `findSound`.
	content.index(errors);
	const char *names[] = {"step_grass", "step_wood", "step_concrete", "axe",   "pickaxe", "swing",
	                       "hit",        "pickup",    "eat",           "drink", "whistle", "horse",
	                       "cow",        "hen",       "button",        "error"};
	for(const char *name : names) {
		const fs::path *file = content.findSound(name);
		ASSERT_NE(file, nullptr) << name;
		engine::WavInfo info;
		ASSERT_EQ(engine::readWavInfo(*file, info), "");
		// The lower bound catches a file with a valid header but almost no samples, which
		// `readWavInfo` alone would accept.
		EXPECT_GT(info.seconds(), 0.02) << name;
		EXPECT_LE(info.seconds(), 1.0) << name << " is short";
		// Each source file is the one the sound was made from.
		EXPECT_TRUE(fs::exists(fs::path(SUNFIELD_SOURCE_DIR) / "content" / "audio" /
		                       (std::string(name) + ".sfx.json")));
	}
}

} // namespace
