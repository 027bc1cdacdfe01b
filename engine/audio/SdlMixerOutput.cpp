// SDL2_mixer behind AudioOutput. Voices are chunks on channels: each start takes a free channel
// (the pool grows up to a bound) and a fresh voice id, and a voice stays live while its channel
// plays or is paused and has not been handed to another voice. Files are opened through SDL's
// RWops so that the decoder is chosen by the content, not the name: Mix_LoadMUS would pick the MP3
// decoder for any ".mp3" file, and the generated sounds are Ogg Vorbis under their ".mp3" names.
#include "engine/audio/SdlMixerOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <climits>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/Volume.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

constexpr int kSampleRate = 44100;
constexpr int kChannelsOut = 2;      // stereo device
constexpr int kBufferFrames = 1024;  // about 23 ms at 44.1 kHz
constexpr int kFirstChannels = 16;
constexpr int kMostChannels = 256;  // a bound on effects heard at once

/// 0..1 to SDL_mixer's 0..MIX_MAX_VOLUME.
int mixerVolume(float volume) {
  return static_cast<int>(std::lround(audio_detail::clampVolume(volume) * MIX_MAX_VOLUME));
}

class SdlMixerOutput final : public AudioOutput {
 public:
  SdlMixerOutput() : channelVoice_(Mix_AllocateChannels(kFirstChannels), kNoVoice) {}

  ~SdlMixerOutput() override {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& entry : chunks_) Mix_FreeChunk(entry.second);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  int startVoice(const std::string& fullPath, bool loop, float volume) override {
    Mix_Chunk* chunk = chunkFor(fullPath);
    if (!chunk) return kNoVoice;
    int channel = freeChannel();
    if (channel < 0) {
      log("audio: no free channel for '%s'", fullPath.c_str());
      return kNoVoice;
    }
    Mix_Volume(channel, mixerVolume(volume));  // before it starts, so no sample plays too loud
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
      log("audio: can't play '%s': %s", fullPath.c_str(), Mix_GetError());
      return kNoVoice;
    }
    int voice = nextVoice_;
    nextVoice_ = nextVoice_ == INT_MAX ? 0 : nextVoice_ + 1;
    voiceChannel_.erase(channelVoice_[channel]);
    channelVoice_[channel] = voice;
    voiceChannel_[voice] = channel;
    return voice;
  }

  void pauseVoice(int voice) override {
    int channel = channelOf(voice);
    if (channel >= 0) Mix_Pause(channel);
  }

  void resumeVoice(int voice) override {
    int channel = channelOf(voice);
    if (channel >= 0) Mix_Resume(channel);
  }

  void stopVoice(int voice) override {
    int channel = channelOf(voice);
    if (channel >= 0) Mix_HaltChannel(channel);
  }

  void setVoiceVolume(int voice, float volume) override {
    int channel = channelOf(voice);
    if (channel >= 0) Mix_Volume(channel, mixerVolume(volume));
  }

  bool isVoiceActive(int voice) const override {
    int channel = channelOf(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;  // a paused channel counts as playing
  }

  void loadSound(const std::string& fullPath) override { (void)chunkFor(fullPath); }

  void unloadSound(const std::string& fullPath) override {
    auto it = chunks_.find(fullPath);
    if (it == chunks_.end()) return;
    for (int channel = 0; channel < static_cast<int>(channelVoice_.size()); ++channel) {
      if (Mix_GetChunk(channel) == it->second) Mix_HaltChannel(channel);
    }
    Mix_FreeChunk(it->second);
    chunks_.erase(it);
  }

  bool startMusic(const std::string& fullPath, bool loop, float volume) override {
    stopMusic();
    SDL_RWops* file = SDL_RWFromFile(fullPath.c_str(), "rb");
    music_ = file ? Mix_LoadMUS_RW(file, 1) : nullptr;  // the loader closes the file
    if (!music_) {
      log("audio: can't play '%s': %s", fullPath.c_str(), Mix_GetError());
      return false;
    }
    log("audio: opened '%s' as music", fullPath.c_str());
    Mix_VolumeMusic(mixerVolume(volume));
    // Mix_PlayMusic counts plays, not repeats: 1 is once, -1 for ever.
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
      log("audio: can't play '%s': %s", fullPath.c_str(), Mix_GetError());
      stopMusic();
      return false;
    }
    return true;
  }

  void pauseMusic() override {
    if (music_) Mix_PauseMusic();
  }

  void resumeMusic() override {
    if (music_) Mix_ResumeMusic();
  }

  void stopMusic() override {
    if (!music_) return;
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
  }

  void setMusicVolume(float volume) override { Mix_VolumeMusic(mixerVolume(volume)); }

  bool isMusicActive() const override { return music_ && Mix_PlayingMusic() != 0; }

 private:
  /// The decoded file, loaded on first use and kept until unloaded; null with a log line when
  /// the file cannot be read or decoded.
  Mix_Chunk* chunkFor(const std::string& fullPath) {
    auto it = chunks_.find(fullPath);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(fullPath.c_str());  // sniffs the content
    if (!chunk) {
      log("audio: can't play '%s': %s", fullPath.c_str(), Mix_GetError());
      return nullptr;
    }
    log("audio: opened '%s'", fullPath.c_str());
    chunks_.emplace(fullPath, chunk);
    return chunk;
  }

  /// A channel that plays nothing, growing the pool when all are busy; -1 at the bound.
  int freeChannel() {
    int channel = Mix_GroupAvailable(-1);
    if (channel >= 0) return channel;
    int count = static_cast<int>(channelVoice_.size());
    if (count >= kMostChannels) return -1;
    channelVoice_.resize(Mix_AllocateChannels(count * 2), kNoVoice);
    return Mix_GroupAvailable(-1);
  }

  /// The channel a live voice holds, or -1 when the voice is unknown or its channel moved on.
  int channelOf(int voice) const {
    auto it = voiceChannel_.find(voice);
    return it == voiceChannel_.end() ? -1 : it->second;
  }

  std::vector<int> channelVoice_;    // the voice last started on each channel
  std::map<int, int> voiceChannel_;  // the channel of each voice that still owns one
  int nextVoice_ = 0;
  std::map<std::string, Mix_Chunk*> chunks_;  // by full path
  Mix_Music* music_ = nullptr;
};

}  // namespace

std::unique_ptr<AudioOutput> openSdlMixerOutput() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log("audio: no audio device (%s): sound is off", SDL_GetError());
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);  // a missing decoder shows later, per file
  if (Mix_OpenAudio(kSampleRate, MIX_DEFAULT_FORMAT, kChannelsOut, kBufferFrames) != 0) {
    log("audio: no audio device (%s): sound is off", Mix_GetError());
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  log("audio: playing through SDL's '%s' audio driver", driver != nullptr ? driver : "?");
  return std::make_unique<SdlMixerOutput>();
}

}  // namespace engine
