// Textures from decoded images.
#include "engine/textures/Texture2D.h"

#include <atomic>

#include "engine/base/Log.h"
#include "engine/textures/Image.h"

namespace engine {
namespace {

std::atomic<bool>& keepPixels() {
  static std::atomic<bool> keep{false};
  return keep;
}

}  // namespace

void Texture2D::setKeepPixels(bool keep) { keepPixels().store(keep); }

bool Texture2D::getKeepPixels() { return keepPixels().load(); }

void Texture2D::resetSettings() { keepPixels().store(false); }

bool Texture2D::initWithImage(const Image* image) {
  if (image == nullptr || image->getWidth() <= 0 || image->getHeight() <= 0) {
    log("Texture2D: initWithImage refused: no decoded image");
    return false;
  }
  pixelsWide_ = image->getWidth();
  pixelsHigh_ = image->getHeight();
  hasAlpha_ = image->hasAlpha();
  if (getKeepPixels()) {
    pixels_ = image->getData();
  } else {
    pixels_.clear();
  }
  return true;
}

}  // namespace engine
