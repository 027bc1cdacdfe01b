// The rocket of the two jokers: frames "super06.png".."super19.png" at 0.12 s each, played once; then the sprite removes itself.
// Engine thread only.
#pragma once

#include "engine/sprites/Sprite.h"

class SuperBombAnimate : public engine::Sprite {
 public:
  static constexpr const char* kFirstFrame = "super06.png";

  /// The sprite showing "super06.png"; autoreleased. Null (a log line) when the atlases lack it.
  static SuperBombAnimate* create();

  /// Starts the frames.
  void onEnter() override;

 protected:
  SuperBombAnimate() = default;
  ~SuperBombAnimate() override = default;
};
