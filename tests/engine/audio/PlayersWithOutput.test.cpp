// Both players with an installed output: what reaches the output (a recording fake), how the
// players read an output that has finished a sound, and refusals. Without an output the players
// only record (SimpleAudioEngine.test.cpp, AudioEngine.test.cpp).
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/storage/FileUtils.h"
#include "engine/testing/EngineTest.h"

namespace engine::testing {
namespace {

using Lines = std::vector<std::string>;

/// Appends every call as a line ("start /abs/a.mp3 loop 0.50 -> 0") to a log that outlives it, and
/// lets a test end voices or the music as if they had played to their end, or refuse files.
class RecordingOutput final : public AudioOutput {
 public:
  explicit RecordingOutput(std::shared_ptr<Lines> log) : calls(std::move(log)) {}
  // The member calls is still alive while this body runs, and the test holds its own reference to
  // the log, so the line can be read after the output is gone.
  ~RecordingOutput() override { add("destroyed"); }

  std::shared_ptr<Lines> calls;
  std::set<std::string> refused;  // full paths startVoice / startMusic refuse
  // Voices that have started and not ended. Pausing leaves a voice in the set. A test erases a
  // number to imitate a sound that reached its end, which adds no "stop" line to the log.
  std::set<int> active;
  bool musicActive = false;

  int startVoice(const std::string& fullPath, bool loop, float volume) override {
    // A refused file gets kNoVoice without using up a number, so the voices that do start stay
    // consecutive.
    int voice = refused.count(fullPath) ? kNoVoice : next_++;
    add("start " + fullPath + (loop ? " loop " : " once ") + number(volume) + " -> " +
        std::to_string(voice));
    if (voice != kNoVoice) active.insert(voice);
    return voice;
  }
  void pauseVoice(int voice) override { add("pause " + std::to_string(voice)); }
  void resumeVoice(int voice) override { add("resume " + std::to_string(voice)); }
  void stopVoice(int voice) override {
    add("stop " + std::to_string(voice));
    active.erase(voice);
  }
  void setVoiceVolume(int voice, float volume) override {
    add("volume " + std::to_string(voice) + " " + number(volume));
  }
  // The two queries add no line, so however often the players poll the output, the logs that tests
  // compare stay the same.
  bool isVoiceActive(int voice) const override { return active.count(voice) != 0; }
  void loadSound(const std::string& fullPath) override { add("load " + fullPath); }
  void unloadSound(const std::string& fullPath) override { add("unload " + fullPath); }
  bool startMusic(const std::string& fullPath, bool loop, float volume) override {
    // Set before the line is built, because the " refused" suffix depends on it. A refused start
    // also leaves no music active, whatever played before.
    musicActive = !refused.count(fullPath);
    add("music " + fullPath + (loop ? " loop " : " once ") + number(volume) +
        (musicActive ? "" : " refused"));
    return musicActive;
  }
  void pauseMusic() override { add("pause music"); }
  void resumeMusic() override { add("resume music"); }
  void stopMusic() override {
    add("stop music");
    musicActive = false;
  }
  void setMusicVolume(float volume) override { add("music volume " + number(volume)); }
  bool isMusicActive() const override { return musicActive; }

 private:
  void add(std::string line) { calls->push_back(std::move(line)); }
  // Fixed two decimals let volumes be compared as text: 0.3f, which is not exact in binary, still
  // reads "0.30".
  static std::string number(float value) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
  }
  // Counts from 0 in each output, so a replacement output hands out voice 0 again.
  int next_ = 0;
};

// Installs a recording output before each test, so a test can compare the exact calls that
// SimpleAudioEngine and AudioEngine pass on to it.
class PlayersWithOutputTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    writeResource("sounds/SpecOk.mp3", "x");
    writeResource("sounds/Special_Bomb.mp3", "x");
    writeResource("sounds/MusicEx_Normal.mp3", "x");
    FileUtils::getInstance()->setSearchPaths({"sounds"});
    auto owned = std::make_unique<RecordingOutput>(calls);
    // The raw pointer has to be taken before the move empties owned. It does not own the output
    // and is valid only until another setAudioOutput call replaces it.
    output = owned.get();
    setAudioOutput(std::move(owned));
  }
  /// The calls since the last take, so each step is compared whole.
  Lines take() {
    Lines taken;
    // Swaps the contents and not the shared pointer, so the output keeps appending to the same,
    // now empty, vector.
    taken.swap(*calls);
    return taken;
  }
  std::string path(const std::string& name) const { return resourceRoot() + "sounds/" + name; }

  // Shared with the output, so that lines written during its destruction can still be read here.
  std::shared_ptr<Lines> calls = std::make_shared<Lines>();
  RecordingOutput* output = nullptr;
  SimpleAudioEngine* audio = SimpleAudioEngine::getInstance();
};

