// The headless id player: live tracks by id plus a history of every play2d call.
#include "engine/audio/AudioEngine.h"

#include <climits>

#include "engine/audio/Volume.h"
#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace engine {

using audio_detail::clampVolume;

AudioEngine::State& AudioEngine::state() {
  static State s;
  return s;
}

void AudioEngine::reset() { state() = State{}; }

void AudioEngine::end() { state().tracks.clear(); }

AudioEngine::Track* AudioEngine::find(int id) {
  auto it = state().tracks.find(id);
  return it == state().tracks.end() ? nullptr : &it->second;
}

int AudioEngine::play2d(const std::string& file, bool loop, float volume) {
  Play play{INVALID_AUDIO_ID, file, FileUtils::getInstance()->findFullPath(file), loop,
            clampVolume(volume)};
  if (play.fullPath.empty()) {
    log("AudioEngine: can't play '%s': no such file", file.c_str());
  } else {
    State& s = state();
    play.id = s.nextId;
    s.nextId = s.nextId == INT_MAX ? 0 : s.nextId + 1;
    s.tracks[play.id] = Track{file, loop, play.volume, AudioState::PLAYING};
  }
  state().history.push_back(play);
  return play.id;
}

void AudioEngine::setVolume(int id, float volume) {
  if (Track* track = find(id)) track->volume = clampVolume(volume);
}

float AudioEngine::getVolume(int id) {
  Track* track = find(id);
  return track ? track->volume : 0.f;
}

void AudioEngine::setLoop(int id, bool loop) {
  if (Track* track = find(id)) track->loop = loop;
}

bool AudioEngine::isLoop(int id) {
  Track* track = find(id);
  return track && track->loop;
}

void AudioEngine::pause(int id) {
  if (Track* track = find(id)) track->state = AudioState::PAUSED;
}

void AudioEngine::pauseAll() {
  for (auto& entry : state().tracks) entry.second.state = AudioState::PAUSED;
}

void AudioEngine::resume(int id) {
  if (Track* track = find(id)) track->state = AudioState::PLAYING;
}

void AudioEngine::resumeAll() {
  for (auto& entry : state().tracks) entry.second.state = AudioState::PLAYING;
}

void AudioEngine::stop(int id) { state().tracks.erase(id); }

void AudioEngine::stopAll() { state().tracks.clear(); }

AudioEngine::AudioState AudioEngine::getState(int id) {
  Track* track = find(id);
  return track ? track->state : AudioState::ERROR;
}

std::string AudioEngine::getFile(int id) {
  Track* track = find(id);
  return track ? track->file : std::string();
}

int AudioEngine::getPlayingAudioCount() {
  int count = 0;
  for (const auto& entry : state().tracks) count += entry.second.state == AudioState::PLAYING;
  return count;
}

const std::vector<AudioEngine::Play>& AudioEngine::getHistory() { return state().history; }

}  // namespace engine
