// A full-window layer filled with one colour. Engine thread only.
#pragma once

#include "engine/base/Color.h"
#include "engine/scene/Layer.h"

namespace engine {

/// Takes the window size and ignores its anchor for positioning, like every layer; starts
/// transparent black (colour (0, 0, 0), opacity 0).
class LayerColor : public Layer {
 public:
  static LayerColor* create();
  /// The window size in that colour and opacity.
  static LayerColor* create(const Color4B& color);
  /// A layer of width x height points (negative sizes are taken as 0).
  static LayerColor* create(const Color4B& color, float width, float height);

  bool init() override;
  virtual bool initWithColor(const Color4B& color, float width, float height);
  bool initWithColor(const Color4B& color);

  void changeWidth(float width);
  void changeHeight(float height);
  void changeWidthAndHeight(float width, float height);

 protected:
  LayerColor() = default;
};

}  // namespace engine
