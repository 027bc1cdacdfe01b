// Tones, filtered noise and the clean-up passes every generated sound goes through.
#include "tools/artgen/sounds/Synth.h"

#include <algorithm>
#include <cmath>

namespace artgen {
namespace {

// Builds sounds by layering: addTone and addNoise convert seconds to sample positions, shape each
// sample with the envelope and add it to what the buffer already holds, so overlapping calls mix.
// The passes at the end then rework a finished buffer in place. Their order matters: the trim
// threshold is an absolute level, so scaling first changes what counts as silence, and a fade
// belongs after the trim, which creates new ends. No state is kept between calls.
constexpr double kTwoPi = 6.283185307179586;

/// The envelope's gain `t` seconds into a note of `length` seconds.
double envelopeAt(const Envelope& e, double t, double length) {
  // A zero attack never reaches the division, because t starts at 0. With attack 0.005, decay 0.2
  // and sustain 0.6, the gain at t = 0.205 is 0.6 + 0.4 * exp(-1), about 0.75.
  double gain = t < e.attackSeconds
                    ? t / e.attackSeconds
                    : e.sustain + (1.0 - e.sustain) * std::exp(-(t - e.attackSeconds) /
                                                               std::max(e.decaySeconds, 1e-6));
  double untilEnd = length - t;
  // The release multiplies the current gain, so a note shorter than its attack plus release still
  // falls smoothly.
  if (untilEnd < e.releaseSeconds) gain *= std::max(untilEnd, 0.0) / e.releaseSeconds;
  return gain;
}

/// Adds `value` at sample `index`, wrapping round a loop or growing the buffer.
void mixAt(Samples& out, std::size_t index, float value, bool wrap) {
  if (index >= out.size()) {
    if (wrap && !out.empty()) {
      // Index 23050 in a 22050-sample loop lands on 1000. The modulo uses the current size, so a
      // loop buffer must have its full length beforehand.
      index %= out.size();
    } else {
      out.resize(index + 1, 0.f);
    }
  }
  out[index] += value;
}

}  // namespace

std::size_t sampleCount(double seconds) {
  return seconds <= 0 ? 0 : static_cast<std::size_t>(std::lround(seconds * kSampleRate));
}

float waveAt(Wave wave, double phase) {
  // Keeps only the fraction, so callers may let the phase grow without limit: 3.25 reads as 0.25.
  phase -= std::floor(phase);
  switch (wave) {
    case Wave::Sine:
      return static_cast<float>(std::sin(kTwoPi * phase));
    case Wave::Triangle:
      return static_cast<float>(phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase);
    case Wave::Square:
      return phase < 0.5 ? 1.f : -1.f;
    case Wave::Saw:
      return static_cast<float>(2 * phase - 1);
  }
  return 0.f;
}

void addTone(Samples& out, double startSeconds, double seconds, double fromHz, double toHz,
             double amplitude, Wave wave, const Envelope& envelope, bool wrap) {
  const std::size_t first = sampleCount(startSeconds);
  const std::size_t count = sampleCount(seconds);
  double phase = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double hz = fromHz + (toHz - fromHz) * (static_cast<double>(i) / count);
    const double value = amplitude * envelopeAt(envelope, t, seconds) * waveAt(wave, phase);
    mixAt(out, first + i, static_cast<float>(value), wrap);
    // Summing the phase step by step keeps the wave continuous while the pitch glides; computing
    // it as hz * t would bend the glide.
    phase += hz / kSampleRate;
  }
}

void addNoise(Samples& out, double startSeconds, double seconds, double fromHz, double toHz,
              double amplitude, const Envelope& envelope, std::uint32_t seed, bool wrap) {
  const std::size_t first = sampleCount(startSeconds);
  const std::size_t count = sampleCount(seconds);
  // Xorshift never leaves zero, so a zero seed becomes 1.
  std::uint32_t state = seed ? seed : 1;
  double filtered = 0;
  for (std::size_t i = 0; i < count; ++i) {
    state ^= state << 13;  // xorshift32: repeatable and plenty for noise
    state ^= state >> 17;
    state ^= state << 5;
    const double white = static_cast<double>(state) / 2147483648.0 - 1.0;
    const double hz = fromHz + (toHz - fromHz) * (static_cast<double>(i) / count);
    // Converts the cutoff to a smoothing weight: 1000 Hz gives about 0.25, so each output moves a
    // quarter of the way to the new white value.
    const double alpha = 1.0 - std::exp(-kTwoPi * hz / kSampleRate);
    filtered += alpha * (white - filtered);
    const double t = static_cast<double>(i) / kSampleRate;
    mixAt(out, first + i,
          static_cast<float>(amplitude * envelopeAt(envelope, t, seconds) * filtered), wrap);
  }
}

void normalize(Samples& samples, float peak) {
  float loudest = 0.f;
  for (float s : samples) loudest = std::max(loudest, std::fabs(s));
  if (loudest <= 0.f) return;
  const float scale = peak / loudest;
  for (float& s : samples) s *= scale;
}

void trimSilence(Samples& samples, float threshold, double marginSeconds) {
  auto loud = [threshold](float s) { return std::fabs(s) >= threshold; };
  auto begin = std::find_if(samples.begin(), samples.end(), loud);
  if (begin == samples.end()) return;  // nothing above the threshold: leave it as it is
  // base() points one past the last loud sample, which makes it a proper end iterator.
  auto end = std::find_if(samples.rbegin(), samples.rend(), loud).base();
  const auto margin = static_cast<std::ptrdiff_t>(sampleCount(marginSeconds));
  begin = samples.begin() + std::max<std::ptrdiff_t>(0, (begin - samples.begin()) - margin);
  end = samples.begin() + std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(samples.size()),
                                                   (end - samples.begin()) + margin);
  samples = Samples(begin, end);
}

void fadeEnds(Samples& samples, double seconds) {
  // Capping at half the length keeps the two ramps from overlapping, and makes n zero for an empty
  // buffer.
  const std::size_t n = std::min(sampleCount(seconds), samples.size() / 2);
  for (std::size_t i = 0; i < n; ++i) {
    const float gain = static_cast<float>(i) / static_cast<float>(n);
    samples[i] *= gain;
    samples[samples.size() - 1 - i] *= gain;
  }
}

}  // namespace artgen
