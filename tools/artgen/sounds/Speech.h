// Mandarin voice lines through the espeak-ng program, run without a shell; its WAV output read
// back as samples at the generator's rate.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/artgen/sounds/Synth.h"

namespace artgen {

class Speaker {
 public:
  /// Mandarin voices in the order they are tried: the pinyin-reading voice speaks Chinese text
  /// correctly; the others are older names of the same language.
  static const std::vector<std::string>& candidateVoices();

  /// Looks for `program` (a name on PATH or a path) and the first candidate voice it speaks,
  /// trying each with a short line written to `scratchFile`. Unavailable when neither works.
  static Speaker find(const std::string& program, const std::string& scratchFile);

  [[nodiscard]] bool available() const { return !voice_.empty(); }
  /// The voice found ("" when unavailable).
  [[nodiscard]] const std::string& voice() const { return voice_; }

  /// `text` spoken in the male or the female variant of the voice, trimmed of silence and
  /// normalized; empty when espeak-ng fails. `scratchFile` receives its WAV output.
  [[nodiscard]] Samples speak(std::string_view text, bool female,
                              const std::string& scratchFile) const;

 private:
  std::string program_;
  std::string voice_;
};

/// The samples of a RIFF WAV file of 8- or 16-bit PCM (first channel, resampled to kSampleRate),
/// or empty when the file is missing or not such a file.
[[nodiscard]] Samples readWav(const std::string& path);

}  // namespace artgen
