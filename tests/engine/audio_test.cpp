// Sound sources on the recording backend: what starts, at which pitch and volume, for how long, and
// what stops it; sound names checked at load; the scenario runner's `expect sound`.
#include "app/lib/scenario.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/recording_audio.h"
#include "engine/audio/wav.h"
#include "probe.h"
#include "sfx/synth.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace enginetest {
namespace {

namespace fs = std::filesystem;

// A silent 16-bit mono WAV of that many seconds at 8 kHz.
void writeSilence(const fs::path &file, double seconds)
{
	// An ofstream doesn't create missing folders, so the folder has to exist before the file is
	// opened.
	fs::create_directories(file.parent_path());
	const std::string bytes =
	    sfx::wavBytes(std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 8000)), 8000);
	// The stream is a temporary that closes at the end of this statement, so the whole file is on
	// disk when the caller goes on to index or load it.
	std::ofstream(file, std::ios::binary) << bytes;
}

class Audio : public EngineTest {
protected:
	// The sounds are written before index() runs, so that "chime" and "tick" are known names when
	// a test loads a scene. An indexing error is reported as a failure of the test using the
	// fixture.
	Audio()
	{
		writeSilence(content().root() / "audio" / "chime.wav", 0.5);
		writeSilence(content().root() / "audio" / "tick.wav", 0.1);
		std::vector<engine::LoadError> errors;
		content().index(errors);
		for(const auto &e : errors)
			ADD_FAILURE() << e.toString();
	}

