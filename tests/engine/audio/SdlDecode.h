// Decodes a sound file the way the SDL2_mixer output will (as a chunk and as music, the decoder
// chosen by content), for the checks on generated sounds.
#pragma once

#include <cstddef>
#include <string>

namespace audio_test {

struct Decoded {
  bool asChunk = false;     // Mix_LoadWAV took it
  bool asOggMusic = false;  // Mix_LoadMUS_RW took it as Ogg Vorbis
  double seconds = 0;       // the chunk's length
  double peak = 0;          // the chunk's loudest sample, 0..1
  std::size_t digest = 0;   // of the decoded samples, to tell two sounds apart
  std::string error;        // SDL_mixer's message when either failed
};

/// Opens SDL's dummy audio device on first use (kept open for the test run).
[[nodiscard]] Decoded decode(const std::string& path);

}  // namespace audio_test
