// Animation frames, animations and the animation cache.
#include "engine/sprites/Animation.h"

#include "engine/base/Geometry.h"
#include "engine/base/Log.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"

namespace engine {

// Holds the data a frame animation is played from, and a cache that keeps animations by name. The
// ways of adding a picture lead to addSpriteFrame, which wraps it in a frame of one unit, while
// ready-made frames with their own units come in through create. Loop length is computed from the
// frames on demand. Ownership is by reference, so pictures are shared between copies, and the
// cache gives up only its own hold.
AnimationFrame* AnimationFrame::create(SpriteFrame* frame, float delayUnits) {
  // Written as a negated comparison so that NaN is refused along with negative numbers.
  if (frame == nullptr || !(delayUnits >= 0.f)) {
    log("AnimationFrame: refused: it needs a sprite frame and 0 or more delay units");
    return nullptr;
  }
  auto* animationFrame = new AnimationFrame();
  animationFrame->setSpriteFrame(frame);
  animationFrame->delayUnits_ = delayUnits;
  return autoreleaseIfInitialised(animationFrame, true);
}

AnimationFrame::~AnimationFrame() = default;

// Ignoring null means a frame made by create() never loses its picture.
void AnimationFrame::setSpriteFrame(SpriteFrame* frame) {
  if (frame == nullptr) return;
  frame_ = frame;
}

AnimationFrame* AnimationFrame::clone() const { return create(frame_, delayUnits_); }

Animation* Animation::create() {
  auto* animation = new Animation();
  return autoreleaseIfInitialised(animation, true);
}

Animation* Animation::createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned int loops) {
  Animation* animation = create();
  // Null entries are dropped by addSpriteFrame, so they take no time: 5 valid frames at 0.2 s make
  // a loop of 1 s.
  for (SpriteFrame* frame : frames) animation->addSpriteFrame(frame);
  animation->setDelayPerUnit(delayPerUnit);
  animation->setLoops(loops);
  return animation;
}

Animation* Animation::create(const Vector<AnimationFrame*>& frames, float delayPerUnit,
                             unsigned int loops) {
  Animation* animation = create();
  // The list is copied but its AnimationFrame objects are shared with the caller; changing one's
  // delay changes this animation too.
  animation->frames_ = frames;
  animation->setDelayPerUnit(delayPerUnit);
  animation->setLoops(loops);
  return animation;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
  if (frame == nullptr) return;
  frames_.pushBack(AnimationFrame::create(frame, 1.f));
}

void Animation::addSpriteFrameWithFile(const std::string& filename) {
  Texture2D* texture = TextureCache::getInstance()->addImage(filename);
  if (texture == nullptr) return;  // the cache has logged the file
  addSpriteFrameWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}

void Animation::addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect) {
  addSpriteFrame(SpriteFrame::createWithTexture(texture, rect));
}

// Summed afresh on each call, so a changed delay counts at once; getDuration() walks the frames as
// well.
float Animation::getTotalDelayUnits() const {
  float units = 0.f;
  for (const AnimationFrame* frame : frames_) units += frame->getDelayUnits();
  return units;
}

// Frames are cloned, so their delays can be changed separately, but both copies refer to the same
// sprite frames.
Animation* Animation::clone() const {
  Animation* copy = create();
  for (const AnimationFrame* frame : frames_) copy->frames_.pushBack(frame->clone());
  copy->delayPerUnit_ = delayPerUnit_;
  copy->loops_ = loops_;
  copy->restoreOriginalFrame_ = restoreOriginalFrame_;
  return copy;
}

AnimationCache* AnimationCache::getInstance() {
  static AnimationCache instance;
  return &instance;
}

// Only the cache's own references go: an animation an action still runs stays alive.
AnimationCache::~AnimationCache() { clear(); }

void AnimationCache::reset() { getInstance()->clear(); }

// Swapping first means that whatever the releases set off finds an empty map, not one being
// cleared.
void AnimationCache::clear() {
  std::map<std::string, RefPtr<Animation>> animations;  // let go once the cache is empty
  animations.swap(state_.animations);
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
  if (animation == nullptr || name.empty()) return;
  state_.animations[name] = animation;
}

Animation* AnimationCache::getAnimation(const std::string& name) const {
  auto it = state_.animations.find(name);
  if (it == state_.animations.end()) {
    log("AnimationCache: no animation named '%s'", name.c_str());
    return nullptr;
  }
  // The caller gets a plain pointer and must retain it to keep it beyond the entry's removal or
  // replacement.
  return it->second;
}

// An unknown name is ignored without a log line, unlike in getAnimation.
void AnimationCache::removeAnimation(const std::string& name) {
  auto it = state_.animations.find(name);
  if (it == state_.animations.end()) return;
  const RefPtr<Animation> animation = std::move(it->second);  // let go after the erase
  state_.animations.erase(it);
}

}  // namespace engine
