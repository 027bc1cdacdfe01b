// The bomb: frames "bomb01.png".."bomb14.png" at 0.12 s each, played once; then the sprite removes itself.
// Engine thread only.
#pragma once

#include "engine/sprites/Sprite.h"

class BombAnimate : public engine::Sprite {
 public:
  static constexpr const char* kFirstFrame = "bomb01.png";

  /// The sprite showing "bomb01.png"; autoreleased. Null (a log line) when the atlases lack it.
  static BombAnimate* create();

  /// Starts the frames.
  void onEnter() override;

 protected:
  BombAnimate() = default;
  ~BombAnimate() override = default;
};
