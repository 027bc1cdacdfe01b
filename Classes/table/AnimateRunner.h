// The running figure shown while the table server looks for partners, with a thirty-second
// countdown under it. In mode 1 the end of the countdown closes the table connection; the
// figure itself stays until the table removes it. Engine thread only.
#pragma once

#include "engine/sprites/Sprite.h"

class AnimateRunner : public engine::Sprite {
 public:
  static constexpr const char* kFrame = "run1.png";
  /// The mode that leaves the table when the countdown ends.
  static constexpr int kModeQuitAtEnd = 1;
  static constexpr int kCountdownSeconds = 30;
  static constexpr int kFrameCount = 5;
  static constexpr float kSecondsPerFrame = 0.2f;
  /// Tag of the countdown label under the figure.
  static constexpr int kTagLabel = 5;

  /// The figure showing "run1.png" in `mode`; autoreleased. Null (a log line) when the atlases
  /// lack the frame. The table adds it at the visible centre, z 5, tag 412.
  static AnimateRunner* create(int mode);

  /// Starts the run (frames "run1.png".."run5.png", endlessly), the countdown label
  /// "正在速配玩伴... 30秒" and its one-second tick.
  void onEnter() override;

  [[nodiscard]] int getRemainingSeconds() const { return m_iRemaining; }
  [[nodiscard]] int getMode() const { return m_iMode; }

 protected:
  AnimateRunner() = default;
  ~AnimateRunner() override = default;

 private:
  void tick(float);

  int m_iRemaining = kCountdownSeconds;
  int m_iMode = 0;
};
