// The id player: every play2d call starts one track with its own id. It records each call and
// keeps the tracks' state, so tests read what was played; when the host has installed an
// AudioOutput it also plays each track through it, and a track that has run to its end is
// forgotten as a stopped one is. Engine thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace engine {

class AudioEngine {
 public:
  static constexpr int INVALID_AUDIO_ID = -1;
  enum class AudioState { ERROR = -1, INITIALIZING, PLAYING, PAUSED };

  /// One play2d call as it was made; id is INVALID_AUDIO_ID when the file did not resolve.
  struct Play {
    int id = INVALID_AUDIO_ID;
    std::string file;      // as given
    std::string fullPath;  // as resolved by FileUtils ("" when it did not resolve)
    bool loop = false;
    float volume = 1.f;
  };

  /// Back to no tracks and no history; ids start again at 0.
  static void reset();
  /// Stops every track; the history is kept.
  static void end();

  /// Starts a track and returns its id (>= 0), or INVALID_AUDIO_ID with a log line when the file
  /// does not resolve through FileUtils or the output cannot play it. Volume 0..1, clamped.
  static int play2d(const std::string& file, bool loop = false, float volume = 1.f);
  static void setVolume(int id, float volume);
  /// The track's volume, or 0 for an unknown id.
  [[nodiscard]] static float getVolume(int id);
  /// The output keeps the loop flag a track started with; this changes the recorded flag.
  static void setLoop(int id, bool loop);
  [[nodiscard]] static bool isLoop(int id);
  static void pause(int id);
  static void pauseAll();
  static void resume(int id);
  static void resumeAll();
  /// Stops and forgets the track; its id is not reused.
  static void stop(int id);
  static void stopAll();
  /// PLAYING or PAUSED for a live track, ERROR for an unknown (or stopped) id.
  [[nodiscard]] static AudioState getState(int id);
  /// The file a live track plays ("" for an unknown id).
  [[nodiscard]] static std::string getFile(int id);
  [[nodiscard]] static int getPlayingAudioCount();

  /// Every play2d call, in call order (refusals included).
  [[nodiscard]] static const std::vector<Play>& getHistory();

 private:
  struct Track {
    std::string file;
    bool loop = false;
    float volume = 1.f;
    AudioState state = AudioState::PLAYING;
    int voice = AudioOutput::kNoVoice;  // its voice in the output
  };
  struct State {
    int nextId = 0;
    std::map<int, Track> tracks;  // live tracks by id
    std::vector<Play> history;
  };
  static State& state();
  /// The live track, or null; a track the output has finished is forgotten here.
  static Track* find(int id);
  static void forgetFinishedTracks();
};

}  // namespace engine
