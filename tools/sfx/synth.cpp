/*
 * Checks a JSON description of a sound, mixes its layers as floating-point samples and packs the
 * result into WAV bytes. Checking comes first: problems travel back as message strings, empty
 * meaning success, and the rendering steps rely on the ranges enforced there instead of testing
 * again. Layers are then added one after another into a shared buffer of doubles, which is scaled
 * and clipped once at the end. Noise depends on the sound's seed and the layer's position in the
 * list, so reordering layers changes how their noise sounds.
 */
#include "sfx/synth.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>

namespace sfx {

namespace {

using Json = nlohmann::json;

constexpr double kTau = 2 * std::numbers::pi;
constexpr float kMaxSeconds = 10; // effects are short; a longer one is a typing mistake

// Same order as the enum Wave: a name's index is cast to a Wave when reading, and a Wave indexes
// this array in messages.
const char *const kWaveNames[] = {"sine", "square", "triangle", "saw", "noise"};

// Counts the single-character insertions, deletions and replacements that turn a into b, so "sin"
// to "sine" is 1. After pass i, row[j] holds the distance from the first i characters of a to the
// first j of b.
std::size_t editDistance(const std::string &a, const std::string &b)
{
	std::vector<std::size_t> row(b.size() + 1);
	for(std::size_t j = 0; j <= b.size(); ++j)
		row[j] = j;
	for(std::size_t i = 1; i <= a.size(); ++i) {
		std::size_t diagonal = row[0];
		row[0] = i;
		for(std::size_t j = 1; j <= b.size(); ++j) {
			// Saved before it is overwritten, because the next column needs the previous pass's
			// value as its diagonal.
			const std::size_t above = row[j];
			row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
			diagonal = above;
		}
	}
	return row[b.size()];
}

// " (did you mean \"x\"?)" for the closest of the names, or "" when none is close.
std::string suggest(const std::string &wrong, const std::vector<std::string> &names)
{
	const std::string *best = nullptr;
	// One more than the largest distance accepted: a 5-letter word may differ by 2, a 12-letter
	// one by 4. On a tie the earlier name wins.
	std::size_t bestDistance = std::max<std::size_t>(2, wrong.size() / 3) + 1;
	for(const std::string &n : names)
		if(const std::size_t d = editDistance(wrong, n); d < bestDistance) {
			best = &n;
			bestDistance = d;
		}
	return best ? " (did you mean \"" + *best + "\"?)" : "";
}

// Reads the members of one JSON object into fields, refusing unknown keys and values out of range.
class Reader {
public:
	Reader(const Json &object, std::string pointer) : object_(object), pointer_(std::move(pointer)) {}

	// An absent key is no error and leaves out at its default. The key is recorded before any
	// check, so unknownKeys accepts it even when its value is bad. Both bounds are allowed values.
	std::string number(const char *key, float &out, double lo, double hi)
	{
		known_.push_back(key);
		if(!object_.contains(key))
			return {};
		const Json &v = object_[key];
		if(!v.is_number())
			return at(key) + "expected a number, got " + v.dump();
		const double d = v.get<double>();
		if(d < lo || d > hi)
			return at(key) + v.dump() + " is out of range (" + range(lo, hi) + ")";
		out = static_cast<float>(d);
		return {};
	}

	// Like number, but 3.0 is refused because JSON holds it as a floating-point value.
	std::string whole(const char *key, long long &out, long long lo, long long hi)
	{
		known_.push_back(key);
		if(!object_.contains(key))
			return {};
		const Json &v = object_[key];
		if(!v.is_number_integer())
			return at(key) + "expected a whole number, got " + v.dump();
		const long long n = v.get<long long>();
		if(n < lo || n > hi)
			return at(key) + v.dump() + " is out of range (" + std::to_string(lo) + " to " +
			       std::to_string(hi) + ")";
		out = n;
		return {};
	}

	std::string wave(const char *key, Wave &out)
	{
		known_.push_back(key);
		if(!object_.contains(key))
			return {};
		const Json &v = object_[key];
		const std::vector<std::string> names(std::begin(kWaveNames), std::end(kWaveNames));
		if(!v.is_string())
			return at(key) + "expected a wave name (sine, square, triangle, saw or noise), got " + v.dump();
		const auto it = std::find(names.begin(), names.end(), v.get<std::string>());
		if(it == names.end())
			return at(key) + "unknown wave " + v.dump() + suggest(v.get<std::string>(), names) +
			       " (sine, square, triangle, saw or noise)";
		out = static_cast<Wave>(it - names.begin());
		return {};
	}

