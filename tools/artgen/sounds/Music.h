// Tunes as a few bars of melody over a bass line, written in note names, rendered to samples. A
// loop is rendered so that its end runs seamlessly into its start.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tools/artgen/sounds/Synth.h"

namespace artgen {

struct Tune {
  std::string_view file;
  int beatsPerMinute;
  int bars;  // of four beats
  /// Notes as "name/beats" separated by spaces, '|' between bars for the reader: "E5/1 G#4/0.5
  /// r/2" (r is a rest). The melody's beats add up to bars x 4.
  std::string_view melody;
  /// One root note per bar ("C3 A2 ..."), played in the tune's bass pattern.
  std::string_view bass;
  Wave lead;
  bool drums;       // a kick on beats 1 and 3, a hat on the off-beats
  bool eighthBass;  // bass in driving eighths, otherwise root and fifth in quarters
  int repeats;      // how many times the bars are played in the file
  bool loop;        // played looping: rendered seamless end to start
};

/// A note name ("C4", "F#5", "Bb2"; A4 is 440 Hz) as a frequency, or nothing when malformed.
[[nodiscard]] std::optional<double> noteFrequency(std::string_view name);

/// The tune's beats as written (for checking a melody against its bars), or nothing with the
/// offending token in `error` when the melody does not parse.
[[nodiscard]] std::optional<double> melodyBeats(std::string_view melody, std::string* error);

/// The tune rendered; empty when its melody or bass does not parse.
[[nodiscard]] Samples renderTune(const Tune& tune);

}  // namespace artgen
