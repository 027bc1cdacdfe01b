/*
 * Stands in grey pictures for frame names that the sprite-frame cache lacks.
 * addPlaceholderFrames() looks each name up and, for a missing one, makes a new frame over a
 * single texture, which placeholderTexture() builds on first need and later finds again under its
 * key. The caller gets back just the names that were filled in.
 */
#include "desktop/PlaceholderFrames.h"

#include <cstdint>

#include "engine/base/Geometry.h"
#include "engine/textures/Image.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"

namespace {

constexpr const char* kTextureKey = "desktop-placeholder-frame";
constexpr std::uint8_t kGrey = 128;

engine::Texture2D* placeholderTexture() {
  engine::TextureCache* cache = engine::TextureCache::getInstance();
  if (engine::Texture2D* texture = cache->getTextureForKey(kTextureKey)) return texture;
  const int width = static_cast<int>(kPlaceholderFrameWidth);
  const int height = static_cast<int>(kPlaceholderFrameHeight);
  // 200 x 80 pixels at 4 bytes each make 64000 bytes, and the fourth byte of a pixel holds kGrey
  // like the other three.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4, kGrey);
  auto* image = new engine::Image();
  image->initWithRawData(pixels.data(), pixels.size(), width, height);
  engine::Texture2D* texture = cache->addImage(image, kTextureKey);
  image->release();
  return texture;
}

}  // namespace

std::vector<std::string> addPlaceholderFrames(const std::vector<std::string>& names) {
  engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
  std::vector<std::string> added;
  for (const std::string& name : names) {
    // A name listed twice gets one frame, because the second lookup finds the first one's.
    if (frames->findSpriteFrame(name) != nullptr) continue;
    engine::Texture2D* texture = placeholderTexture();
    if (texture == nullptr) break;
    const engine::Rect rect(0.f, 0.f, kPlaceholderFrameWidth, kPlaceholderFrameHeight);
    // One frame object per name: the finder tells buttons apart by the frame they show.
    frames->addSpriteFrame(engine::SpriteFrame::createWithTexture(texture, rect), name);
    added.push_back(name);
  }
  return added;
}
