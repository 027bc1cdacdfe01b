// The tune renderer: lead, bass and drums mixed into one buffer of exactly the tune's length.
#include "tools/artgen/sounds/Music.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace artgen {
namespace {

// Turns note text into samples in two stages: names and lengths are parsed into frequencies and
// beats, then lead, bass and drums are placed by time in seconds and summed into one buffer.
// Parsing finishes before any mixing starts, so a bad token gives an empty result and not half a
// tune. The tempo converts beats to seconds, and loudness is levelled once, after all layers are
// in.
struct Note {
  double hz;  // 0 for a rest
  double beats;
};

/// Splits on spaces and bar lines.
std::vector<std::string_view> tokens(std::string_view text) {
  // The pieces are views into `text`, not copies, so they are valid only as long as the caller's
  // characters are.
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '|')) ++i;
    std::size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '|') ++i;
    if (i > start) out.push_back(text.substr(start, i - start));
  }
  return out;
}

// Stops at the first bad token and copies it to `error`, which may be null. A token without a
// slash leaves `hz` unset and is refused by the same check as a bad name or length.
std::optional<std::vector<Note>> parseMelody(std::string_view melody, std::string* error) {
  std::vector<Note> notes;
  for (std::string_view token : tokens(melody)) {
    const std::size_t slash = token.find('/');
    std::optional<double> hz;
    double beats = 0;
    if (slash != std::string_view::npos) {
      std::string_view name = token.substr(0, slash);
      // A rest is a set value of 0 Hz, which keeps it apart from the unset value of a malformed
      // name.
      hz = name == "r" ? std::optional<double>(0.0) : noteFrequency(name);
      std::string length(token.substr(slash + 1));
      char* end = nullptr;
      beats = std::strtod(length.c_str(), &end);
      // The whole length must be a number, so "1x" is refused; writing the test as !(beats > 0)
      // also refuses NaN along with zero and negatives.
      if (length.empty() || *end != '\0' || !(beats > 0)) hz.reset();
    }
    if (!hz) {
      if (error) *error = std::string(token);
      return std::nullopt;
    }
    notes.push_back({*hz, beats});
  }
  return notes;
}

}  // namespace

std::optional<double> noteFrequency(std::string_view name) {
  static constexpr int kSemitoneOfLetter[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return std::nullopt;
  int semitone = kSemitoneOfLetter[name[0] - 'A'];
  std::size_t at = 1;
  if (name[at] == '#') {
    ++semitone;
    ++at;
  } else if (name[at] == 'b') {
    --semitone;
    ++at;
  }
  // The length is compared first because after an accidental `at` may already be past the end:
  // "C#" leaves `at` at 2 with a size of 2, and must be refused before name[2] is read.
  if (at + 1 != name.size() || name[at] < '0' || name[at] > '8') return std::nullopt;
  const int octave = name[at] - '0';
  // For "Bb4" the letter gives 11, the flat makes it 10, and 12 * 5 + 10 is 70, one semitone above
  // A4, or about 466.2 Hz.
  const int midi = 12 * (octave + 1) + semitone;  // C4 is 60, A4 is 69
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

std::optional<double> melodyBeats(std::string_view melody, std::string* error) {
  auto notes = parseMelody(melody, error);
  if (!notes) return std::nullopt;
  double beats = 0;
  for (const Note& note : *notes) beats += note.beats;
  return beats;
}

Samples renderTune(const Tune& tune) {
  auto melody = parseMelody(tune.melody, nullptr);
  std::vector<double> roots;
  for (std::string_view name : tokens(tune.bass)) {
    auto hz = noteFrequency(name);
    if (!hz) return {};
    roots.push_back(*hz);
  }
  // An empty result is the only sign of failure. A bass without notes is refused too, since the
  // bar loop takes a remainder by the number of roots.
  if (!melody || roots.empty()) return {};

  const double beat = 60.0 / tune.beatsPerMinute;
  const double barSeconds = 4 * beat;
  // At 96 beats per minute a beat is 0.625 s and a bar 2.5 s, so 8 bars played once last 20 s.
  const double length = barSeconds * tune.bars * tune.repeats;
  // A loop's last notes ring on into its start; a single play keeps a tail to fade out in.
  Samples out(sampleCount(tune.loop ? length : length + 0.3), 0.f);
  const bool wrap = tune.loop;
  const Envelope leadEnvelope{0.01, 0.25, 0.55, 0.06};
  const Envelope bassEnvelope{0.005, 0.15, 0.5, 0.04};

  for (int pass = 0; pass < tune.repeats; ++pass) {
    // Computed from the bar count and not carried over from the melody, so lead and bass start
    // each pass together even if the melody's beats do not fill the bars.
    const double passStart = pass * barSeconds * tune.bars;
    double at = passStart;
    for (const Note& note : *melody) {
      const double seconds = note.beats * beat;
      if (note.hz > 0) {
        addTone(out, at, seconds * 0.95, note.hz, note.hz, 0.30, tune.lead, leadEnvelope, wrap);
        addTone(out, at, seconds * 0.95, note.hz * 2, note.hz * 2, 0.06, Wave::Sine, leadEnvelope,
                wrap);  // an octave above gives the lead some body
      }
      at += seconds;
    }
    for (int bar = 0; bar < tune.bars; ++bar) {
      // A bass line shorter than the tune starts over: with 2 roots, bar 2 uses the first root
      // again.
      const double root = roots[static_cast<std::size_t>(bar) % roots.size()];
      const double barStart = passStart + bar * barSeconds;
      if (tune.eighthBass) {
        for (int eighth = 0; eighth < 8; ++eighth) {
          addTone(out, barStart + eighth * beat / 2, beat / 2 * 0.9, root, root, 0.22,
                  Wave::Triangle, bassEnvelope, wrap);
        }
      } else {
        for (int quarter = 0; quarter < 4; ++quarter) {
          const double hz = quarter % 2 ? root * 1.5 : root;  // root and fifth
          addTone(out, barStart + quarter * beat, beat * 0.9, hz, hz, 0.25, Wave::Triangle,
                  bassEnvelope, wrap);
        }
      }
      if (tune.drums) {
        for (int quarter = 0; quarter < 4; ++quarter) {
          const double hit = barStart + quarter * beat;
          // Quarters 0 and 2 get the kick, while the hat below falls half a beat after every
          // quarter.
          if (quarter % 2 == 0) {
            addTone(out, hit, 0.15, 120, 45, 0.5, Wave::Sine, {0.001, 0.05, 0.0, 0.02}, wrap);
          }
          addNoise(out, hit + beat / 2, 0.04, 9000, 9000, 0.12, {0.001, 0.01, 0.0, 0.01},
                   static_cast<std::uint32_t>(1 + bar * 4 + quarter), wrap);
        }
      }
    }
  }
  normalize(out, 0.8f);
  // Only a single play is faded; fading a loop would put a dip at the seam where its end meets its
  // start.
  if (!tune.loop) fadeEnds(out, 0.01);
  return out;
}

}  // namespace artgen
