// Ogg Vorbis encoding of generated samples, written atomically (a temporary name, then a rename)
// so that a stopped build never leaves half a file under a sound's name.
#pragma once

#include <cstdint>
#include <string>

#include "tools/artgen/sounds/Synth.h"

namespace artgen {

/// Encodes mono samples at kSampleRate to `path`. `serial` numbers the Ogg stream (the same for
/// the same file keeps builds repeatable). False when encoding or writing fails.
bool writeOggVorbis(const std::string& path, const Samples& samples, std::uint32_t serial);

}  // namespace artgen
