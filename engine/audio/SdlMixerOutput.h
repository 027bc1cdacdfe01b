// The audio output that plays through SDL2_mixer: effects and tracks mixed on channels, one music
// stream. The only files that include SDL headers are this output's.
#pragma once

#include <memory>

#include "engine/audio/AudioOutput.h"

namespace engine {

/// Opens the default audio device (SDL_AUDIODRIVER picks the driver, "dummy" for tests). With no
/// device (CI, headless) it opens nothing, logs one line and returns null; a host then installs
/// nothing and the players only record.
[[nodiscard]] std::unique_ptr<AudioOutput> openSdlMixerOutput();

}  // namespace engine