	// A scene with one object "Bell" holding an AudioSource with these settings.
	engine::AudioSource &bell(const std::string &settings)
	{
		// The bell hangs under a parent so that tests can hide the Shed and see the sound of a
		// child stop.
		load(R"({"name": "Yard", "objects": [{"name": "Shed", "children": [
			{"name": "Bell", "components": [{"AudioSource": )" +
		     settings + "}]}]}]}");
		engine::AudioSource *source = component<engine::AudioSource>("Shed/Bell");
		EXPECT_NE(source, nullptr);
		return *source;
	}
	engine::RecordingAudio &recorded() { return engine().recordedAudio(); }
};

TEST_F(Audio, PlayStopAndOneShotsAreRecordedWithTheirSettings)
{
	engine::AudioSource &source = bell(R"({"clip": "chime", "volume": 0.5, "pitch": 1.5, "loop": true})");
	step(3);
	EXPECT_TRUE(recorded().sounds().empty()) << "nothing plays unasked";

	source.play();
	ASSERT_EQ(recorded().sounds().size(), 1u);
	// Copied rather than referenced, because the later one-shots add to the list and first.voice
	// is still needed after them.
	const engine::RecordedSound first = recorded().sounds().back();
	EXPECT_EQ(first.clip, "chime");
	EXPECT_FLOAT_EQ(first.volume, 0.5f);
	EXPECT_FLOAT_EQ(first.pitch, 1.5f);
	EXPECT_TRUE(first.loop);
	EXPECT_EQ(first.frame, engine().time().frame);
	EXPECT_TRUE(source.playing);

	// The one-shot takes its pitch from the argument but its volume from the source, and it
	// doesn't loop although the source does.
	source.playOneShot("tick", 0.8f);
	ASSERT_EQ(recorded().sounds().size(), 2u);
	const engine::RecordedSound shot = recorded().sounds().back();
	EXPECT_EQ(shot.clip, "tick");
	EXPECT_FLOAT_EQ(shot.pitch, 0.8f) << "a one-shot has its own pitch";
	EXPECT_FLOAT_EQ(shot.volume, 0.5f);
	EXPECT_FALSE(shot.loop);
	EXPECT_FLOAT_EQ(source.pitch, 1.5f) << "the clip's pitch is left alone";
	EXPECT_EQ(recorded().voicesPlaying(), 2) << "the one-shot plays over the clip";

	source.playOneShot("", 2.0f);
	EXPECT_EQ(recorded().sounds().back().clip, "chime") << "an empty name plays the clip once";
	EXPECT_FALSE(recorded().sounds().back().loop);

	// A changed setting reaches the sounding clip.
	source.pitch = 0.75f;
	step(1);
	float pitch = 0, volume = 0;
	// An assert, because on failure pitch would still hold its starting 0 and the comparison below
	// would say nothing useful.
	ASSERT_TRUE(recorded().voiceSettings(first.voice, pitch, volume));
	EXPECT_FLOAT_EQ(pitch, 0.75f);

	// Three sounds were started by now: the looping chime, the tick and the single chime. The
	// count of 0 below covers them all.
	source.stop();
	EXPECT_FALSE(source.playing);
	EXPECT_FALSE(engine().audio().isPlaying(first.voice));
	EXPECT_EQ(recorded().voicesPlaying(), 0) << "stop silences the one-shots too";
}

TEST_F(Audio, ASoundPlaysForItsLengthOverItsPitchUnlessLooped)
{
	struct Case {
		const char *settings; // the source
		int stillPlaying;     // frames after which it still sounds
		int done;             // frames after which it has ended
	};
	// The length in frames is 0.5 s / pitch * 60: 30, 15 and 60 for the first three, and each pair
	// of counts lies on both sides of it. The looped clip is followed for 600 frames, twenty times
	// its length, and its -1 skips the check for an end.
	const Case cases[] = {
	    {R"({"clip": "chime"})", 27, 33},               // 0.5 s
	    {R"({"clip": "chime", "pitch": 2})", 13, 17},   // 0.25 s
	    {R"({"clip": "chime", "pitch": 0.5})", 57, 63}, // 1 s
	    {R"({"clip": "chime", "loop": true})", 600, -1},
	};
	for(const Case &c : cases) {
		SCOPED_TRACE(c.settings);
		engine::AudioSource &source = bell(c.settings);
		source.play();
		step(c.stillPlaying);
		EXPECT_TRUE(source.playing);
		if(c.done > 0) {
			step(c.done - c.stillPlaying);
			EXPECT_FALSE(source.playing);
		}
	}
	// A pitch change halfway lengthens what is left: 0.25 s at 1, then the other 0.25 s at 0.5 takes 0.5 s.
	engine::AudioSource &source = bell(R"({"clip": "chime"})");
	source.play();
	// 15 frames use up 0.25 s of the clip, and the rest takes 30 more at half pitch, so the end is
	// due at frame 45. The checks are at 42 and 48. Ignoring the change would end it at 30, and
	// stretching the whole clip at 60, so either mistake fails a check.
	step(15);
	source.pitch = 0.5f;
	step(27);
	EXPECT_TRUE(source.playing);
	step(6);
	EXPECT_FALSE(source.playing);
}

TEST_F(Audio, PlayOnBeginStartsOnTheFirstFrameAndAgainWhenShown)
{
	engine::AudioSource &source = bell(R"({"clip": "chime", "loop": true, "playOnBegin": true})");
	EXPECT_TRUE(recorded().sounds().empty()) << "not before the first frame";
	step(1);
	ASSERT_EQ(recorded().sounds().size(), 1u);
	EXPECT_TRUE(source.playing);

	object("Shed")->setActive(false);
	EXPECT_FALSE(source.playing) << "hiding a parent stops the sound at once";
	EXPECT_EQ(recorded().voicesPlaying(), 0);
	source.play();
	source.playOneShot("tick", 1);
	EXPECT_EQ(recorded().sounds().size(), 1u) << "a hidden source makes no sound";

	// No frame runs before the checks: a source that has already begun starts again as soon as it
	// is shown, while its very first start waited for a frame.
	object("Shed")->setActive(true);
	EXPECT_EQ(recorded().sounds().size(), 2u);
	EXPECT_TRUE(source.playing);

	// With the loop running again, this one-shot gives the object two voices, and both must be
	// gone right after destroy(), without a frame in between.
	source.playOneShot("tick", 1);
	object("Shed/Bell")->destroy();
	EXPECT_EQ(recorded().voicesPlaying(), 0) << "destroying the object stops everything it played";
}

TEST_F(Audio, TheSceneEndingStopsItsSounds)
{
	// The clip loops so that it can't end by itself; only the change of scene can bring the count
	// to 0.
	bell(R"({"clip": "chime", "loop": true, "playOnBegin": true})");
	step(1);
	ASSERT_EQ(recorded().voicesPlaying(), 1);
	load(R"({"name": "Field", "objects": []})");
	EXPECT_EQ(recorded().voicesPlaying(), 0);
}

TEST_F(Audio, ASoundNameWithNoFileIsALoadErrorNamingTheField)
{
	struct Case {
		const char *settings; // the source
		const char *message;  // what the error must say
	};
	// The cases cover an unknown name with a near match, a value of the wrong type, and a pitch
	// and a volume outside their ranges. Each must give exactly one error.
	const Case cases[] = {
	    {R"({"clip": "chmie"})",
	     R"(AudioSource.clip: no sound "chmie" in content/audio (did you mean "chime"?))"},
	    {R"({"clip": 3})", "AudioSource.clip: expected a sound name, got 3"},
	    {R"({"clip": "chime", "pitch": 0})", "AudioSource.pitch: 0 is out of range"},
	    {R"({"clip": "chime", "volume": 2})", "AudioSource.volume: 2 is out of range"},
	};
	for(const Case &c : cases) {
		LogCapture quiet;
		const std::vector<std::string> errors = loadErrors(
		    std::string(R"({"name": "Bad", "objects": [{"name": "Bell", "components": [{"AudioSource": )") +
		    c.settings + "}]}]}");
		ASSERT_EQ(errors.size(), 1u) << c.settings;
		// The place is the file and the JSON path down to the component. The text stops at
		// "AudioSource/" because the field after it differs between the cases.
		EXPECT_NE(errors[0].find("test.json:/objects/0/components/0/AudioSource/"), std::string::npos)
		    << errors[0];
		EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
	}
	LogCapture quiet;
	EXPECT_TRUE(
	    loadErrors(R"({"name": "Fine", "objects": [{"name": "Bell", "components": [{"AudioSource": {}}]}]})")
	        .empty())
	    << "a source without a clip is fine (one-shots only)";
}

TEST_F(Audio, AnUnknownOneShotIsLoggedAndPlaysNothing)
{
	engine::AudioSource &source = bell(R"({"clip": "chime"})");
	// Capturing starts after the scene is loaded, so the single line expected below can only come
	// from playOneShot. The name is an argument of the call and not scene data, so it can't be
	// reported at load.
	LogCapture log;
	source.playOneShot("tock", 1);
	EXPECT_TRUE(recorded().sounds().empty());
	ASSERT_EQ(log.lines.size(), 1u);
	EXPECT_NE(log.lines[0].find(R"("Shed/Bell": no sound "tock" (did you mean "tick"?))"), std::string::npos)
	    << log.lines[0];
}

TEST_F(Audio, StartedClipsReachTheScenarioRunnersSoundCheck)
{
	engine::AudioSource &source = bell(R"({"clip": "chime"})");
	source.play();
	source.playOneShot("tick", 1.2f);
	// Clips and one-shots go into the same list, in the order they were started and without
	// waiting for a frame.
	EXPECT_EQ(engine().soundsStarted, (std::vector<std::string>{"chime", "tick"}));

	// The same through a script on a content folder of its own.
	const fs::path dir = content().root() / "runner";
	// The runner is given this folder as its content, so it needs a chime of its own; the
	// fixture's copy lies outside it.
	writeSilence(dir / "audio" / "chime.wav", 0.5);
	fs::create_directories(dir / "scenes");
	std::ofstream(dir / "game.json") << R"({"startScene": "Yard"})";
	std::ofstream(dir / "scenes" / "Yard.json")
	    << R"({"name": "Yard", "objects": [{"name": "Bell", "components": [{"AudioSource": {"clip": "chime"}}]}]})";
	// One start satisfies one check: with no new call in between, the line after the first "true"
	// expects false. The playOnce call then makes it true again. The four expect lines are the "4
	// passed" looked for below.
	std::ofstream(dir / "bell.scn")
	    << "start\nframes 2\nexpect sound chime false\ncall Bell AudioSource.play\n"
	       "expect sound chime true\nexpect sound chime false\n"
	       "call Bell AudioSource.playOnce \"chime\" 1.5\nexpect sound chime true\n";
	app::ScenarioOptions options;
	options.script = dir / "bell.scn";
	options.content = dir;
	std::ostringstream out;
	EXPECT_EQ(app::runScenario(options, out), 0) << out.str();
	EXPECT_NE(out.str().find("4 passed, 0 failed"), std::string::npos) << out.str();
}

TEST(Wav, HeadersAreReadAndBadFilesExplained)
{
	engine::WavInfo info;
	// 441 samples at 22050 Hz last 441 / 22050 = 0.02 s.
	std::string good = sfx::wavBytes(std::vector<std::int16_t>(441), 22050);
	ASSERT_EQ(engine::parseWav(good, info), "");
	EXPECT_EQ(info.channels, 1);
	EXPECT_EQ(info.sampleRate, 22050);
	EXPECT_EQ(info.frames, 441u);
	EXPECT_DOUBLE_EQ(info.seconds(), 0.02);

	// These offsets fit a plain header with the fmt chunk first: byte 34 is the low byte of the
	// bits per sample and byte 22 that of the channel count. Both fields are little-endian and
	// their high bytes are 0, so changing one byte is enough.
	std::string eightBit = good;
	eightBit[34] = 8; // bits per sample
	std::string sixChannels = good;
	sixChannels[22] = 6;
	// The samples take 441 * 2 = 882 bytes. Cutting off 10 leaves the data chunk's stated size
	// larger than what follows it, and the first 36 bytes end just where the data chunk would
	// begin.
	const std::pair<std::string, const char *> bad[] = {
	    {"RIFF1234WAVX", "not a WAV file"},
	    {eightBit, "8-bit samples"},
	    {sixChannels, "6 channels"},
	    {good.substr(0, good.size() - 10), "the data chunk is cut short"},
	    {good.substr(0, 36), "no data chunk"},
	};
	for(const auto &[bytes, message] : bad) {
		engine::WavInfo ignored;
		EXPECT_NE(engine::parseWav(bytes, ignored).find(message), std::string::npos) << message;
	}
}

} // namespace
} // namespace enginetest
