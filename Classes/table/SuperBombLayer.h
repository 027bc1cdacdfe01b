// The rocket effect: "Special_Bomb.mp3" and the rocket, twice its picture size, dropping from above the top edge to the centre in 0.5 s; the layer goes 1.5 s after it arrived.
// Engine thread only.
#pragma once

#include "table/PlayEffectLayer.h"

class SuperBombLayer : public PlayEffectLayer {
 public:
  /// The effect with z order 870, to be added to the table layer; autoreleased. Null (a log line) when
  /// the atlases lack the first picture of its sprite.
  static SuperBombLayer* create();

  /// Plays the sound and starts the sprite on its path.
  void onEnter() override;

 protected:
  SuperBombLayer() = default;
  ~SuperBombLayer() override = default;
};
