// The one seam between the two audio players and a sound device. With no output installed the
// players only record what they are asked (tests, headless runs); a host that wants sound installs
// one (openSdlMixerOutput) and the players then also play through it. Engine thread only.
#pragma once

#include <memory>
#include <string>

namespace engine {

class AudioOutput {
 public:
  /// The voice id of a start that was refused; never the id of a live voice.
  static constexpr int kNoVoice = -1;

  virtual ~AudioOutput() = default;

  // --- Voices: any number at once (effects, and the id player's tracks) ------------------------

  /// Starts the file at the absolute path `fullPath`, once or looping, at volume 0..1. Returns a
  /// voice id (>= 0, not reused while the output lives), or kNoVoice with a log line when the
  /// file cannot be read or decoded or no channel is free.
  virtual int startVoice(const std::string& fullPath, bool loop, float volume) = 0;
  virtual void pauseVoice(int voice) = 0;
  virtual void resumeVoice(int voice) = 0;
  virtual void stopVoice(int voice) = 0;
  /// Volume 0..1 of a live voice.
  virtual void setVoiceVolume(int voice, float volume) = 0;
  /// True while the voice plays or is paused; false once it has ended, was stopped, or for an id
  /// this output never returned.
  [[nodiscard]] virtual bool isVoiceActive(int voice) const = 0;
  /// Decodes a file ahead of its first start (a miss is logged); unloading stops its voices.
  virtual void loadSound(const std::string& fullPath) = 0;
  virtual void unloadSound(const std::string& fullPath) = 0;

  // --- Music: one stream ----------------------------------------------------------------------

  /// Replaces the music with the file at `fullPath`, once or looping, at volume 0..1. False with
  /// a log line when the file cannot be played (the previous music is stopped all the same).
  virtual bool startMusic(const std::string& fullPath, bool loop, float volume) = 0;
  virtual void pauseMusic() = 0;
  virtual void resumeMusic() = 0;
  virtual void stopMusic() = 0;
  virtual void setMusicVolume(float volume) = 0;
  /// True while music plays or is paused; false once a single play has ended or it was stopped.
  [[nodiscard]] virtual bool isMusicActive() const = 0;
};

/// Installs the output both players play through (null: none, the players only record). Whatever
/// the players hold is stopped first, so a host installs its output before the application starts
/// its music. Not installing one is how a host stays mute.
void setAudioOutput(std::unique_ptr<AudioOutput> output);
/// The installed output, or null.
[[nodiscard]] AudioOutput* getAudioOutput();

}  // namespace engine