TEST_F(PlayersWithOutputTest, MusicReachesTheOutputWithItsPathLoopAndVolume) {
  // The volume goes to the output at once, even with no music started, and is passed again with
  // the start, so 0.50 appears in two lines.
  audio->setBackgroundMusicVolume(0.5f);
  audio->playBackgroundMusic("MusicEx_Normal.mp3", true);
  audio->pauseBackgroundMusic();
  audio->pauseBackgroundMusic();  // already paused: nothing more reaches the output
  audio->resumeBackgroundMusic();
  // Clamped to 1, so the output receives 1.00.
  audio->setBackgroundMusicVolume(2.f);
  // A rewind reaches the output as a second start of the same file, with the loop flag kept and
  // the current volume of 1.00.
  audio->rewindBackgroundMusic();
  audio->stopBackgroundMusic();
  const std::string music = path("MusicEx_Normal.mp3");
  EXPECT_EQ(take(), (Lines{"music volume 0.50", "music " + music + " loop 0.50", "pause music",
                           "resume music", "music volume 1.00", "music " + music + " loop 1.00",
                           "stop music"}));
  EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

TEST_F(PlayersWithOutputTest, MusicThatHasPlayedOnceReadsStopped) {
  audio->playBackgroundMusic("MusicEx_Normal.mp3", false);
  EXPECT_TRUE(audio->isBackgroundMusicPlaying());
  // The output does not report the end by itself: the player learns of it by asking isMusicActive
  // when its own state is queried.
  output->musicActive = false;  // the single play reached its end
  EXPECT_FALSE(audio->isBackgroundMusicPlaying());
  EXPECT_FALSE(audio->isBackgroundMusicPaused());
  // Drops the lines logged so far, so that the next take shows only what the pause sends.
  take();
  audio->pauseBackgroundMusic();  // nothing plays, so nothing to pause
  EXPECT_TRUE(take().empty());
  EXPECT_EQ(audio->getBackgroundMusicFile(), "MusicEx_Normal.mp3");  // still loaded
}

TEST_F(PlayersWithOutputTest, EffectsPlayAtTheEffectsVolumeTimesTheirGain) {
  audio->setEffectsVolume(0.5f);
  unsigned int ok = audio->playEffect("SpecOk.mp3");
  // The last argument is the effect's own gain, kept for as long as it lives: 0.5 × 0.5 = 0.25 at
  // the start, then 1 × 0.5 = 0.50 once the effects volume rises to 1. The first effect has gain 1
  // and goes from 0.50 to 1.00.
  unsigned int bomb = audio->playEffect("Special_Bomb.mp3", true, 1.f, 0.f, 0.5f);
  audio->setEffectsVolume(1.f);  // live effects follow
  EXPECT_EQ(take(), (Lines{"start " + path("SpecOk.mp3") + " once 0.50 -> 0",
                           "start " + path("Special_Bomb.mp3") + " loop 0.25 -> 1", "volume 0 1.00",
                           "volume 1 0.50"}));
  audio->pauseEffect(ok);
  audio->pauseAllEffects();  // only the bomb still plays
  audio->resumeEffect(ok);
  audio->resumeAllEffects();
  audio->stopEffect(bomb);
  audio->stopAllEffects();
  // Six calls give six lines, because the calls for all effects skip those already in the wanted
  // state: pauseAllEffects leaves out voice 0 and stopAllEffects leaves out voice 1. The numbers
  // are voices counted from 0, whereas effect ids count from 1.
  EXPECT_EQ(take(), (Lines{"pause 0", "pause 1", "resume 0", "resume 1", "stop 1", "stop 0"}));
  EXPECT_EQ(audio->getEffectState(ok), SimpleAudioEngine::EffectState::Stopped);
}

TEST_F(PlayersWithOutputTest, AnEffectThatHasEndedReadsStoppedAndIsNotMovedAgain) {
  using S = SimpleAudioEngine::EffectState;
  unsigned int ok = audio->playEffect("SpecOk.mp3");
  unsigned int bomb = audio->playEffect("Special_Bomb.mp3");
  audio->pauseEffect(bomb);
  // One effect is playing and the other paused, and both must read Stopped afterwards: the end
  // seen in the output overrides the remembered pause.
  output->active.clear();  // both have played to their end
  EXPECT_EQ(audio->getEffectState(ok), S::Stopped);
  EXPECT_EQ(audio->getEffectState(bomb), S::Stopped);
  take();
  audio->pauseAllEffects();
  audio->resumeAllEffects();
  audio->resumeEffect(bomb);
  // Once an effect has ended, neither the calls for all effects nor a resume by id may send its
  // old voice number to the output.
  EXPECT_TRUE(take().empty());
  EXPECT_EQ(audio->playEffect("SpecOk.mp3"), 3u);  // ids still count on
}

TEST_F(PlayersWithOutputTest, AFileTheOutputCannotPlayIsRefusedAndRecorded) {
  // The fake compares full paths, hence path(). Both files exist, so the refusal comes from the
  // output and not from the file lookup.
  output->refused = {path("SpecOk.mp3"), path("MusicEx_Normal.mp3")};
  // 0 is the id of an effect that did not play. The attempt is still recorded under that id, and
  // the music attempt is recorded by its name as passed.
  EXPECT_EQ(audio->playEffect("SpecOk.mp3"), 0u);
  audio->playBackgroundMusic("MusicEx_Normal.mp3", true);
  EXPECT_FALSE(audio->isBackgroundMusicPlaying());
  ASSERT_EQ(playedEffects().size(), 1u);
  EXPECT_EQ(playedEffects()[0].id, 0u);
  EXPECT_EQ(playedMusic(), Lines{"MusicEx_Normal.mp3"});
  EXPECT_EQ(audio->playEffect("Special_Bomb.mp3"), 1u);  // the refusal took no id
}

TEST_F(PlayersWithOutputTest, AFileThatDoesNotResolveIsLoggedAndNeverReachesTheOutput) {
  EXPECT_EQ(audio->playEffect("absent.mp3"), 0u);
  audio->playBackgroundMusic("absent_music.mp3", true);
  EXPECT_EQ(logCount("SimpleAudioEngine: can't play 'absent.mp3': no such file"), 1u);
  EXPECT_EQ(logCount("SimpleAudioEngine: can't play 'absent_music.mp3': no such file"), 1u);
  EXPECT_EQ(logLines().size(), 2u);
  // Only the music call sends anything: a new track that cannot be found still stops the current
  // one. The missing effect sends nothing.
  EXPECT_EQ(take(), Lines{"stop music"});  // what played before is not left running
  EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

TEST_F(PlayersWithOutputTest, PreloadedEffectsAreLoadedAndUnloadedInTheOutput) {
  audio->preloadEffect("SpecOk.mp3");
  audio->preloadEffect("Special_Bomb.mp3");
  audio->unloadEffect("SpecOk.mp3");
  audio->unloadEffect("SpecOk.mp3");  // no longer loaded
  // end stops the music first and then unloads what is still preloaded. SpecOk.mp3 was unloaded
  // before, so only Special_Bomb.mp3 is left, and each file is unloaded once.
  audio->end();
  EXPECT_EQ(take(), (Lines{"load " + path("SpecOk.mp3"), "load " + path("Special_Bomb.mp3"),
                           "unload " + path("SpecOk.mp3"), "stop music",
                           "unload " + path("Special_Bomb.mp3")}));
}

TEST_F(PlayersWithOutputTest, IdPlayerTracksReachTheOutput) {
  int music = AudioEngine::play2d("MusicEx_Normal.mp3", true, 0.3f);
  int ok = AudioEngine::play2d("SpecOk.mp3");
  AudioEngine::setVolume(music, 0.6f);
  AudioEngine::pause(music);
  // Unlike the effects player, AudioEngine sends the pause again to a track that is already
  // paused, so "pause 0" is expected twice.
  AudioEngine::pauseAll();
  AudioEngine::resumeAll();
  AudioEngine::stop(ok);
  AudioEngine::stop(ok);  // already gone
  EXPECT_EQ(take(), (Lines{"start " + path("MusicEx_Normal.mp3") + " loop 0.30 -> 0",
                           "start " + path("SpecOk.mp3") + " once 1.00 -> 1", "volume 0 0.60",
                           "pause 0", "pause 0", "pause 1", "resume 0", "resume 1", "stop 1"}));
  EXPECT_EQ(AudioEngine::getState(music), AudioEngine::AudioState::PLAYING);
}

TEST_F(PlayersWithOutputTest, AnIdPlayerTrackThatHasEndedIsForgotten) {
  int music = AudioEngine::play2d("MusicEx_Normal.mp3", true);
  int ok = AudioEngine::play2d("SpecOk.mp3");
  EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 2);
  // Voice 1 belongs to ok, because the music started first and took voice 0. At the next query the
  // ended track is dropped: its state is ERROR, its file name is empty, and the music is left
  // alone.
  output->active.erase(1);  // the click has played to its end
  EXPECT_EQ(AudioEngine::getState(ok), AudioEngine::AudioState::ERROR);
  EXPECT_EQ(AudioEngine::getFile(ok), "");
  EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 1);
  EXPECT_EQ(AudioEngine::getFile(music), "MusicEx_Normal.mp3");
}

