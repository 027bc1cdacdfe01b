// The music-and-effects player: state plus a history of every play request, forwarded to the
// installed output when there is one. The recorded state is what the caller asked for; the output
// only adds that a sound which has run to its end reads as stopped.
#include "engine/audio/SimpleAudioEngine.h"

#include "engine/audio/Volume.h"
#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace engine {

using audio_detail::clampVolume;

namespace {

/// The file's full path for the output, or "" with a log line when it does not resolve.
std::string resolveForOutput(const std::string& file, const char* what) {
  // Called only with an output installed, so a player that just records accepts a missing file
  // without a check. The argument `what` is the verb in the log line, such as "play".
  std::string path = FileUtils::getInstance()->findFullPath(file);
  if (path.empty()) log("SimpleAudioEngine: can't %s '%s': no such file", what, file.c_str());
  return path;
}

}  // namespace

SimpleAudioEngine* SimpleAudioEngine::getInstance() {
  static SimpleAudioEngine instance;
  return &instance;
}

void SimpleAudioEngine::reset() {
  SimpleAudioEngine* player = getInstance();
  player->end();  // silences the output before the state that names its voices goes
  // end() keeps the volumes, the histories and the id counter; this assignment clears them too, so
  // effect ids begin at 1 again.
  player->state_ = State{};
}

void SimpleAudioEngine::end() {
  stopBackgroundMusic(true);
  stopAllEffects();
  // Effects are stopped before their sounds are unloaded. The set holds names as given, so each is
  // resolved again to the path the output knows, and one that no longer resolves is skipped
  // without a log line.
  if (AudioOutput* output = getAudioOutput()) {
    for (const std::string& file : state_.preloaded) {
      std::string path = FileUtils::getInstance()->findFullPath(file);
      if (!path.empty()) output->unloadSound(path);
    }
  }
  state_.preloaded.clear();
}

// With no output nothing can run to its end, so the recorded flags alone decide.
bool SimpleAudioEngine::musicStillPlays() const {
  const AudioOutput* output = getAudioOutput();
  return !output || output->isMusicActive();
}

bool SimpleAudioEngine::stillPlays(const Effect& effect) const {
  const AudioOutput* output = getAudioOutput();
  return !output || output->isVoiceActive(effect.voice);
}

// Only the name is kept; nothing is loaded. The call is ignored while a track plays or is paused,
// because musicFile names that track and a rewind would otherwise start a different one.
void SimpleAudioEngine::preloadBackgroundMusic(const std::string& file) {
  if (isBackgroundMusicPlaying() || isBackgroundMusicPaused()) return;
  state_.musicFile = file;
}

void SimpleAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
  if (file.empty()) {
    log("SimpleAudioEngine: playBackgroundMusic refused: no file name");
    return;
  }
  // The request is stored before the start, since startMusic reads the file and loop flag from
  // state_. A file that then fails stays in the history and in musicFile, so a rewind tries it
  // again.
  state_.musicFile = file;
  state_.musicLoop = loop;
  state_.musicHistory.push_back(file);
  startMusic();
}

void SimpleAudioEngine::startMusic() {
  state_.musicPaused = false;
  state_.musicPlaying = true;
  AudioOutput* output = getAudioOutput();
  if (!output) return;
  std::string path = resolveForOutput(state_.musicFile, "play");
  if (path.empty()) {
    // The call to output->startMusic, which replaces the old music, is not reached on this path,
    // so the previous track has to be stopped here.
    output->stopMusic();
    state_.musicPlaying = false;
    return;
  }
  state_.musicPlaying = output->startMusic(path, state_.musicLoop, state_.musicVolume);
}

void SimpleAudioEngine::stopBackgroundMusic(bool releaseData) {
  if (AudioOutput* output = getAudioOutput()) output->stopMusic();
  state_.musicPlaying = false;
  state_.musicPaused = false;
  if (releaseData) state_.musicFile.clear();
}

