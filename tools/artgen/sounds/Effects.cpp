// Effects as a few tones and noise bursts each, each about as long as what it accompanies (a
// click under a tap, the bomb and the plane under their animations).
#include "tools/artgen/sounds/Effects.h"

namespace artgen {
namespace {

constexpr float kPeak = 0.8f;

/// A struck sound: fast attack, falling to nothing.
constexpr Envelope kStruck{0.002, 0.05, 0.0, 0.01};
/// A held tone with a short release.
constexpr Envelope kHeld{0.005, 0.3, 0.7, 0.02};

Samples finish(Samples samples) {
  normalize(samples, kPeak);
  fadeEnds(samples, 0.003);
  return samples;
}

}  // namespace

Samples renderClick() {
  Samples s;
  addTone(s, 0.0, 0.07, 880, 880, 1.0, Wave::Sine, kStruck);
  addTone(s, 0.06, 0.09, 1320, 1320, 1.0, Wave::Sine, kStruck);
  return finish(s);
}

Samples renderBack() {
  Samples s;
  addTone(s, 0.0, 0.08, 660, 660, 1.0, Wave::Sine, kStruck);
  addTone(s, 0.07, 0.11, 440, 440, 1.0, Wave::Sine, kStruck);
  return finish(s);
}

Samples renderCardTick() {
  Samples s;
  addNoise(s, 0.0, 0.03, 6000, 2000, 1.0, {0.001, 0.008, 0.0, 0.005}, 7);
  addTone(s, 0.0, 0.03, 1800, 1500, 0.3, Wave::Sine, {0.001, 0.01, 0.0, 0.005});
  return finish(s);
}

Samples renderDeal() {
  // One flick per card of a hand, riffled faster than the cards are laid out, so the deal sounds
  // at its start and is quiet again before the first call is spoken.
  Samples s;
  for (int card = 0; card < 17; ++card) {
    addNoise(s, card * 0.07, 0.04, 5000, 1500, card % 2 ? 0.8 : 1.0, {0.001, 0.012, 0.0, 0.01},
             101 + card);
  }
  return finish(s);
}

Samples renderAlert() {
  Samples s;
  for (int beep = 0; beep < 4; ++beep) {
    const double hz = beep % 2 ? 784 : 988;
    addTone(s, beep * 0.14, 0.12, hz, hz, 1.0, Wave::Square, kHeld);
  }
  return finish(s);
}

Samples renderBomb() {
  Samples s;
  addNoise(s, 0.0, 1.6, 4000, 150, 1.0, {0.002, 0.35, 0.0, 0.3}, 4242);
  addTone(s, 0.0, 0.6, 90, 35, 0.9, Wave::Sine, {0.002, 0.2, 0.0, 0.1});
  return finish(s);
}

Samples renderPlane() {
  Samples s;
  const Envelope pass{0.6, 10.0, 1.0, 0.8};  // swells in and away
  addNoise(s, 0.0, 1.8, 400, 2500, 1.0, pass, 99);
  addTone(s, 0.0, 1.8, 140, 95, 0.35, Wave::Saw, pass);  // the engine, falling as it passes
  return finish(s);
}

Samples renderPop() {
  Samples s;
  addTone(s, 0.0, 0.12, 300, 900, 1.0, Wave::Sine, {0.002, 0.06, 0.0, 0.02});
  return finish(s);
}

Samples renderSpeechTones(std::u32string_view text, bool female) {
  Samples s;
  const double base = female ? 320 : 170;
  double at = 0;
  for (char32_t c : text) {
    if (c == U'，' || c == U',' || c == U' ') {  // a pause where the line would breathe
      at += 0.12;
      continue;
    }
    const double hz = base * (1.0 + static_cast<double>(c % 7) / 12.0);
    addTone(s, at, 0.14, hz, hz * 0.95, 1.0, Wave::Triangle, kHeld);
    at += 0.17;
  }
  if (s.empty()) addTone(s, 0.0, 0.14, base, base, 1.0, Wave::Triangle, kHeld);
  return finish(s);
}

Samples renderPlaceholder() {
  Samples s;
  addTone(s, 0.0, 0.2, 600, 600, 1.0, Wave::Sine, kHeld);
  return finish(s);
}

}  // namespace artgen
