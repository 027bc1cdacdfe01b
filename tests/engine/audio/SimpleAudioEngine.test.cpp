// SimpleAudioEngine: background music state, effect ids and states, volumes and the history.
#include "engine/audio/SimpleAudioEngine.h"

#include <cmath>

#include "engine/testing/EngineTest.h"

namespace engine::testing {
namespace {

// Drives the shared SimpleAudioEngine through sequences of calls, then compares the states,
// volumes and ids it reports, and the history of what was played, with what each sequence should
// leave behind. Several tests expect the first id to be 1 or the history to be empty, so they
// depend on the engine starting fresh each time. No sound file is needed: the names are only
// passed through and recorded.
class SimpleAudioEngineTest : public EngineTest {
 protected:
  SimpleAudioEngine* audio = SimpleAudioEngine::getInstance();
};

TEST_F(SimpleAudioEngineTest, BackgroundMusicMovesThroughItsStates) {
  audio->playBackgroundMusic("bgm.mp3", true);
  EXPECT_TRUE(audio->isBackgroundMusicPlaying());
  EXPECT_TRUE(audio->isBackgroundMusicLooping());
  audio->pauseBackgroundMusic();
  EXPECT_FALSE(audio->isBackgroundMusicPlaying());
  EXPECT_TRUE(audio->isBackgroundMusicPaused());
  audio->resumeBackgroundMusic();
  EXPECT_TRUE(audio->isBackgroundMusicPlaying());
  audio->stopBackgroundMusic();
  EXPECT_FALSE(audio->isBackgroundMusicPlaying());
  audio->resumeBackgroundMusic();  // nothing paused: stays stopped
  EXPECT_FALSE(audio->isBackgroundMusicPlaying());
  EXPECT_EQ(audio->getBackgroundMusicFile(), "bgm.mp3");  // still loaded
  audio->rewindBackgroundMusic();
  EXPECT_TRUE(audio->isBackgroundMusicPlaying());
  audio->stopBackgroundMusic(true);
  EXPECT_EQ(audio->getBackgroundMusicFile(), "");
  audio->playBackgroundMusic("table.mp3");
  // The history holds one entry per play call. Rewinding restarted bgm.mp3 above without adding a
  // second entry, and releasing the file did not remove the first.
  EXPECT_EQ(playedMusic(), (std::vector<std::string>{"bgm.mp3", "table.mp3"}));
}

TEST_F(SimpleAudioEngineTest, EffectsGetIdsAndKeepTheirOwnState) {
  using S = SimpleAudioEngine::EffectState;
  unsigned int a = audio->playEffect("select.mp3");
  unsigned int b = audio->playEffect("bomb.mp3", true, 1.5f, -0.5f, 0.8f);
  EXPECT_EQ(a, 1u);
  EXPECT_EQ(b, 2u);
  audio->pauseEffect(a);
  EXPECT_EQ(audio->getEffectState(a), S::Paused);
  EXPECT_EQ(audio->getEffectState(b), S::Playing);
  audio->pauseAllEffects();
  // Resuming one effect after pausing them all must lift the pause for that id alone, so b plays
  // while a stays paused.
  audio->resumeEffect(b);
  EXPECT_EQ(audio->getEffectState(a), S::Paused);
  EXPECT_EQ(audio->getEffectState(b), S::Playing);
  audio->resumeAllEffects();
  EXPECT_EQ(audio->getEffectState(a), S::Playing);
  audio->stopEffect(a);
  EXPECT_EQ(audio->getEffectState(a), S::Stopped);
  audio->resumeEffect(a);  // a stopped effect stays stopped
  EXPECT_EQ(audio->getEffectState(a), S::Stopped);
  audio->stopAllEffects();
  EXPECT_EQ(audio->getEffectState(b), S::Stopped);
  // Id 99 was never handed out; an unknown id reads as stopped, the same as one that has ended.
  EXPECT_EQ(audio->getEffectState(99), S::Stopped);
  ASSERT_EQ(playedEffects().size(), 2u);
  const auto& bomb = playedEffects()[1];
  EXPECT_EQ(bomb.id, b);
  EXPECT_EQ(bomb.file, "bomb.mp3");
  EXPECT_TRUE(bomb.loop);
  // Exact float comparison works here because the arguments are recorded unchanged, with no
  // scaling by the volume.
  EXPECT_EQ(bomb.pitch, 1.5f);
  EXPECT_EQ(bomb.pan, -0.5f);
  EXPECT_EQ(bomb.gain, 0.8f);
}

TEST_F(SimpleAudioEngineTest, VolumesAreClampedIntoZeroToOne) {
  // Each pair is the value given and the value kept. NaN compares false with both bounds, so a
  // plain pair of comparisons would let it through; it has to become 0.
  const std::pair<float, float> cases[] = {{0.5f, 0.5f}, {-1.f, 0.f}, {2.f, 1.f}, {NAN, 0.f}, {0.f, 0.f}};
  EXPECT_EQ(audio->getBackgroundMusicVolume(), 1.f);
  EXPECT_EQ(audio->getEffectsVolume(), 1.f);
  for (auto [given, kept] : cases) {
    audio->setBackgroundMusicVolume(given);
    audio->setEffectsVolume(given);
    EXPECT_EQ(audio->getBackgroundMusicVolume(), kept) << given;
    EXPECT_EQ(audio->getEffectsVolume(), kept) << given;
  }
}

TEST_F(SimpleAudioEngineTest, AnEmptyFileNameIsRefused) {
  EXPECT_EQ(audio->playEffect(""), 0u);
  audio->playBackgroundMusic("");
  EXPECT_EQ(logCount("refused"), 2u);
  EXPECT_TRUE(playedEffects().empty());
  EXPECT_TRUE(playedMusic().empty());
  // A refused name uses up no id, so the first accepted effect still gets 1.
  EXPECT_EQ(audio->playEffect("ok.mp3"), 1u);
}

TEST_F(SimpleAudioEngineTest, EndStopsEverythingAndKeepsTheHistory) {
  audio->preloadEffect("a.mp3");
  audio->playBackgroundMusic("m.mp3", true);
  unsigned int id = audio->playEffect("a.mp3", true);
  audio->end();
  EXPECT_FALSE(audio->isBackgroundMusicPlaying());
  EXPECT_EQ(audio->getEffectState(id), SimpleAudioEngine::EffectState::Stopped);
  EXPECT_TRUE(audio->getPreloadedEffects().empty());
  // Ending the engine empties the preloaded list but not the history; only the reset below clears
  // that and restarts the ids. The pointer fetched before the reset is used after it, so the
  // instance has to outlive a reset.
  EXPECT_EQ(playedEffects().size(), 1u);
  SimpleAudioEngine::reset();
  EXPECT_TRUE(playedEffects().empty());
  EXPECT_EQ(audio->playEffect("b.mp3"), 1u);  // ids start again
}

}  // namespace
}  // namespace engine::testing
