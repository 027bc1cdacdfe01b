// What the full-screen play effects (bomb, rocket, plane) share: a layer over the table that
// plays its sound, moves one animated sprite and removes itself when its time is up. It takes
// no input and reports nothing. Engine thread only.
#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Sprite;
}

class PlayEffectLayer : public engine::Layer {
 public:
  /// The z order an effect is made with (the table layer adds it above the table).
  static constexpr int kZOrder = 870;

  /// A full-screen layer with z order 870.
  bool init() override;

  /// Removes the layer (with cleanup). Warning: the layer may be freed by the call.
  void onEnd();

 protected:
  PlayEffectLayer() = default;
  ~PlayEffectLayer() override = default;

  /// Plays `sound` once on the effects player, adds `sprite` at z 1 at `start` and ends the
  /// layer `seconds` from now.
  void startEffect(const char* sound, engine::Sprite* sprite, const engine::Vec2& start,
                   float seconds);
};
