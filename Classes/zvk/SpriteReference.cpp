// Picture references of layout files.
#include "zvk/detail/SpriteReference.h"

#include <cstring>

#include "engine/sprites/Sprite.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"

namespace zvk {
namespace {

constexpr const char* kAtlasMark = ".plist/";
constexpr std::size_t kAtlasMarkLength = 7;    // strlen(".plist/")
constexpr std::size_t kAtlasSuffixLength = 6;  // strlen(".plist"): kept in the atlas file name

// The position of the atlas mark, or npos when the reference is not an atlas reference.
std::size_t atlasMarkPosition(const char* reference) {
  if (reference == nullptr) return std::string::npos;
  const char* mark = std::strstr(reference, kAtlasMark);
  // A mark at the very start leaves no atlas name before it, so such a text counts as a plain
  // reference. In "ui/a.plist/ok.png" the mark is at 4.
  if (mark == nullptr || mark == reference) return std::string::npos;
  return static_cast<std::size_t>(mark - reference);
}

// Loads the atlas of an atlas reference and returns its frame of that name, or null.
engine::SpriteFrame* atlasFrame(const std::string& reference, std::size_t mark) {
  engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
  // The prefix keeps ".plist" but not the slash: with the mark at 4, the first 10 characters of
  // "ui/a.plist/ok.png" are "ui/a.plist".
  if (!cache->addSpriteFramesWithFile(reference.substr(0, mark + kAtlasSuffixLength))) {
    return nullptr;
  }
  // The frame name starts after the slash, at 4 + 7 = 11 in the same example, which gives
  // "ok.png".
  return cache->getSpriteFrameByName(reference.substr(mark + kAtlasMarkLength));
}

}  // namespace

bool isPlist(const char* reference) {
  return atlasMarkPosition(reference) != std::string::npos;
}

std::string getTextureName(const char* reference) {
  if (reference == nullptr) return {};
  const std::size_t mark = atlasMarkPosition(reference);
  if (mark == std::string::npos) return reference;
  const std::string text(reference);
  // The atlas is loaded as a side effect, so that the caller can look the frame up by name. The
  // name is returned whether or not the load succeeds.
  engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
      text.substr(0, mark + kAtlasSuffixLength));
  return text.substr(mark + kAtlasMarkLength);
}

SpritePicture resolveSpriteReference(const char* reference) {
  SpritePicture picture;
  if (reference == nullptr || *reference == '\0') return picture;
  const std::size_t mark = atlasMarkPosition(reference);
  if (mark != std::string::npos) {
    picture.frame = atlasFrame(reference, mark);
    // An atlas reference never falls back to an image file: if the atlas or the frame is not
    // found, both members of the picture stay null.
    return picture;
  }
  // Frames already in the cache come first, so a cached frame hides an image file of the same
  // name. The file is loaded only when no frame is found.
  picture.frame = engine::SpriteFrameCache::getInstance()->findSpriteFrame(reference);
  if (picture.frame == nullptr)
    picture.texture = engine::TextureCache::getInstance()->addImage(reference);
  return picture;
}

engine::SpriteFrame* getSpriteFrame(const char* reference) {
  const SpritePicture picture = resolveSpriteReference(reference);
  // This returns the frame if there is one, and null if nothing was found. Only a bare texture
  // goes on to be wrapped.
  if (picture.frame != nullptr || picture.texture == nullptr) return picture.frame;
  const engine::Size size = picture.texture->getContentSize();
  // The rectangle spans the whole texture, so an image file can be used wherever a frame is
  // expected.
  return engine::SpriteFrame::createWithTexture(picture.texture,
                                                engine::Rect(0.f, 0.f, size.width, size.height));
}

engine::Sprite* createSprite(const char* reference) {
  const SpritePicture picture = resolveSpriteReference(reference);
  if (picture.frame != nullptr) return engine::Sprite::createWithSpriteFrame(picture.frame);
  if (picture.texture != nullptr) return engine::Sprite::createWithTexture(picture.texture);
  return nullptr;
}

}  // namespace zvk
