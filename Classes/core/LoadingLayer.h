// The loading screen (screen 101): a progress bar, a random tip and the spinner, shown while a
// login runs and while the table connects. Engine thread only.
#pragma once

#include "engine/scene/Layer.h"

class LoadingLayer : public engine::Layer {
 public:
  static constexpr int kZOrder = 2;
  static constexpr int kTag = 101;
  /// Tag of the progress bar child.
  static constexpr int kProgressTag = 211;
  /// Percent the bar shows when the screen appears.
  static constexpr float kStartPercent = 10.f;
  static constexpr int kTipCount = 18;

  /// The screen with z order 2 and tag 101 (never null), for the lobby or table scene to add.
  static LoadingLayer* create();
  bool init() override;
  /// Builds the frame, the bar, a tip and the spinner. Reseeds the process generator (srand48)
  /// from the clock in seconds, so two showings within one second show the same tip.
  void onEnter() override;

  /// Sets the progress bar to `percent`; does nothing when the bar is missing.
  void switchProgress(int percent);

 protected:
  LoadingLayer() = default;
};
