// The keyframe animations of one layout: one manager per reader, created and destroyed with it.
// The animation elements and playback arrive with the animation layer; until then a manager
// holds no animations and starting the automatic ones does nothing.
#pragma once

#include "engine/base/Ref.h"

namespace zvk {

/// Engine thread only.
class ZVKAnimationManager : public engine::Ref {
 public:
  /// An empty, autoreleased manager. Never null.
  static ZVKAnimationManager* create();

  /// Starts the animations marked to play on load, in parse order.
  virtual void playAuto() {}

 protected:
  ZVKAnimationManager() = default;
};

}  // namespace zvk
