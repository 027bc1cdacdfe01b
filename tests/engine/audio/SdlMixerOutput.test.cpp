// The SDL2_mixer output on SDL's dummy audio driver, which consumes sound in real time without a
// device: voices and music start, end by themselves, loop, pause, resume and stop as they report;
// files that are missing or not sound are logged and play nothing; no device opens nothing.
#include "engine/audio/SdlMixerOutput.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/storage/FileUtils.h"
#include "engine/testing/EngineTest.h"
#include "support/FrameLoop.h"

namespace engine::testing {
namespace {

using test_support::waitUntil;

/// A 16-bit mono PCM WAV file of a 440 Hz tone, `millis` long at 22050 Hz.
std::string toneWav(int millis) {
  constexpr std::uint32_t kRate = 22050;
  const std::uint32_t frames = kRate * static_cast<std::uint32_t>(millis) / 1000;
  std::string bytes;
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  auto u16 = [&](std::uint16_t v) {
    bytes.push_back(static_cast<char>(v & 0xff));
    bytes.push_back(static_cast<char>(v >> 8));
  };
  bytes += "RIFF";
  u32(36 + frames * 2);
  bytes += "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  bytes += "data";
  u32(frames * 2);
  for (std::uint32_t i = 0; i < frames; ++i) {
    u16(static_cast<std::uint16_t>(
        static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * 440.0 * i / kRate))));
  }
  return bytes;
}

class SdlMixerOutputTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    shortTone = writeResource("sounds/short.mp3", toneWav(100));  // WAV under an .mp3 name
    longTone = writeResource("sounds/long.mp3", toneWav(3000));
    notSound = writeResource("sounds/broken.mp3", "this is not a sound file");
    FileUtils::getInstance()->setSearchPaths({"sounds"});
    output = openSdlMixerOutput();
    ASSERT_NE(output, nullptr) << "the dummy driver should always open";
    clearLog();
  }
  void TearDown() override {
    output.reset();
    EngineTest::TearDown();
  }

  std::unique_ptr<AudioOutput> output;
  std::string shortTone, longTone, notSound;
};

constexpr double kPatience = 5.0;  // seconds a 100 ms sound may take to end on a loaded machine

TEST_F(SdlMixerOutputTest, AVoicePlaysOnceAndEndsByItself) {
  int voice = output->startVoice(shortTone, false, 1.f);
  ASSERT_NE(voice, AudioOutput::kNoVoice);
  EXPECT_TRUE(output->isVoiceActive(voice));
  EXPECT_TRUE(waitUntil([&] { return !output->isVoiceActive(voice); }, kPatience));
  // The file is decoded once, and says so; nothing else is logged.
  ASSERT_EQ(logLines().size(), 1u);
  EXPECT_EQ(logCount("audio: opened '" + shortTone + "'"), 1u);
}

TEST_F(SdlMixerOutputTest, ALoopingVoicePlaysUntilStopped) {
  int looping = output->startVoice(shortTone, true, 0.5f);
  int once = output->startVoice(shortTone, false, 0.5f);
  ASSERT_TRUE(waitUntil([&] { return !output->isVoiceActive(once); }, kPatience));
  EXPECT_TRUE(output->isVoiceActive(looping));  // the same 100 ms, and it is still going
  output->stopVoice(looping);
  EXPECT_FALSE(output->isVoiceActive(looping));
}

TEST_F(SdlMixerOutputTest, APausedVoiceHoldsItsPlaceUntilResumed) {
  int paused = output->startVoice(shortTone, false, 1.f);
  output->pauseVoice(paused);
  int other = output->startVoice(shortTone, false, 1.f);
  ASSERT_TRUE(waitUntil([&] { return !output->isVoiceActive(other); }, kPatience));
  EXPECT_TRUE(output->isVoiceActive(paused));  // would have ended beside the other one
  output->resumeVoice(paused);
  EXPECT_TRUE(waitUntil([&] { return !output->isVoiceActive(paused); }, kPatience));
}

TEST_F(SdlMixerOutputTest, AnEndedVoiceIdStaysEndedWhenItsChannelIsReused) {
  int first = output->startVoice(shortTone, false, 1.f);
  ASSERT_TRUE(waitUntil([&] { return !output->isVoiceActive(first); }, kPatience));
  int second = output->startVoice(longTone, false, 1.f);  // takes the freed channel
  EXPECT_NE(second, first);
  EXPECT_FALSE(output->isVoiceActive(first));
  output->stopVoice(first);  // must not reach the channel's new voice
  output->pauseVoice(first);
  EXPECT_TRUE(output->isVoiceActive(second));
  output->stopVoice(second);
  EXPECT_FALSE(output->isVoiceActive(second));
}

