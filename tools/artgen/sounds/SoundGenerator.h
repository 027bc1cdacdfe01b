// Makes every sound row of the manifest into its file: voice lines through espeak-ng (tones stand
// in without it), effects and tunes synthesized, all encoded as Ogg Vorbis under the row's name.
#pragma once

#include <string>
#include <vector>

#include "tools/artgen/sounds/SoundManifest.h"

namespace artgen {

struct GeneratorOptions {
  std::string espeakProgram = "espeak-ng";  // a name on PATH or a path
  int workers = 4;                          // files made at once
};

struct GeneratorReport {
  /// What stood in for what and what failed, one line each, in manifest order; the lines about
  /// espeak-ng come first.
  std::vector<std::string> lines;
  int written = 0;
  int failed = 0;
};

/// Writes each row's file into `folder` (created when missing).
[[nodiscard]] GeneratorReport generateSounds(const std::vector<SoundRow>& rows,
                                             const std::string& folder,
                                             const GeneratorOptions& options);

}  // namespace artgen
