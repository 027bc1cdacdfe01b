// AudioEngine: ids for files that resolve, -1 for the rest, per-track state and the history.
#include "engine/audio/AudioEngine.h"

#include "engine/storage/FileUtils.h"
#include "engine/testing/EngineTest.h"

namespace engine::testing {
namespace {

// Puts two tiny files in a searched folder, so tests can name them without the folder. No output
// is installed here, so a few bytes are enough: the files only have to resolve.
class AudioEngineTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    writeResource("sounds/win.mp3", "ID3");
    writeResource("sounds/music.mp3", "ID3");
    FileUtils::getInstance()->setSearchPaths({"sounds"});
  }
};

TEST_F(AudioEngineTest, FilesThatResolveGetIdsFromZero) {
  using S = AudioEngine::AudioState;
  int music = AudioEngine::play2d("music.mp3", true, 0.5f);
  int win = AudioEngine::play2d("win.mp3");
  EXPECT_EQ(music, 0);
  EXPECT_EQ(win, 1);
  EXPECT_EQ(AudioEngine::getState(music), S::PLAYING);
  EXPECT_TRUE(AudioEngine::isLoop(music));
  EXPECT_FALSE(AudioEngine::isLoop(win));
  EXPECT_EQ(AudioEngine::getVolume(music), 0.5f);
  // getFile gives back the name as the caller passed it, while the play history below holds the
  // resolved full path.
  EXPECT_EQ(AudioEngine::getFile(win), "win.mp3");
  EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 2);
  ASSERT_EQ(audioPlays().size(), 2u);
  EXPECT_EQ(audioPlays()[0].fullPath, resourceRoot() + "sounds/music.mp3");
  EXPECT_EQ(audioPlays()[0].volume, 0.5f);
  EXPECT_TRUE(logLines().empty());
}

TEST_F(AudioEngineTest, AFileThatDoesNotResolveGivesMinusOneAndOneLogLine) {
  EXPECT_EQ(AudioEngine::play2d("nothing.mp3"), AudioEngine::INVALID_AUDIO_ID);
  EXPECT_EQ(logLines().size(), 1u);
  EXPECT_TRUE(logContains("nothing.mp3"));
  // A refused play still enters the history, marked with the invalid id, but does not count as
  // playing. ASSERT stops the test before it would index an empty history.
  ASSERT_EQ(audioPlays().size(), 1u);
  EXPECT_EQ(audioPlays()[0].id, AudioEngine::INVALID_AUDIO_ID);
  EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0);
  EXPECT_EQ(AudioEngine::play2d("win.mp3"), 0);  // the refusal took no id
}

TEST_F(AudioEngineTest, VolumePauseResumeAndStopByIdAndForAll) {
  using S = AudioEngine::AudioState;
  int a = AudioEngine::play2d("win.mp3");
  int b = AudioEngine::play2d("music.mp3");
  // Volumes are clamped to 1, so 3 reads back as 1.
  AudioEngine::setVolume(a, 3.f);
  EXPECT_EQ(AudioEngine::getVolume(a), 1.f);
  AudioEngine::setLoop(a, true);
  EXPECT_TRUE(AudioEngine::isLoop(a));
  AudioEngine::pause(a);
  EXPECT_EQ(AudioEngine::getState(a), S::PAUSED);
  EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 1);
  AudioEngine::pauseAll();
  // pauseAll has paused b as well, and resuming b by id must leave a paused until resumeAll.
  AudioEngine::resume(b);
  EXPECT_EQ(AudioEngine::getState(a), S::PAUSED);
  EXPECT_EQ(AudioEngine::getState(b), S::PLAYING);
  AudioEngine::resumeAll();
  EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 2);
  AudioEngine::stop(a);
  // A stopped track is forgotten, so its id answers like an unknown one: state ERROR and volume 0.
  EXPECT_EQ(AudioEngine::getState(a), S::ERROR);
  EXPECT_EQ(AudioEngine::getVolume(a), 0.f);
  EXPECT_EQ(AudioEngine::play2d("win.mp3"), 2);  // ids are not reused
  AudioEngine::stopAll();
  EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0);
  AudioEngine::play2d("win.mp3");
  AudioEngine::end();
  EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0);
  // The four successful play2d calls of this test. Neither stopAll nor end clears the history.
  EXPECT_EQ(audioPlays().size(), 4u);
}

}  // namespace
}  // namespace engine::testing
