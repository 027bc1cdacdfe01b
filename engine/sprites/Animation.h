// Frame animations for sprites: AnimationFrame (a sprite frame and how many delay units it
// shows), Animation (frames, seconds per unit, loops, whether to restore the original frame) and
// AnimationCache (animations by name). Engine thread only.
#pragma once

#include <map>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"

namespace engine {

class SpriteFrame;
class Texture2D;
struct Rect;

class AnimationFrame : public Ref {
 public:
  /// Null (log line) for a null frame or a negative number of units.
  static AnimationFrame* create(SpriteFrame* frame, float delayUnits = 1.f);
  ~AnimationFrame() override;

  [[nodiscard]] SpriteFrame* getSpriteFrame() const { return frame_; }
  /// Retains the new frame; null is ignored.
  void setSpriteFrame(SpriteFrame* frame);
  [[nodiscard]] float getDelayUnits() const { return delayUnits_; }
  void setDelayUnits(float units) { delayUnits_ = units < 0.f ? 0.f : units; }
  [[nodiscard]] AnimationFrame* clone() const;

 protected:
  AnimationFrame() = default;

 private:
  RefPtr<SpriteFrame> frame_;
  float delayUnits_ = 1.f;
};

class Animation : public Ref {
 public:
  /// No frames, 0 seconds per unit, one loop.
  static Animation* create();
  /// One unit per frame. Null frames are skipped.
  static Animation* createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delayPerUnit,
                                           unsigned int loops = 1);
  static Animation* create(const Vector<AnimationFrame*>& frames, float delayPerUnit,
                           unsigned int loops = 1);

  /// Appends a frame of one unit; null is ignored.
  void addSpriteFrame(SpriteFrame* frame);
  /// Appends the whole image file as a frame; a missing file logs once and adds nothing.
  void addSpriteFrameWithFile(const std::string& filename);
  void addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect);

  [[nodiscard]] const Vector<AnimationFrame*>& getFrames() const { return frames_; }
  /// Sum of the frames' delay units.
  [[nodiscard]] float getTotalDelayUnits() const;
  /// Seconds of one delay unit (0 or more).
  [[nodiscard]] float getDelayPerUnit() const { return delayPerUnit_; }
  void setDelayPerUnit(float seconds) { delayPerUnit_ = seconds < 0.f ? 0.f : seconds; }
  /// Seconds of one loop: total units x delay per unit.
  [[nodiscard]] float getDuration() const { return getTotalDelayUnits() * delayPerUnit_; }
  /// Times the frames are played by an Animate (default 1).
  [[nodiscard]] unsigned int getLoops() const { return loops_; }
  void setLoops(unsigned int loops) { loops_ = loops; }
  /// When on, an Animate puts the sprite's frame back when it stops (default off).
  [[nodiscard]] bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }
  void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
  [[nodiscard]] Animation* clone() const;

 protected:
  Animation() = default;

 private:
  Vector<AnimationFrame*> frames_;
  float delayPerUnit_ = 0.f;
  unsigned int loops_ = 1;
  bool restoreOriginalFrame_ = false;
};

/// Animations by name, shared by every screen.
class AnimationCache {
 public:
  static AnimationCache* getInstance();
  /// Releases every animation.
  static void reset();

  /// Caches (retains) an animation under a name, replacing one of the same name. Null or an
  /// empty name is ignored.
  void addAnimation(Animation* animation, const std::string& name);
  /// The animation of that name; null with a log line when absent.
  [[nodiscard]] Animation* getAnimation(const std::string& name) const;
  void removeAnimation(const std::string& name);

 private:
  struct State {
    std::map<std::string, RefPtr<Animation>> animations;
  };
  AnimationCache() = default;
  ~AnimationCache();
  void clear();

  State state_;
};

}  // namespace engine
