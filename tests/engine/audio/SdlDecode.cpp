// SDL2_mixer on the dummy driver, opened once; the chunk is measured in the device's format.
#include "SdlDecode.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string_view>

namespace audio_test {
namespace {

// Tries one path twice, as a fully decoded chunk that is measured and as music that is only asked
// for its type, and fills one Decoded from both. The attempts are independent, so a file can pass
// one and fail the other; if both fail, the music message replaces the chunk's. Both wait for the
// device.
constexpr int kRate = 44100;
constexpr int kChannels = 2;

bool openDevice() {
  // The static runs the lambda once, so a failed opening is remembered too and not retried.
  static const bool opened = [] {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
           Mix_OpenAudio(kRate, AUDIO_S16SYS, kChannels, 1024) == 0;
  }();
  return opened;
}

}  // namespace

Decoded decode(const std::string& path) {
  Decoded decoded;
  if (!openDevice()) {
    decoded.error = SDL_GetError();
    return decoded;
  }
  if (Mix_Chunk* chunk = Mix_LoadWAV(path.c_str())) {
    decoded.asChunk = true;
    const std::size_t samples = chunk->alen / sizeof(std::int16_t);
    // Samples of both channels are counted, so 88200 of them make one second.
    decoded.seconds = static_cast<double>(samples) / (kRate * kChannels);
    int peak = 0;
    for (std::size_t i = 0; i < samples; ++i) {
      std::int16_t sample;
      std::memcpy(&sample, chunk->abuf + i * sizeof sample, sizeof sample);
      // Widened to int first, so -32768 gives 32768 and a peak of exactly 1.
      peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    decoded.peak = peak / 32768.0;
    decoded.digest = std::hash<std::string_view>{}(
        std::string_view(reinterpret_cast<const char*>(chunk->abuf), chunk->alen));
    Mix_FreeChunk(chunk);
  } else {
    decoded.error = Mix_GetError();
  }
  if (Mix_Music* music = Mix_LoadMUS_RW(SDL_RWFromFile(path.c_str(), "rb"), 1)) {
    decoded.asOggMusic = Mix_GetMusicType(music) == MUS_OGG;
    Mix_FreeMusic(music);
  } else {
    decoded.error = Mix_GetError();
  }
  return decoded;
}

}  // namespace audio_test
