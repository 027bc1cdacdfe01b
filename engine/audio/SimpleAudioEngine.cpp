// The headless music-and-effects player: state plus a history of every play request.
#include "engine/audio/SimpleAudioEngine.h"

#include "engine/audio/Volume.h"
#include "engine/base/Log.h"

namespace engine {

using audio_detail::clampVolume;

SimpleAudioEngine* SimpleAudioEngine::getInstance() {
  static SimpleAudioEngine instance;
  return &instance;
}

void SimpleAudioEngine::reset() { getInstance()->state_ = State{}; }

void SimpleAudioEngine::end() {
  stopBackgroundMusic(true);
  stopAllEffects();
  state_.preloaded.clear();
}

void SimpleAudioEngine::preloadBackgroundMusic(const std::string& file) {
  if (state_.musicPlaying || state_.musicPaused) return;
  state_.musicFile = file;
}

void SimpleAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
  if (file.empty()) {
    log("SimpleAudioEngine: playBackgroundMusic refused: no file name");
    return;
  }
  state_.musicFile = file;
  state_.musicLoop = loop;
  state_.musicPlaying = true;
  state_.musicPaused = false;
  state_.musicHistory.push_back(file);
}

void SimpleAudioEngine::stopBackgroundMusic(bool releaseData) {
  state_.musicPlaying = false;
  state_.musicPaused = false;
  if (releaseData) state_.musicFile.clear();
}

void SimpleAudioEngine::pauseBackgroundMusic() {
  if (!state_.musicPlaying) return;
  state_.musicPlaying = false;
  state_.musicPaused = true;
}

void SimpleAudioEngine::resumeBackgroundMusic() {
  if (!state_.musicPaused) return;
  state_.musicPaused = false;
  state_.musicPlaying = true;
}

void SimpleAudioEngine::rewindBackgroundMusic() {
  if (state_.musicFile.empty()) return;
  state_.musicPlaying = true;
  state_.musicPaused = false;
}

bool SimpleAudioEngine::isBackgroundMusicPlaying() const { return state_.musicPlaying; }

float SimpleAudioEngine::getBackgroundMusicVolume() const { return state_.musicVolume; }

void SimpleAudioEngine::setBackgroundMusicVolume(float volume) {
  state_.musicVolume = clampVolume(volume);
}

float SimpleAudioEngine::getEffectsVolume() const { return state_.effectsVolume; }

void SimpleAudioEngine::setEffectsVolume(float volume) { state_.effectsVolume = clampVolume(volume); }

unsigned int SimpleAudioEngine::playEffect(const std::string& file, bool loop, float pitch,
                                           float pan, float gain) {
  if (file.empty()) {
    log("SimpleAudioEngine: playEffect refused: no file name");
    return 0;
  }
  unsigned int id = state_.nextEffectId++;
  if (state_.nextEffectId == 0) state_.nextEffectId = 1;  // 0 stays the refusal
  state_.effects[id] = EffectState::Playing;
  state_.effectHistory.push_back(EffectPlay{id, file, loop, pitch, pan, gain});
  return id;
}

void SimpleAudioEngine::setEffectState(unsigned int id, EffectState from, EffectState to) {
  auto it = state_.effects.find(id);
  if (it == state_.effects.end() || it->second != from) return;
  it->second = to;
}

void SimpleAudioEngine::pauseEffect(unsigned int id) {
  setEffectState(id, EffectState::Playing, EffectState::Paused);
}

void SimpleAudioEngine::pauseAllEffects() {
  for (auto& entry : state_.effects) {
    if (entry.second == EffectState::Playing) entry.second = EffectState::Paused;
  }
}

void SimpleAudioEngine::resumeEffect(unsigned int id) {
  setEffectState(id, EffectState::Paused, EffectState::Playing);
}

void SimpleAudioEngine::resumeAllEffects() {
  for (auto& entry : state_.effects) {
    if (entry.second == EffectState::Paused) entry.second = EffectState::Playing;
  }
}

void SimpleAudioEngine::stopEffect(unsigned int id) { state_.effects.erase(id); }

void SimpleAudioEngine::stopAllEffects() { state_.effects.clear(); }

void SimpleAudioEngine::preloadEffect(const std::string& file) {
  if (!file.empty()) state_.preloaded.insert(file);
}

void SimpleAudioEngine::unloadEffect(const std::string& file) { state_.preloaded.erase(file); }

const std::vector<std::string>& SimpleAudioEngine::getMusicHistory() const {
  return state_.musicHistory;
}

const std::string& SimpleAudioEngine::getBackgroundMusicFile() const { return state_.musicFile; }

bool SimpleAudioEngine::isBackgroundMusicLooping() const { return state_.musicLoop; }

bool SimpleAudioEngine::isBackgroundMusicPaused() const { return state_.musicPaused; }

const std::vector<SimpleAudioEngine::EffectPlay>& SimpleAudioEngine::getEffectHistory() const {
  return state_.effectHistory;
}

SimpleAudioEngine::EffectState SimpleAudioEngine::getEffectState(unsigned int id) const {
  auto it = state_.effects.find(id);
  return it == state_.effects.end() ? EffectState::Stopped : it->second;
}

std::vector<std::string> SimpleAudioEngine::getPreloadedEffects() const {
  return {state_.preloaded.begin(), state_.preloaded.end()};
}

}  // namespace engine
