// The music-and-effects player: one background track and any number of effects. It records what
// it is asked to play and keeps the state a real player would have, so tests read what was played;
// when the host has installed an AudioOutput it also plays through it, and then an effect or a
// single play of the music that has run to its end reads as stopped. Engine thread only.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace engine {

class SimpleAudioEngine {
 public:
  /// One playEffect call as it was made.
  struct EffectPlay {
    unsigned int id = 0;
    std::string file;
    bool loop = false;
    float pitch = 1.f;
    float pan = 0.f;
    float gain = 1.f;
  };
  enum class EffectState { Playing, Paused, Stopped };

  static SimpleAudioEngine* getInstance();
  /// Back to a silent player with volumes 1 and no history.
  static void reset();
  /// Stops everything and forgets what is loaded; the recorded history is kept.
  void end();

  // --- Background music -------------------------------------------------------------------------

  void preloadBackgroundMusic(const std::string& file);
  /// Starts (or restarts) the background track; a new file replaces the previous one. With an
  /// output, a file that does not resolve through FileUtils or does not play is logged and the
  /// music stays stopped.
  void playBackgroundMusic(const std::string& file, bool loop = false);
  /// Stops the track; the file stays loaded (ready to play again) unless releaseData.
  void stopBackgroundMusic(bool releaseData = false);
  void pauseBackgroundMusic();
  void resumeBackgroundMusic();
  void rewindBackgroundMusic();
  /// True while a track plays (not paused, not stopped).
  [[nodiscard]] bool isBackgroundMusicPlaying() const;
  [[nodiscard]] bool willPlayBackgroundMusic() const { return true; }
  /// Volume 0..1 (default 1); values outside are clamped.
  [[nodiscard]] float getBackgroundMusicVolume() const;
  void setBackgroundMusicVolume(float volume);

  // --- Effects ----------------------------------------------------------------------------------

  /// Volume 0..1 of every effect (default 1); values outside are clamped.
  [[nodiscard]] float getEffectsVolume() const;
  void setEffectsVolume(float volume);
  /// Plays an effect and returns its id (1, 2, ...; never 0). An empty file name is refused with
  /// a log line and returns 0. The file name is recorded as given. With an output, a file that
  /// does not resolve through FileUtils or does not play is logged, recorded with id 0 and
  /// returns 0. The effect plays at the effects volume times gain; pitch and pan are recorded only.
  unsigned int playEffect(const std::string& file, bool loop = false, float pitch = 1.f,
                          float pan = 0.f, float gain = 1.f);
  void pauseEffect(unsigned int id);
  void pauseAllEffects();
  void resumeEffect(unsigned int id);
  void resumeAllEffects();
  void stopEffect(unsigned int id);
  void stopAllEffects();
  void preloadEffect(const std::string& file);
  void unloadEffect(const std::string& file);

  // --- What was played (for tests) ---------------------------------------------------------------

  /// Every playBackgroundMusic file, in call order.
  [[nodiscard]] const std::vector<std::string>& getMusicHistory() const;
  /// The loaded background file ("" when none) and its loop flag.
  [[nodiscard]] const std::string& getBackgroundMusicFile() const;
  [[nodiscard]] bool isBackgroundMusicLooping() const;
  [[nodiscard]] bool isBackgroundMusicPaused() const;
  /// Every playEffect call with a file name, in call order.
  [[nodiscard]] const std::vector<EffectPlay>& getEffectHistory() const;
  /// State of one effect; Stopped for an id never returned.
  [[nodiscard]] EffectState getEffectState(unsigned int id) const;
  [[nodiscard]] std::vector<std::string> getPreloadedEffects() const;

 private:
  struct Effect {
    EffectState state = EffectState::Playing;
    int voice = AudioOutput::kNoVoice;  // its voice in the output
    float gain = 1.f;
  };
  struct State {
    std::string musicFile;
    bool musicLoop = false;
    bool musicPlaying = false;
    bool musicPaused = false;
    float musicVolume = 1.f;
    float effectsVolume = 1.f;
    unsigned int nextEffectId = 1;
    std::map<unsigned int, Effect> effects;  // effects not yet stopped, by id
    std::set<std::string> preloaded;         // effect files loaded ahead
    std::vector<std::string> musicHistory;
    std::vector<EffectPlay> effectHistory;
  };

  SimpleAudioEngine() = default;
  /// (Re)starts the loaded background file through the output, when there is one.
  void startMusic();
  /// Moves a live effect from `from` to `to` (nothing when it is in another state), in the output
  /// too. The first form returns false for an effect the output has finished, which the others
  /// then forget.
  bool moveEffect(Effect& effect, EffectState from, EffectState to);
  void moveEffect(unsigned int id, EffectState from, EffectState to);
  void moveAllEffects(EffectState from, EffectState to);
  /// Whether the output (when there is one) still plays the music or the effect.
  [[nodiscard]] bool musicStillPlays() const;
  [[nodiscard]] bool stillPlays(const Effect& effect) const;
  /// Forgets effects the output has finished, so the table of live effects stays small.
  void forgetFinishedEffects();

  State state_;
};

}  // namespace engine
