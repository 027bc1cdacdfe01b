// Sprite frames over cached textures.
#include "engine/textures/SpriteFrame.h"

#include "engine/base/Log.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"

namespace engine {
// Builds frames that pair a shared texture with the rectangle and trim data saying which part of
// it to show. Both file factories end in initWithTextureFilename, which gets the texture from
// TextureCache and passes it to initWithTexture, where the texture factories arrive directly. The
// short overloads describe an untrimmed picture: not rotated, zero offset, original size equal to
// the rectangle's size.
SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
  return create(filename, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect, bool rotated,
                                 const Vec2& offset, const Size& originalSize) {
  auto* frame = new SpriteFrame();
  return autoreleaseIfInitialised(
      frame, frame->initWithTextureFilename(filename, rect, rotated, offset, originalSize));
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
  return createWithTexture(texture, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                            const Vec2& offset, const Size& originalSize) {
  auto* frame = new SpriteFrame();
  return autoreleaseIfInitialised(frame,
                                  frame->initWithTexture(texture, rect, rotated, offset, originalSize));
}

SpriteFrame::~SpriteFrame() = default;

bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                  const Vec2& offset, const Size& originalSize) {
  // Checked before any field is written, so a refused call leaves the frame as it was.
  if (texture == nullptr) {
    log("SpriteFrame: refused: no texture");
    return false;
  }
  setTexture(texture);
  rect_ = rect;
  rotated_ = rotated;
  offset_ = offset;
  originalSize_ = originalSize;
  return true;
}

bool SpriteFrame::initWithTextureFilename(const std::string& filename, const Rect& rect,
                                          bool rotated, const Vec2& offset,
                                          const Size& originalSize) {
  // The pointer is borrowed from the cache; the frame takes its own reference later, in
  // setTexture.
  Texture2D* texture = TextureCache::getInstance()->addImage(filename);
  if (texture == nullptr) return false;  // the cache has logged the file
  return initWithTexture(texture, rect, rotated, offset, originalSize);
}

void SpriteFrame::setTexture(Texture2D* texture) {
  texture_ = texture;
}

// Copies field by field, so a field added to the class must be added here too. Later setter calls
// on the copy do not affect the source frame, though both hold the same texture.
SpriteFrame* SpriteFrame::clone() const {
  auto* copy = new SpriteFrame();
  copy->setTexture(texture_);
  copy->rect_ = rect_;
  copy->rotated_ = rotated_;
  copy->offset_ = offset_;
  copy->originalSize_ = originalSize_;
  copy->autorelease();
  return copy;
}

}  // namespace engine
