// Colour layers.
#include "engine/nodes/LayerColor.h"

#include <algorithm>

#include "engine/scene/Director.h"

namespace engine {

// Builds a layer whose colour, opacity and size come from one Color4B plus a width and height. The
// init forms all end in the virtual three-argument initWithColor; the shorter ones supply
// transparent black or the Director's window size on the way.
LayerColor* LayerColor::create() {
  auto* layer = new LayerColor();
  return autoreleaseIfInitialised(layer, layer->init());
}

LayerColor* LayerColor::create(const Color4B& color) {
  auto* layer = new LayerColor();
  return autoreleaseIfInitialised(layer, layer->initWithColor(color));
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
  auto* layer = new LayerColor();
  return autoreleaseIfInitialised(layer, layer->initWithColor(color, width, height));
}

bool LayerColor::init() {
  return initWithColor(Color4B{0, 0, 0, 0});
}

bool LayerColor::initWithColor(const Color4B& color) {
  // The size is read once, at initialisation; nothing here follows a later change of the window.
  const Size window = Director::getInstance()->getWinSize();
  return initWithColor(color, window.width, window.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
  if (!Layer::init()) return false;
  // The colour is split in two: {255, 0, 0, 128} gives red at opacity 128.
  setColor(Color3B{color.r, color.g, color.b});
  setOpacity(color.a);
  changeWidthAndHeight(width, height);
  return true;
}

void LayerColor::changeWidth(float width) {
  changeWidthAndHeight(width, getContentSize().height);
}

void LayerColor::changeHeight(float height) {
  changeWidthAndHeight(getContentSize().width, height);
}

void LayerColor::changeWidthAndHeight(float width, float height) {
  // A width of -5 becomes 0, and so does NaN, because 0 is the first argument of std::max.
  setContentSize(Size(std::max(0.f, width), std::max(0.f, height)));
}

}  // namespace engine
