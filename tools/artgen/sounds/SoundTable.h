// The one table of every sound the generator knows: what each voice line says, which effect and
// which tune each file is. A manifest sound name is looked up here to know how to make it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/artgen/sounds/Music.h"
#include "tools/artgen/sounds/Synth.h"

namespace artgen {

/// A line spoken by a seat: the file name after the "Man_" or "Woman_" prefix, or a chat phrase
/// file that names its speaker by its number.
struct VoiceLine {
  std::string_view file;
  std::string_view text;    // what it says, in Chinese (the manifest's text column)
  std::string_view spoken;  // what espeak-ng is given when its reading of `text` is wrong, or ""
};

struct Effect {
  std::string_view file;
  Samples (*render)();
};

/// The seat voices, played as "Man_" or "Woman_" followed by the file name.
[[nodiscard]] const std::vector<VoiceLine>& seatVoiceLines();
/// The twelve quick-chat phrases; phrase k (1..12) is "<k + 999>.mp3" in the male voice and
/// "<k + 1999>.mp3" in the female one.
[[nodiscard]] const std::vector<VoiceLine>& chatPhrases();
[[nodiscard]] const std::vector<Effect>& effects();
[[nodiscard]] const std::vector<Tune>& tunes();

/// How one sound file is made.
struct Recipe {
  enum class Kind { Voice, Effect, Music };
  Kind kind = Kind::Effect;
  const VoiceLine* voice = nullptr;  // Voice
  bool female = false;               // Voice
  const Effect* effect = nullptr;    // Effect
  const Tune* tune = nullptr;        // Music
};

/// The recipe of a file name, or nothing when the table does not know it.
[[nodiscard]] std::optional<Recipe> findRecipe(std::string_view file);

/// Every file name the table can make, in table order (each seat line under both prefixes).
[[nodiscard]] std::vector<std::string> allSoundFiles();

}  // namespace artgen
