// A full-window layer filled with a linear gradient. Engine thread only.
#pragma once

#include "engine/nodes/LayerColor.h"

namespace engine {

/// From the start colour and opacity to the end ones along a direction vector (default (0, -1):
/// top to bottom). Compressed interpolation (default on) keeps non-unit vectors reaching both
/// colours inside the layer.
class LayerGradient : public LayerColor {
 public:
  static LayerGradient* create();
  static LayerGradient* create(const Color4B& start, const Color4B& end);
  static LayerGradient* create(const Color4B& start, const Color4B& end, const Vec2& vector);

  bool init() override;
  using LayerColor::initWithColor;
  bool initWithColor(const Color4B& start, const Color4B& end, const Vec2& vector);

  void setStartColor(const Color3B& color) { startColor_ = color; }
  [[nodiscard]] const Color3B& getStartColor() const { return startColor_; }
  void setEndColor(const Color3B& color) { endColor_ = color; }
  [[nodiscard]] const Color3B& getEndColor() const { return endColor_; }
  void setStartOpacity(uint8_t opacity) { startOpacity_ = opacity; }
  [[nodiscard]] uint8_t getStartOpacity() const { return startOpacity_; }
  void setEndOpacity(uint8_t opacity) { endOpacity_ = opacity; }
  [[nodiscard]] uint8_t getEndOpacity() const { return endOpacity_; }
  void setVector(const Vec2& vector) { vector_ = vector; }
  [[nodiscard]] const Vec2& getVector() const { return vector_; }
  void setCompressedInterpolation(bool compressed) { compressedInterpolation_ = compressed; }
  [[nodiscard]] bool isCompressedInterpolation() const { return compressedInterpolation_; }

 protected:
  LayerGradient() = default;

 private:
  Color3B startColor_ = Color3B::BLACK;
  Color3B endColor_ = Color3B::BLACK;
  uint8_t startOpacity_ = 255;
  uint8_t endOpacity_ = 255;
  Vec2 vector_{0.f, -1.f};
  bool compressedInterpolation_ = true;
};

}  // namespace engine