// The test asks the output too, so a single play that has ended can't turn into a paused one.
// musicPlaying and musicPaused are never both true.
void SimpleAudioEngine::pauseBackgroundMusic() {
  if (!isBackgroundMusicPlaying()) return;
  if (AudioOutput* output = getAudioOutput()) output->pauseMusic();
  state_.musicPlaying = false;
  state_.musicPaused = true;
}

void SimpleAudioEngine::resumeBackgroundMusic() {
  if (!isBackgroundMusicPaused()) return;
  if (AudioOutput* output = getAudioOutput()) output->resumeMusic();
  state_.musicPaused = false;
  state_.musicPlaying = true;
}

// Also starts a stopped or paused track, from the beginning and with the last loop flag. Unlike
// playBackgroundMusic it adds nothing to the history.
void SimpleAudioEngine::rewindBackgroundMusic() {
  if (state_.musicFile.empty()) return;
  startMusic();
}

bool SimpleAudioEngine::isBackgroundMusicPlaying() const {
  return state_.musicPlaying && musicStillPlays();
}

float SimpleAudioEngine::getBackgroundMusicVolume() const {
  return state_.musicVolume;
}

void SimpleAudioEngine::setBackgroundMusicVolume(float volume) {
  state_.musicVolume = clampVolume(volume);
  if (AudioOutput* output = getAudioOutput()) output->setMusicVolume(state_.musicVolume);
}

float SimpleAudioEngine::getEffectsVolume() const {
  return state_.effectsVolume;
}

void SimpleAudioEngine::setEffectsVolume(float volume) {
  state_.effectsVolume = clampVolume(volume);
  AudioOutput* output = getAudioOutput();
  if (!output) return;
  // Gain is stored per effect so the product can be taken anew: a gain of 2 gives 1.6, clamped to
  // 1, at effects volume 0.8, and 0.6 at effects volume 0.3.
  for (const auto& entry : state_.effects) {
    output->setVoiceVolume(entry.second.voice,
                           clampVolume(state_.effectsVolume * entry.second.gain));
  }
}

void SimpleAudioEngine::forgetFinishedEffects() {
  if (!getAudioOutput()) return;
  for (auto it = state_.effects.begin(); it != state_.effects.end();) {
    it = stillPlays(it->second) ? std::next(it) : state_.effects.erase(it);
  }
}

unsigned int SimpleAudioEngine::playEffect(const std::string& file, bool loop, float pitch,
                                           float pan, float gain) {
  if (file.empty()) {
    log("SimpleAudioEngine: playEffect refused: no file name");
    return 0;
  }
  EffectPlay play{0, file, loop, pitch, pan, gain};
  Effect effect{EffectState::Playing, AudioOutput::kNoVoice, gain};
  if (AudioOutput* output = getAudioOutput()) {
    forgetFinishedEffects();
    std::string path = resolveForOutput(file, "play");
    if (!path.empty()) {
      effect.voice = output->startVoice(path, loop, clampVolume(state_.effectsVolume * gain));
    }
    // Covers both an unresolved path, where voice keeps its initial kNoVoice, and a start the
    // output refused. With no output kNoVoice is normal and the effect is accepted.
    if (effect.voice == AudioOutput::kNoVoice) {
      state_.effectHistory.push_back(play);
      return 0;
    }
  }
  play.id = state_.nextEffectId++;
  if (state_.nextEffectId == 0) state_.nextEffectId = 1;  // 0 stays the refusal
  state_.effects[play.id] = effect;
  state_.effectHistory.push_back(play);
  return play.id;
}

// False tells the caller to erase the entry, which is left to it because it holds the iterator. An
// effect in another state returns true without asking the output, so a finished one may stay until
// a later sweep.
bool SimpleAudioEngine::moveEffect(Effect& effect, EffectState from, EffectState to) {
  if (effect.state != from) return true;
  if (!stillPlays(effect)) return false;
  effect.state = to;
  if (AudioOutput* output = getAudioOutput()) {
    if (to == EffectState::Paused) {
      output->pauseVoice(effect.voice);
    } else {
      output->resumeVoice(effect.voice);
    }
  }
  return true;
}

