// The alarm clock beside the seat whose turn it is: it counts the turn's seconds down once a
// second and removes itself when they have run out; with shaking on, a turn of more than ten
// seconds shakes the clock (and vibrates the device when the player allows it) after ten
// seconds. It sends nothing: the table server decides what a timed-out turn does.
// Engine thread only.
#pragma once

#include "engine/sprites/Sprite.h"

class ClockSprite : public engine::Sprite {
 public:
  static constexpr const char* kFrame = "clock.png";
  /// Tag of the seconds label under the clock.
  static constexpr int kTagLabel = 5;
  static constexpr float kTickSeconds = 1.f;
  /// Seconds after which a long enough turn shakes the clock.
  static constexpr int kShakeAfterSeconds = 10;
  static constexpr float kShakeSeconds = 1.f;
  static constexpr float kShakeStrength = 10.f;

  /// A clock of `seconds` showing "clock.png", shaking after ten seconds when `shake`;
  /// autoreleased. Null (a log line) when the atlases lack the frame. The caller adds it with
  /// tag 433 and removes it when the turn ends.
  static ClockSprite* create(int seconds, bool shake);

  /// Shows the remaining seconds (a red label, tag 5) and starts the one-second tick.
  void onEnter() override;
  /// Every scheduled callback stops.
  void onExit() override;

  [[nodiscard]] int getRemainingSeconds() const { return m_iRemaining; }
  [[nodiscard]] int getStartSeconds() const { return m_iStart; }

 protected:
  ClockSprite() = default;
  ~ClockSprite() override = default;

 private:
  void tick(float);

  int m_iRemaining = 0;
  int m_iStart = 0;
  bool m_bShake = false;
};
