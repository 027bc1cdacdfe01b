// The waiting indicators: the spinner (six frames played for as long as it is on the stage) and
// the small "processing" text carried by an invisible sprite. The owner removes either when the
// wait ends. Engine thread only.
#pragma once

#include "engine/sprites/Sprite.h"

class AnimateLoading : public engine::Sprite {
 public:
  static constexpr int kKindSpinner = 0;
  static constexpr int kKindSmall = 1;
  static constexpr int kSpinnerFrameCount = 6;
  static constexpr float kSpinnerSecondsPerFrame = 0.2f;

  /// The spinner, showing the frame "loading1.png" (never null; a missing frame gives an empty
  /// sprite and a log line).
  static AnimateLoading* create();
  /// The small indicator: the frame "loading_point.png" at opacity 0, carrying the text it adds
  /// when it enters the stage.
  static AnimateLoading* createSmall();

  /// Starts the spinner's endless animation, or adds the small indicator's text.
  void onEnter() override;

  [[nodiscard]] int getKind() const { return m_iKind; }

 protected:
  AnimateLoading() = default;

 private:
  static AnimateLoading* createOfKind(int kind, const char* frameName);

  int m_iKind = kKindSpinner;
};
