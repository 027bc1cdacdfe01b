// Gradient layers.
#include "engine/nodes/LayerGradient.h"

namespace engine {

// Holds two end colours, their opacities and a direction on top of LayerColor's sizing to the
// window. The create and init forms all lead to the three-argument initWithColor, which fills
// these fields and then runs the base initialisation.
LayerGradient* LayerGradient::create() {
  auto* layer = new LayerGradient();
  return autoreleaseIfInitialised(layer, layer->init());
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end) {
  return create(start, end, Vec2(0.f, -1.f));
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end, const Vec2& vector) {
  auto* layer = new LayerGradient();
  return autoreleaseIfInitialised(layer, layer->initWithColor(start, end, vector));
}

// Opaque black at both ends, where a plain LayerColor starts fully transparent.
bool LayerGradient::init() {
  return initWithColor(Color4B{0, 0, 0, 255}, Color4B{0, 0, 0, 255}, Vec2(0.f, -1.f));
}

bool LayerGradient::initWithColor(const Color4B& start, const Color4B& end, const Vec2& vector) {
  startColor_ = Color3B{start.r, start.g, start.b};
  endColor_ = Color3B{end.r, end.g, end.b};
  startOpacity_ = start.a;
  endOpacity_ = end.a;
  vector_ = vector;
  // The layer's own colour and opacity are those of the start.
  return LayerColor::initWithColor(Color4B{start.r, start.g, start.b, 255});
}

}  // namespace engine
