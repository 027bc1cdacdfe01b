// The plane effect: "Special_plane.mp3" and the plane flying in from beyond the right edge, 200 points past the centre in 0.4 s, then off beyond the left edge in 1.2 s; the layer goes when it is there.
// Engine thread only.
#pragma once

#include "table/PlayEffectLayer.h"

class PlaneLayer : public PlayEffectLayer {
 public:
  /// The effect with z order 870, to be added to the table layer; autoreleased. Null (a log line) when
  /// the atlases lack the first picture of its sprite.
  static PlaneLayer* create();

  /// Plays the sound and starts the sprite on its path.
  void onEnter() override;

 protected:
  PlaneLayer() = default;
  ~PlaneLayer() override = default;
};
