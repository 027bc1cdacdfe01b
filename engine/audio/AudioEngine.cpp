// The id player: live tracks by id plus a history of every play2d call, forwarded to the
// installed output when there is one.
#include "engine/audio/AudioEngine.h"

#include <climits>

#include "engine/audio/Volume.h"
#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace engine {

using audio_detail::clampVolume;

namespace {

/// Pauses or resumes a track's voice in the output, when there is one.
void moveTrack(int voice, AudioEngine::AudioState to) {
  // Callers record the new state first, so with no output installed that record is the whole
  // effect.
  AudioOutput* output = getAudioOutput();
  if (!output) return;
  if (to == AudioEngine::AudioState::PAUSED) {
    output->pauseVoice(voice);
  } else {
    output->resumeVoice(voice);
  }
}

}  // namespace

AudioEngine::State& AudioEngine::state() {
  static State s;
  return s;
}

void AudioEngine::reset() {
  stopAll();  // silences the output before the state that names its voices goes
  // Ids start over at 0 here, so an id kept from before the reset can name a new track.
  state() = State{};
}

void AudioEngine::end() {
  stopAll();
}

// A lookup may erase: a track whose voice has ended is dropped, so even the getters can shrink the
// table. With no output nothing ends by itself, and a track lives until it is stopped.
AudioEngine::Track* AudioEngine::find(int id) {
  auto& tracks = state().tracks;
  auto it = tracks.find(id);
  if (it == tracks.end()) return nullptr;
  const AudioOutput* output = getAudioOutput();
  if (output && !output->isVoiceActive(it->second.voice)) {
    tracks.erase(it);
    return nullptr;
  }
  return &it->second;
}

void AudioEngine::forgetFinishedTracks() {
  const AudioOutput* output = getAudioOutput();
  if (!output) return;
  auto& tracks = state().tracks;
  for (auto it = tracks.begin(); it != tracks.end();) {
    it = output->isVoiceActive(it->second.voice) ? std::next(it) : tracks.erase(it);
  }
}

int AudioEngine::play2d(const std::string& file, bool loop, float volume) {
  State& s = state();
  Play play{INVALID_AUDIO_ID, file, FileUtils::getInstance()->findFullPath(file), loop,
            clampVolume(volume)};
  if (play.fullPath.empty()) {
    log("AudioEngine: can't play '%s': no such file", file.c_str());
    s.history.push_back(play);
    return INVALID_AUDIO_ID;
  }
  Track track{file, loop, play.volume, AudioState::PLAYING, AudioOutput::kNoVoice};
  if (AudioOutput* output = getAudioOutput()) {
    // Each start sweeps out ended tracks, or sounds that nobody asks about again would pile up in
    // the table.
    forgetFinishedTracks();
    track.voice = output->startVoice(play.fullPath, loop, play.volume);
    if (track.voice == AudioOutput::kNoVoice) {  // the output has logged why
      s.history.push_back(play);
      return INVALID_AUDIO_ID;
    }
  }
  // An id is spent only on a track that started: a success, a refusal and a success return 0, -1
  // and 1. After INT_MAX the count returns to 0, which avoids signed overflow and keeps ids clear
  // of INVALID_AUDIO_ID.
  play.id = s.nextId;
  s.nextId = s.nextId == INT_MAX ? 0 : s.nextId + 1;
  s.tracks[play.id] = track;
  s.history.push_back(play);
  return play.id;
}

void AudioEngine::setVolume(int id, float volume) {
  Track* track = find(id);
  if (!track) return;
  track->volume = clampVolume(volume);
  if (AudioOutput* output = getAudioOutput()) output->setVoiceVolume(track->voice, track->volume);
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
  if (Track* track = find(id)) {
    track->state = AudioState::PAUSED;
    moveTrack(track->voice, track->state);
  }
}

void AudioEngine::pauseAll() {
  forgetFinishedTracks();
  for (auto& entry : state().tracks) {
    entry.second.state = AudioState::PAUSED;
    moveTrack(entry.second.voice, entry.second.state);
  }
}

void AudioEngine::resume(int id) {
  if (Track* track = find(id)) {
    track->state = AudioState::PLAYING;
    moveTrack(track->voice, track->state);
  }
}

void AudioEngine::resumeAll() {
  forgetFinishedTracks();
  for (auto& entry : state().tracks) {
    entry.second.state = AudioState::PLAYING;
    moveTrack(entry.second.voice, entry.second.state);
  }
}

// Searches the table directly instead of through find(), since the entry goes whether or not its
// voice has already ended.
void AudioEngine::stop(int id) {
  auto& tracks = state().tracks;
  auto it = tracks.find(id);
  if (it == tracks.end()) return;
  if (AudioOutput* output = getAudioOutput()) output->stopVoice(it->second.voice);
  tracks.erase(it);
}

// setAudioOutput calls this while the old output is still installed, so the voice ids go to the
// output that issued them. The history and nextId stay, so numbering carries on from where it was.
void AudioEngine::stopAll() {
  if (AudioOutput* output = getAudioOutput()) {
    for (const auto& entry : state().tracks) output->stopVoice(entry.second.voice);
  }
  state().tracks.clear();
}

AudioEngine::AudioState AudioEngine::getState(int id) {
  Track* track = find(id);
  return track ? track->state : AudioState::ERROR;
}

std::string AudioEngine::getFile(int id) {
  Track* track = find(id);
  return track ? track->file : std::string();
}

int AudioEngine::getPlayingAudioCount() {
  forgetFinishedTracks();
  int count = 0;
  // The comparison adds 0 or 1, so two playing tracks and a paused one give 2.
  for (const auto& entry : state().tracks) count += entry.second.state == AudioState::PLAYING;
  return count;
}

// The reference is to the live vector: later play2d calls show up in it, and their push_back can
// invalidate references to its elements.
const std::vector<AudioEngine::Play>& AudioEngine::getHistory() {
  return state().history;
}

}  // namespace engine