	// Registers a key that the caller reads by itself, so that unknownKeys does not refuse it.
	void allow(const char *key) { known_.push_back(key); }

	// Call last: the first key that no reader asked for.
	std::string unknownKeys() const
	{
		for(auto it = object_.begin(); it != object_.end(); ++it)
			if(std::find(known_.begin(), known_.end(), it.key()) == known_.end())
				return (pointer_.empty() ? "" : pointer_ + ": ") + "unknown key \"" + it.key() + "\"" +
				       suggest(it.key(), known_);
		return {};
	}

private:
	std::string at(const char *key) const { return pointer_ + "/" + key + ": "; }
	static std::string range(double lo, double hi)
	{
		std::ostringstream s;
		s << lo << " to " << hi;
		return s.str();
	}

	// Held by reference, so the JSON must outlive the reader.
	const Json &object_;             // the object read
	std::string pointer_;            // its JSON pointer, for messages
	std::vector<std::string> known_; // keys asked for so far
};

// Checks one layer in order and stops at the first problem.
std::string parseLayer(const Json &j, const std::string &pointer, Layer &l, int sampleRate)
{
	if(!j.is_object())
		return pointer + ": a layer is an object {\"wave\": ..., \"length\": ...}";
	Reader r(j, pointer);
	// Half the sample rate is the highest frequency the samples can carry: 11025 Hz at 22050.
	const double nyquist = sampleRate / 2.0;
	// A braced list is evaluated left to right and in full before the loop starts, so the keys are
	// all registered by the time unknownKeys runs. It must stay last, or valid keys after it would
	// be refused.
	for(const std::string &err : {
	        r.wave("wave", l.wave),
	        r.number("start", l.start, 0, kMaxSeconds),
	        r.number("length", l.length, 0.001, kMaxSeconds),
	        r.number("freq", l.freq, 0, nyquist),
	        r.number("freqEnd", l.freqEnd, 0, nyquist),
	        r.number("duty", l.duty, 0.01, 0.99),
	        r.number("vibratoRate", l.vibratoRate, 0, 100),
	        r.number("vibratoDepth", l.vibratoDepth, 0, 12),
	        r.number("attack", l.attack, 0, kMaxSeconds),
	        r.number("decay", l.decay, 0, kMaxSeconds),
	        r.number("sustain", l.sustain, 0, 1),
	        r.number("release", l.release, 0, kMaxSeconds),
	        r.number("volume", l.volume, 0, 1),
	        r.number("lowpass", l.lowpass, 0, nyquist),
	        r.number("lowpassEnd", l.lowpassEnd, 0, nyquist),
	        r.number("highpass", l.highpass, 0, nyquist),
	        r.unknownKeys(),
	    })
		if(!err.empty())
			return err;
	// Noise may use 0 to draw a new value each sample; for a tone, sweep would divide by it.
	if(l.wave != Wave::Noise && l.freq <= 0)
		return pointer + "/freq: a " + kWaveNames[static_cast<int>(l.wave)] +
		       " layer needs a frequency above 0";
	if(l.lowpassEnd > 0 && l.lowpass <= 0)
		return pointer + "/lowpassEnd: a sweep needs a starting \"lowpass\"";
	return {};
}

// A deterministic noise source per layer.
struct Noise {
	std::uint32_t state; // xorshift32 state, never 0
	float next()
	{
		state ^= state << 13;
		state ^= state >> 17;
		state ^= state << 5;
		// Maps the 32-bit state onto -1 to 1; 2147483648 gives 0.
		return static_cast<float>(state) / 2147483648.0f - 1.0f;
	}
};

// Softens the jump of a square or saw wave at phase t (increment dt), so high notes do not buzz.
double polyBlep(double t, double dt)
{
	// Just after the wrap the correction climbs from -1 at t = 0 to 0 at t = dt; just before it,
	// from 0 up to 1. Subtracted from a saw, this brings both sides of the jump to 0.
	if(t < dt) {
		t /= dt;
		return t + t - t * t - 1;
	}
	if(t > 1 - dt) {
		t = (t - 1) / dt;
		return t * t + t + t + 1;
	}
	return 0;
}

// With the default layer, t = 0.03 is halfway through the decay and gives 0.75. A zero attack or
// decay fails its test, so neither is ever a divisor.
double envelope(const Layer &l, double t)
{
	double level;
	if(t < l.attack)
		level = t / l.attack;
	else if(t < l.attack + l.decay)
		level = 1 - (1 - l.sustain) * (t - l.attack) / l.decay;
	else
		level = l.sustain;
	// The release scales whatever level the earlier stages reached, so it starts without a jump
	// even if it cuts into the attack or decay. By default, t = 0.09 gives 0.5 * 0.5 = 0.25.
	const double releaseFrom = l.length - l.release;
	if(l.release > 0 && t > releaseFrom)
		level *= std::max(0.0, (l.length - t) / l.release);
	return level;
}

// Moves by equal ratios in equal times, as pitch is heard: 880 to 220 passes 440 at u = 0.5.
double sweep(double from, double to, double u)
{
	return to > 0 ? from * std::pow(to / from, u) : from;
}

// One-pole filter coefficient for a cut-off frequency.
double onePole(double cutoff, int sampleRate)
{
	return 1 - std::exp(-kTau * cutoff / sampleRate);
}

void renderLayer(const Layer &l, int index, const Sound &s, std::vector<double> &mix)
{
	const auto first = static_cast<std::size_t>(std::lround(l.start * s.sampleRate));
	const auto count = static_cast<std::size_t>(std::lround(l.length * s.sampleRate));
	// The index gives each layer its own starting state. The arithmetic wraps at 32 bits and could
	// land on 0, where xorshift would stay forever.
	Noise noise{s.seed * 2654435761u + static_cast<std::uint32_t>(index) * 40503u + 1u};
	if(noise.state == 0)
		noise.state = 1;
	double phase = 0, held = noise.next(), low = 0, highLow = 0;
	const double highCoefficient = l.highpass > 0 ? onePole(l.highpass, s.sampleRate) : 0;
	// A set duration may end before the layer does; the rest is then cut off.
	for(std::size_t i = 0; i < count && first + i < mix.size(); ++i) {
		const double t = static_cast<double>(i) / s.sampleRate;
		const double u = t / l.length;
		double f = sweep(l.freq, l.freqEnd, u);
		if(l.vibratoDepth > 0)
			f *= std::pow(2.0, l.vibratoDepth / 12.0 * std::sin(kTau * l.vibratoRate * t));
		// Vibrato can lift f past half the sample rate. The cap keeps phase below 1.5, so one
		// subtraction brings it back under 1. Adding up steps also keeps the wave continuous while
		// the pitch moves.
		const double dt = std::min(f / s.sampleRate, 0.5);
		double x = 0;
		switch(l.wave) {
		case Wave::Sine:
			x = std::sin(kTau * phase);
			break;
		case Wave::Square:
			// The wave rises at phase 0 and falls at phase duty. The second correction is shifted
			// so the fall lands on its 0, and subtracted because that jump goes down.
			x = (phase < l.duty ? 1.0 : -1.0) + polyBlep(phase, dt) -
			    polyBlep(std::fmod(phase + 1 - l.duty, 1.0), dt);
			break;
		case Wave::Triangle:
			x = 1 - 4 * std::abs(phase - 0.5);
			break;
		case Wave::Saw:
			x = 2 * phase - 1 - polyBlep(phase, dt);
			break;
		case Wave::Noise:
			// The held value changes when phase wraps: 2205 Hz at a rate of 22050 gives a new one
			// about every 10 samples.
			x = f > 0 ? held : noise.next();
			break;
		}
		phase += dt;
		if(phase >= 1) {
			phase -= 1;
			if(l.wave == Wave::Noise)
				held = noise.next();
		}
		if(l.lowpass > 0) {
			// Recomputed per sample because the cut-off may sweep; the high-pass one is fixed and
			// computed once.
			low += onePole(sweep(l.lowpass, l.lowpassEnd, u), s.sampleRate) * (x - low);
			x = low;
		}
		if(l.highpass > 0) {
			// Tracks the slow part of the signal and removes it, leaving the highs.
			highLow += highCoefficient * (x - highLow);
			x -= highLow;
		}
		// The envelope comes after the filters, so their lingering state is faded out too.
		mix[first + i] += x * envelope(l, t) * l.volume;
	}
}

// Low byte first, as WAV requires, whatever the machine's own byte order.
void put16(std::string &out, std::uint16_t v)
{
	out += static_cast<char>(v & 0xFF);
	out += static_cast<char>(v >> 8);
}

void put32(std::string &out, std::uint32_t v)
{
	put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
	put16(out, static_cast<std::uint16_t>(v >> 16));
}

} // namespace

// Fills a local sound and moves it to out at the very end, so a failed parse leaves out untouched.
std::string parse(const std::string &text, Sound &out)
{
	Json j;
	try {
		j = Json::parse(text);
	} catch(const Json::parse_error &e) {
		return std::string("not valid JSON: ") + e.what();
	}
	if(!j.is_object())
		return "a sound is an object {\"layers\": [...]}";
	Sound s;
	Reader r(j, "");
	// Wide enough to range-check the values before they are narrowed.
	long long rate = s.sampleRate, seed = s.seed;
	for(const std::string &err : {
	        r.whole("sampleRate", rate, 8000, 48000),
	        r.number("duration", s.duration, 0, kMaxSeconds),
	        r.number("volume", s.volume, 0, 1),
	        r.whole("seed", seed, 0, 0xFFFFFFFFll),
	    })
		if(!err.empty())
			return err;
	s.sampleRate = static_cast<int>(rate);
	s.seed = static_cast<std::uint32_t>(seed);
	// Unknown keys are reported before a missing list, so a misspelt "layer" gets the hint
	// "layers".
	r.allow("layers");
	if(std::string err = r.unknownKeys(); !err.empty())
		return err;
	if(!j.contains("layers") || !j["layers"].is_array() || j["layers"].empty())
		return "/layers: a sound needs a list of at least one layer";
	const Json &layers = j["layers"];
	for(std::size_t i = 0; i < layers.size(); ++i) {
		Layer l;
		if(std::string err = parseLayer(layers[i], "/layers/" + std::to_string(i), l, s.sampleRate);
		   !err.empty())
			return err;
		s.layers.push_back(l);
	}
	out = std::move(s);
	return {};
}

std::vector<std::int16_t> render(const Sound &s)
{
	double seconds = s.duration;
	if(seconds <= 0)
		for(const Layer &l : s.layers)
			seconds = std::max(seconds, static_cast<double>(l.start + l.length));
	std::vector<double> mix(static_cast<std::size_t>(std::lround(seconds * s.sampleRate)), 0.0);
	for(std::size_t i = 0; i < s.layers.size(); ++i)
		renderLayer(s.layers[i], static_cast<int>(i), s, mix);
	std::vector<std::int16_t> samples(mix.size());
	// Volume applies before clipping, so lowering it can rescue a loud mix: a sum of 1.5 at 0.8 is
	// 1.2, clipped to 32767.
	for(std::size_t i = 0; i < mix.size(); ++i)
		samples[i] = static_cast<std::int16_t>(std::lround(std::clamp(mix[i] * s.volume, -1.0, 1.0) * 32767));
	return samples;
}

std::string wavBytes(const std::vector<std::int16_t> &samples, int sampleRate)
{
	const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
	std::string out = "RIFF";
	// The size counts what follows this field: 36 header bytes plus the data, so 100 samples give
	// 236.
	put32(out, 36 + dataBytes);
	out += "WAVEfmt ";
	put32(out, 16); // format chunk size
	put16(out, 1);  // PCM
	put16(out, 1);  // mono
	put32(out, static_cast<std::uint32_t>(sampleRate));
	put32(out, static_cast<std::uint32_t>(sampleRate) * 2); // bytes per second
	put16(out, 2);                                          // bytes per frame
	put16(out, 16);                                         // bits per sample
	out += "data";
	put32(out, dataBytes);
	for(std::int16_t v : samples)
		put16(out, static_cast<std::uint16_t>(v));
	return out;
}

std::string buildFile(const std::filesystem::path &in, const std::filesystem::path &out)
{
	std::ifstream file(in, std::ios::binary);
	if(!file)
		return in.string() + ": cannot read the file";
	std::stringstream text;
	text << file.rdbuf();
	Sound sound;
	// Parsed before the output is opened, so a bad parameter file leaves an existing WAV alone.
	if(std::string err = parse(text.str(), sound); !err.empty())
		return in.string() + ": " + err;
	// A failure to make the folder is not tested here; it shows when the file cannot be opened.
	std::error_code ec;
	if(out.has_parent_path())
		std::filesystem::create_directories(out.parent_path(), ec);
	std::ofstream wav(out, std::ios::binary | std::ios::trunc);
	const std::string bytes = wavBytes(render(sound), sound.sampleRate);
	if(!wav || !wav.write(bytes.data(), static_cast<std::streamsize>(bytes.size())))
		return out.string() + ": cannot write the file (made from " + in.string() + ")";
	return {};
}

} // namespace sfx