TEST_F(PlayersWithOutputTest, AnIdPlayerFileTheOutputRefusesGivesMinusOne) {
  output->refused = {path("SpecOk.mp3")};
  EXPECT_EQ(AudioEngine::play2d("SpecOk.mp3"), AudioEngine::INVALID_AUDIO_ID);
  ASSERT_EQ(audioPlays().size(), 1u);
  EXPECT_EQ(audioPlays()[0].id, AudioEngine::INVALID_AUDIO_ID);
  // The lookup succeeded before the output refused, so the history holds the full path along with
  // the invalid id.
  EXPECT_EQ(audioPlays()[0].fullPath, path("SpecOk.mp3"));
  EXPECT_EQ(AudioEngine::play2d("Special_Bomb.mp3"), 0);  // the refusal took no id
}

TEST_F(PlayersWithOutputTest, ReplacingTheOutputStopsWhatThePlayersHeld) {
  audio->playBackgroundMusic("MusicEx_Normal.mp3", true);
  audio->playEffect("SpecOk.mp3", true);
  int track = AudioEngine::play2d("Special_Bomb.mp3", true);
  // Drops the three start lines, so that the comparison below shows only what the replacement
  // causes.
  take();
  auto secondCalls = std::make_shared<Lines>();
  auto second = std::make_unique<RecordingOutput>(secondCalls);
  // Has to be set before the move, and before the first output is destroyed inside setAudioOutput,
  // which would leave the old pointer dangling.
  output = second.get();
  setAudioOutput(std::move(second));
  // The effect holds voice 0 and the id player's track voice 1, since both players draw on the
  // same output. All stops must arrive before "destroyed", while the old output still exists.
  EXPECT_EQ(take(), (Lines{"stop music", "stop 0", "stop 1", "destroyed"}));
  // From here take() reads the second output's log. Without this it would go on reading the first
  // log, which gets no more lines.
  calls = secondCalls;
  EXPECT_EQ(AudioEngine::getState(track), AudioEngine::AudioState::ERROR);
  EXPECT_FALSE(audio->isBackgroundMusicPlaying());
  // The track id counts on from 0 to 1 across the replacement, while the new output starts again
  // at voice 0, so ids and voice numbers no longer match.
  EXPECT_EQ(AudioEngine::play2d("SpecOk.mp3"), 1);
  EXPECT_EQ(take(), Lines{"start " + path("SpecOk.mp3") + " once 1.00 -> 0"});
}

TEST_F(PlayersWithOutputTest, WithoutAnOutputThePlayersOnlyRecordAgain) {
  // Null takes the output away. Plays then skip the file lookup, so an absent name still gets id
  // 1, logs nothing, and its music reads as playing.
  setAudioOutput(nullptr);
  EXPECT_EQ(getAudioOutput(), nullptr);
  EXPECT_EQ(audio->playEffect("absent.mp3"), 1u);  // no file is needed to record
  audio->playBackgroundMusic("absent.mp3");
  EXPECT_TRUE(audio->isBackgroundMusicPlaying());
  EXPECT_TRUE(logLines().empty());
}

}  // namespace
}  // namespace engine::testing
