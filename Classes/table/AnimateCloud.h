// The puff of cloud that covers a figure while it is replaced: "cloud_01.png".."cloud_07.png"
// at 0.12 s a frame, played once (0.84 s), after which the sprite removes itself.
// Engine thread only.
#pragma once

#include "engine/sprites/Sprite.h"

class AnimateCloud : public engine::Sprite {
 public:
  static constexpr const char* kFirstFrame = "cloud_01.png";
  static constexpr int kFrameCount = 7;
  static constexpr float kSecondsPerFrame = 0.12f;

  /// The sprite showing "cloud_01.png"; null (a log line) when the atlases lack it.
  static AnimateCloud* create();

  /// Starts the puff (once).
  void onEnter() override;

 protected:
  AnimateCloud() = default;
  ~AnimateCloud() override = default;

 private:
  bool m_bStarted = false;
};
