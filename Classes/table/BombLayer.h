// The bomb effect: "Special_Bomb.mp3" and the bomb falling from beyond the right edge, 400 points above its middle, to the centre in 0.5 s; the layer goes 1.5 s after it arrived.
// Engine thread only.
#pragma once

#include "table/PlayEffectLayer.h"

class BombLayer : public PlayEffectLayer {
 public:
  /// The effect with z order 870, to be added to the table layer; autoreleased. Null (a log line) when
  /// the atlases lack the first picture of its sprite.
  static BombLayer* create();

  /// Plays the sound and starts the sprite on its path.
  void onEnter() override;

 protected:
  BombLayer() = default;
  ~BombLayer() override = default;
};