TEST_F(SdlMixerOutputTest, MoreVoicesThanTheFirstChannelsAllPlay) {
  std::vector<int> voices;
  for (int i = 0; i < 40; ++i) voices.push_back(output->startVoice(longTone, true, 0.1f));
  for (int voice : voices) {
    ASSERT_NE(voice, AudioOutput::kNoVoice);
    EXPECT_TRUE(output->isVoiceActive(voice)) << voice;
  }
  ASSERT_EQ(logLines().size(), 1u);  // the one file opened once
  EXPECT_EQ(logCount("audio: opened '" + longTone + "'"), 1u);
}

TEST_F(SdlMixerOutputTest, MusicPlaysOnceOrLoopsAndPausesAndStops) {
  ASSERT_TRUE(output->startMusic(shortTone, false, 1.f));
  EXPECT_TRUE(output->isMusicActive());
  EXPECT_TRUE(waitUntil([&] { return !output->isMusicActive(); }, kPatience));

  ASSERT_TRUE(output->startMusic(shortTone, true, 0.5f));
  int marker = output->startVoice(shortTone, false, 0.f);  // times one play of the same file
  ASSERT_TRUE(waitUntil([&] { return !output->isVoiceActive(marker); }, kPatience));
  EXPECT_TRUE(output->isMusicActive());
  output->pauseMusic();
  EXPECT_TRUE(output->isMusicActive());  // paused music is still there to resume
  output->resumeMusic();
  output->stopMusic();
  EXPECT_FALSE(output->isMusicActive());
  // Each music start opens its file anew; the voice's copy is decoded once.
  EXPECT_EQ(logCount("audio: opened '" + shortTone + "' as music"), 2u);
  EXPECT_EQ(logCount("audio: opened '" + shortTone + "'"), 3u);
  EXPECT_EQ(logLines().size(), 3u);
}

TEST_F(SdlMixerOutputTest, MissingAndUndecodableFilesAreLoggedAndPlayNothing) {
  const std::string missing = resourceRoot() + "sounds/absent.mp3";
  for (const std::string& path : {missing, notSound}) {
    clearLog();
    EXPECT_EQ(output->startVoice(path, false, 1.f), AudioOutput::kNoVoice) << path;
    EXPECT_FALSE(output->startMusic(path, true, 1.f)) << path;
    EXPECT_FALSE(output->isMusicActive());
    ASSERT_EQ(logLines().size(), 2u) << path;
    EXPECT_EQ(logCount("audio: can't play '" + path + "'"), 2u);
  }
  EXPECT_NE(output->startVoice(shortTone, false, 1.f), AudioOutput::kNoVoice);  // still works
}

TEST_F(SdlMixerOutputTest, UnloadingASoundStopsItsVoices) {
  output->loadSound(longTone);
  int voice = output->startVoice(longTone, true, 1.f);
  int other = output->startVoice(shortTone, true, 1.f);
  output->unloadSound(longTone);
  EXPECT_FALSE(output->isVoiceActive(voice));
  EXPECT_TRUE(output->isVoiceActive(other));
  EXPECT_NE(output->startVoice(longTone, false, 1.f), AudioOutput::kNoVoice);  // loads again
}

TEST_F(SdlMixerOutputTest, ThePlayersReportWhatTheOutputPlays) {
  setAudioOutput(std::move(output));
  SimpleAudioEngine* audio = SimpleAudioEngine::getInstance();
  unsigned int click = audio->playEffect("short.mp3");
  audio->playBackgroundMusic("long.mp3", true);
  int track = AudioEngine::play2d("short.mp3", true);
  EXPECT_EQ(audio->getEffectState(click), SimpleAudioEngine::EffectState::Playing);
  EXPECT_TRUE(audio->isBackgroundMusicPlaying());
  EXPECT_TRUE(waitUntil(
      [&] { return audio->getEffectState(click) == SimpleAudioEngine::EffectState::Stopped; },
      kPatience));
  EXPECT_EQ(AudioEngine::getState(track), AudioEngine::AudioState::PLAYING);  // it loops
  AudioEngine::stop(track);
  EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0);
  EXPECT_EQ(audio->playEffect("broken.mp3"), 0u);
  EXPECT_EQ(logCount("audio: can't play '" + notSound + "'"), 1u);
  audio->end();
  EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

using SdlMixerOutputWithoutDeviceTest = EngineTest;

TEST_F(SdlMixerOutputWithoutDeviceTest, OpensNothingAndLogsOneLine) {
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  EXPECT_EQ(openSdlMixerOutput(), nullptr);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_EQ(logLines().size(), 1u);
  EXPECT_TRUE(logContains("audio: no audio device")) << logLines()[0];
  EXPECT_TRUE(logContains("sound is off"));
  EXPECT_NE(openSdlMixerOutput(), nullptr);  // a device that is there still opens afterwards
}

}  // namespace
}  // namespace engine::testing
