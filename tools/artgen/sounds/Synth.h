// Sample buffers and the few synthesis primitives the effects, the music and the stand-in tones
// are made of: mono floats in -1..1 at one sample rate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace artgen {

/// Samples per second of every generated sound (espeak-ng speaks at this rate too).
inline constexpr int kSampleRate = 22050;

using Samples = std::vector<float>;

enum class Wave { Sine, Triangle, Square, Saw };

/// A linear attack, an exponential decay towards `sustain` (time constant `decaySeconds`) and a
/// linear release over the last `releaseSeconds` of the note.
struct Envelope {
  double attackSeconds = 0.005;
  double decaySeconds = 0.2;
  double sustain = 0.6;  // 0..1 of the peak
  double releaseSeconds = 0.05;
};

/// Samples in `seconds` (rounded to the nearest sample).
[[nodiscard]] std::size_t sampleCount(double seconds);

/// One sample of a waveform at phase 0..1.
[[nodiscard]] float waveAt(Wave wave, double phase);

/// Adds a tone gliding from `fromHz` to `toHz` over its length, at peak `amplitude`, under the
/// envelope. With `wrap` the part beyond the buffer's end continues at its start (seamless loops);
/// otherwise the buffer grows to hold it.
void addTone(Samples& out, double startSeconds, double seconds, double fromHz, double toHz,
             double amplitude, Wave wave, const Envelope& envelope, bool wrap = false);

/// Adds noise through a one-pole low-pass whose cutoff glides from `fromHz` to `toHz`, at peak
/// `amplitude` under the envelope. `seed` makes it repeatable.
void addNoise(Samples& out, double startSeconds, double seconds, double fromHz, double toHz,
              double amplitude, const Envelope& envelope, std::uint32_t seed, bool wrap = false);

/// Scales so the loudest sample is `peak` (a silent buffer stays silent).
void normalize(Samples& samples, float peak);
/// Cuts leading and trailing samples quieter than `threshold`, keeping `marginSeconds` of each.
void trimSilence(Samples& samples, float threshold, double marginSeconds);
/// Ramps the first and the last `seconds` in and out, so the sound starts and stops without a click.
void fadeEnds(Samples& samples, double seconds);

}  // namespace artgen
