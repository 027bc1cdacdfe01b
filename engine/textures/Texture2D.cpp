// Textures from decoded images.
#include "engine/textures/Texture2D.h"

#include <atomic>

#include "engine/base/Log.h"
#include "engine/textures/Image.h"

namespace engine {
namespace {

// Holds texture size, alpha flag and optional pixels, and gives each successful content change a
// new id. The keep flag is process-wide and read at initWithImage time, so changing it does not
// affect textures already initialised.
std::atomic<bool>& keepPixels() {
  static std::atomic<bool> keep{false};
  return keep;
}

uint64_t nextContentId() {
  static std::atomic<uint64_t> counter{0};
  // Incremented before use, so the first id is 1 and 0 stays free for a texture without content.
  return ++counter;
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
    // Drops pixels left from an earlier init, which would no longer match the new size.
    pixels_.clear();
  }
  contentId_ = nextContentId();
  return true;
}

bool Texture2D::updateWithPixels(const uint8_t* rgba, std::size_t length, int width, int height) {
  if (rgba == nullptr || width <= 0 || height <= 0 ||
      length != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    log("Texture2D: updateWithPixels refused: %zu bytes for %d x %d pixels", length, width, height);
    return false;
  }
  pixelsWide_ = width;
  pixelsHigh_ = height;
  hasAlpha_ = true;
  pixels_.assign(rgba, rgba + length);
  contentId_ = nextContentId();
  return true;
}

}  // namespace engine