void SimpleAudioEngine::moveEffect(unsigned int id, EffectState from, EffectState to) {
  auto it = state_.effects.find(id);
  if (it != state_.effects.end() && !moveEffect(it->second, from, to)) state_.effects.erase(it);
}

void SimpleAudioEngine::moveAllEffects(EffectState from, EffectState to) {
  for (auto it = state_.effects.begin(); it != state_.effects.end();) {
    it = moveEffect(it->second, from, to) ? std::next(it) : state_.effects.erase(it);
  }
}

void SimpleAudioEngine::pauseEffect(unsigned int id) {
  moveEffect(id, EffectState::Playing, EffectState::Paused);
}

void SimpleAudioEngine::pauseAllEffects() {
  moveAllEffects(EffectState::Playing, EffectState::Paused);
}

void SimpleAudioEngine::resumeEffect(unsigned int id) {
  moveEffect(id, EffectState::Paused, EffectState::Playing);
}

void SimpleAudioEngine::resumeAllEffects() {
  moveAllEffects(EffectState::Paused, EffectState::Playing);
}

void SimpleAudioEngine::stopEffect(unsigned int id) {
  auto it = state_.effects.find(id);
  if (it == state_.effects.end()) return;
  if (AudioOutput* output = getAudioOutput()) output->stopVoice(it->second.voice);
  state_.effects.erase(it);
}

void SimpleAudioEngine::stopAllEffects() {
  if (AudioOutput* output = getAudioOutput()) {
    for (const auto& entry : state_.effects) output->stopVoice(entry.second.voice);
  }
  state_.effects.clear();
}

void SimpleAudioEngine::preloadEffect(const std::string& file) {
  if (file.empty()) return;
  // Recorded before the path is resolved, so a missing file is still listed as preloaded.
  state_.preloaded.insert(file);
  if (AudioOutput* output = getAudioOutput()) {
    std::string path = resolveForOutput(file, "preload");
    if (!path.empty()) output->loadSound(path);
  }
}

// Acts only on files that were preloaded; a sound that was merely played is left alone. Unloading
// stops the voices of the file in the output, so effects still playing it read as Stopped from
// then on.
void SimpleAudioEngine::unloadEffect(const std::string& file) {
  if (state_.preloaded.erase(file) == 0) return;
  if (AudioOutput* output = getAudioOutput()) {
    std::string path = FileUtils::getInstance()->findFullPath(file);
    if (!path.empty()) output->unloadSound(path);
  }
}

const std::vector<std::string>& SimpleAudioEngine::getMusicHistory() const {
  return state_.musicHistory;
}

const std::string& SimpleAudioEngine::getBackgroundMusicFile() const {
  return state_.musicFile;
}

bool SimpleAudioEngine::isBackgroundMusicLooping() const {
  return state_.musicLoop;
}

bool SimpleAudioEngine::isBackgroundMusicPaused() const {
  return state_.musicPaused && musicStillPlays();
}

const std::vector<SimpleAudioEngine::EffectPlay>& SimpleAudioEngine::getEffectHistory() const {
  return state_.effectHistory;
}

// A finished effect reads as Stopped but stays in the table, as this method is const; the sweep in
// playEffect removes it later.
SimpleAudioEngine::EffectState SimpleAudioEngine::getEffectState(unsigned int id) const {
  auto it = state_.effects.find(id);
  if (it == state_.effects.end() || !stillPlays(it->second)) return EffectState::Stopped;
  return it->second.state;
}

// The names come in the set's sorted order, not the order of preloading.
std::vector<std::string> SimpleAudioEngine::getPreloadedEffects() const {
  return {state_.preloaded.begin(), state_.preloaded.end()};
}

}  // namespace engine
