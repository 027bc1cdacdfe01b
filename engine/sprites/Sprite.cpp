// Sprites over cached textures and sprite frames.
#include "engine/sprites/Sprite.h"

#include "engine/base/Log.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"

namespace engine {

// Keeps what a sprite shows (texture, optional frame, rectangle, rotation, offset) consistent by
// replacing it all in one place, show(). Factories make an initialised empty sprite and then call
// an init form, ignoring its result so that a missing asset still yields a usable object. Init
// forms apply the defaults if needed, look up the asset and end in show(), directly or through
// setSpriteFrame. The setters take the same path without touching the defaults.
Sprite* Sprite::create() {
  auto* sprite = new Sprite();
  return autoreleaseIfInitialised(sprite, sprite->init());
}

Sprite* Sprite::create(const std::string& filename) {
  Sprite* sprite = create();
  sprite->initWithFile(filename);  // on failure the sprite stays empty
  return sprite;
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
  Sprite* sprite = create();
  sprite->initWithFile(filename, rect);  // on failure the sprite stays empty
  return sprite;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
  Sprite* sprite = create();
  sprite->initWithTexture(texture);  // on failure the sprite stays empty
  return sprite;
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
  Sprite* sprite = create();
  sprite->initWithTexture(texture, rect, rotated);  // on failure the sprite stays empty
  return sprite;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
  Sprite* sprite = create();
  sprite->initWithSpriteFrame(frame);  // on failure the sprite stays empty
  return sprite;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
  Sprite* sprite = create();
  sprite->initWithSpriteFrameName(frameName);  // on failure the sprite stays empty
  return sprite;
}

Sprite::Sprite() = default;
// Defined here because the header only forward-declares the texture and frame classes that the
// members hold references to.
Sprite::~Sprite() = default;

bool Sprite::init() {
  if (!Node::init()) return false;
  // Marks the defaults as done, so a later init form changes the picture without resetting an
  // anchor point set in between.
  defaultsApplied_ = true;
  setAnchorPoint(Vec2(0.5f, 0.5f));
  return true;
}

void Sprite::initDefaultsOnce() {
  // Qualified: a subclass's own init() may build children, which must not happen twice.
  if (!defaultsApplied_) Sprite::init();
}

bool Sprite::initWithFile(const std::string& filename) {
  // Runs before the lookup, so even a sprite whose file is missing ends up with its defaults.
  initDefaultsOnce();
  Texture2D* texture = TextureCache::getInstance()->addImage(filename);
  if (texture == nullptr) return false;  // the cache has logged the file
  return initWithTexture(texture);
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect) {
  initDefaultsOnce();
  Texture2D* texture = TextureCache::getInstance()->addImage(filename);
  if (texture == nullptr) return false;
  return initWithTexture(texture, rect, false);
}

bool Sprite::initWithTexture(Texture2D* texture) {
  initDefaultsOnce();
  if (texture == nullptr) {
    log("Sprite: no texture given; the sprite stays empty");
    return false;
  }
  // Delegates to the virtual rectangle form, so a subclass overriding that one also handles whole
  // textures. Null had to be ruled out first because the size is read here.
  return initWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()), false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
  initDefaultsOnce();
  if (texture == nullptr) {
    log("Sprite: no texture given; the sprite stays empty");
    return false;
  }
  // A bare texture has no trimming: the offset is zero and the rectangle's size is also the
  // content size.
  show(texture, nullptr, rect, rotated, Vec2::ZERO, rect.size);
  return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
  initDefaultsOnce();
  if (frame == nullptr) {
    log("Sprite: no sprite frame given; the sprite stays empty");
    return false;
  }
  // Goes through the virtual setter, so a subclass's override of it applies to initialisation too.
  setSpriteFrame(frame);
  return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
  initDefaultsOnce();
  SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
  if (frame == nullptr) return false;  // the cache has logged the name
  setSpriteFrame(frame);
  return true;
}

void Sprite::show(Texture2D* texture, SpriteFrame* frame, const Rect& rect, bool rotated,
                  const Vec2& offset, const Size& contentSize) {
  // The new ones are held before the old ones go: the old frame may own the new texture.
  texture_ = texture;
  frame_ = frame;
  rect_ = rect;
  rectRotated_ = rotated;
  offset_ = offset;
  // Comes last so that an override of onPictureShown sees the new picture in place; its return
  // value, not contentSize itself, becomes the content size.
  setContentSize(onPictureShown(contentSize));
}

// Null gives a zero size and rectangle, which is how a sprite is emptied. The file name form below
// never passes null on, so a missing file leaves the picture alone.
void Sprite::setTexture(Texture2D* texture) {
  Size size = texture ? texture->getContentSize() : Size::ZERO;
  show(texture, nullptr, Rect(Vec2::ZERO, size), false, Vec2::ZERO, size);
}

void Sprite::setTexture(const std::string& filename) {
  if (Texture2D* texture = TextureCache::getInstance()->addImage(filename)) setTexture(texture);
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

// Keeps the texture but drops the frame and its offset, since the rectangle no longer comes from
// that frame; getSpriteFrame() returns null afterwards.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
  show(texture_, nullptr, rect, rotated, Vec2::ZERO, untrimmedSize);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
  if (frame == nullptr) {
    log("Sprite: setSpriteFrame refused: no frame");
    return;
  }
  // The frame's values are copied now, so the sprite does not follow later changes to them. A
  // frame trimmed to 40 x 30 from 64 x 64 gives a content size of 64 x 64 in a plain sprite.
  show(frame->getTexture(), frame, frame->getRect(), frame->isRotated(), frame->getOffset(),
       frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& frameName) {
  if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName)) {
    setSpriteFrame(frame);
  }
}

}  // namespace engine
