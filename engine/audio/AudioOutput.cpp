// The installed audio output. Swapping it first stops what the players hold, so no player keeps a
// voice id of an output that is gone (ids of two outputs may coincide).
#include "engine/audio/AudioOutput.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SimpleAudioEngine.h"

namespace engine {
namespace {

std::unique_ptr<AudioOutput>& installed() {
  static std::unique_ptr<AudioOutput> output;
  return output;
}

}  // namespace

void setAudioOutput(std::unique_ptr<AudioOutput> output) {
  if (installed() == output) return;
  SimpleAudioEngine* player = SimpleAudioEngine::getInstance();
  player->stopBackgroundMusic();
  player->stopAllEffects();
  AudioEngine::stopAll();
  installed() = std::move(output);
}

AudioOutput* getAudioOutput() {
  return installed().get();
}

}  // namespace engine
