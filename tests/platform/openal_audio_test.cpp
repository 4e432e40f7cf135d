// The desktop sound backend on OpenAL Soft's null output: no device is survivable, and clips load and play.
#include "platform/sdl/openal_audio.h"

#include "engine/core/log.h"
#include "engine/data/content.h"
#include "sfx/synth.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

class OpenAL : public ::testing::Test {
protected:
	OpenAL()
	{
		// Set before OpenAL's first call in this process: mix into nothing instead of a sound card.
		::setenv("ALSOFT_DRIVERS", "null", 1);
		fs::create_directories(dir_ / "audio");
		sfx::Sound beep;
		sfx::parse(R"({"layers": [{"wave": "sine", "freq": 440, "length": 0.05}]})", beep);
		std::ofstream(dir_ / "audio" / "beep.wav", std::ios::binary)
		    << sfx::wavBytes(sfx::render(beep), 22050);
		std::string eightBit = sfx::wavBytes(std::vector<std::int16_t>(100), 8000);
		eightBit[34] = 8;
		std::ofstream(dir_ / "audio" / "crackle.wav", std::ios::binary) << eightBit;
		std::ofstream(dir_ / "audio" / "empty.wav", std::ios::binary) << "RIFF";
		content_ = std::make_unique<engine::Content>(dir_);
		std::vector<engine::LoadError> errors;
		content_->index(errors);
		previous_ = engine::log::setSink(
		    [this](engine::log::Level, std::string_view text) { log_.emplace_back(text); });
	}
	~OpenAL() override { engine::log::setSink(std::move(previous_)); }

	test::TempDir dir_{"sunfield-openal"};     // scratch content
	std::unique_ptr<engine::Content> content_; // its index
	std::vector<std::string> log_;             // what was logged
	engine::log::Sink previous_;               // the sink to put back
};

TEST_F(OpenAL, NoDeviceMeansNoBackendAndOneLoggedLine)
{
	EXPECT_EQ(platform::OpenALAudio::open(*content_, "no such device"), nullptr);
	ASSERT_EQ(log_.size(), 1u);
	EXPECT_NE(log_[0].find("runs silent"), std::string::npos) << log_[0];
}

TEST_F(OpenAL, ClipsLoadPlayAndStop)
{
	std::unique_ptr<engine::AudioBackend> audio = platform::makeDesktopAudio(*content_);
	if(!audio)
		GTEST_SKIP() << "OpenAL Soft has no null output here";
	const engine::ClipId beep = audio->clip("beep");
	ASSERT_NE(beep, engine::kNoClip);
	EXPECT_EQ(audio->clip("beep"), beep) << "loaded once";
	EXPECT_EQ(audio->clip("nothing"), engine::kNoClip);
	log_.clear();
	EXPECT_EQ(audio->clip("crackle"), engine::kNoClip);
	EXPECT_EQ(audio->clip("empty"), engine::kNoClip);
	ASSERT_EQ(log_.size(), 2u) << "each bad file is reported, naming it";
	EXPECT_NE(log_[0].find("crackle.wav"), std::string::npos) << log_[0];
	EXPECT_NE(log_[1].find("empty.wav"), std::string::npos) << log_[1];
	EXPECT_EQ(audio->clip("crackle"), engine::kNoClip);
	EXPECT_EQ(log_.size(), 2u) << "and only once";

	const engine::VoiceId loop = audio->play(beep, 0.5f, 1.2f, true);
	ASSERT_NE(loop, engine::kNoVoice);
	EXPECT_TRUE(audio->isPlaying(loop));
	audio->setPitch(loop, 0.8f);
	audio->setVolume(loop, 0.2f);
	const engine::VoiceId once = audio->play(beep, 1, 2, false);
	ASSERT_NE(once, engine::kNoVoice);
	EXPECT_NE(once, loop);
	// The 50 ms beep at double speed ends by itself; the null output mixes in real time.
	for(int i = 0; i < 200 && audio->isPlaying(once); ++i)
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	EXPECT_FALSE(audio->isPlaying(once));
	EXPECT_TRUE(audio->isPlaying(loop));
	audio->stop(loop);
	EXPECT_FALSE(audio->isPlaying(loop));
	audio->stop(loop); // twice is harmless

	// More voices than the device keeps: the oldest one-shots give way, the loop keeps its place.
	const engine::VoiceId kept = audio->play(beep, 1, 1, true);
	std::vector<engine::VoiceId> shots;
	for(int i = 0; i < platform::OpenALAudio::kMaxVoices + 4; ++i)
		shots.push_back(audio->play(beep, 1, 0.1f, false));
	EXPECT_TRUE(audio->isPlaying(kept));
	EXPECT_FALSE(audio->isPlaying(shots.front()));
	EXPECT_TRUE(audio->isPlaying(shots.back()));
}

} // namespace
