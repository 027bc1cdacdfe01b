// The action that plays an Animation on a sprite. Engine thread only.
#pragma once

#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Animation;
class Sprite;
class SpriteFrame;
class Texture2D;

/// Shows each frame of the animation from the moment its delay units start, for the animation's
/// loops; the duration is one loop's duration x loops. On a target that is not a Sprite it does
/// nothing (one log line at start). When the animation restores the original frame, stopping
/// (at the end or early) puts back what the sprite showed at start: its frame, or when it showed
/// none, its bare texture or nothing at all.
class Animate : public ActionInterval {
 public:
  /// Null (log line) for a null animation. The animation is retained, not copied.
  static Animate* create(Animation* animation);
  ~Animate() override;

  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  [[nodiscard]] Animate* clone() const override;
  /// The frames in reverse order, same timing.
  [[nodiscard]] Animate* reverse() const override;

  [[nodiscard]] Animation* getAnimation() const { return animation_; }
  /// Index of the frame shown last, or -1 before the first.
  [[nodiscard]] int getCurrentFrameIndex() const { return currentFrame_; }

 protected:
  Animate() = default;
  bool initWithAnimation(Animation* animation);

 private:
  /// What the sprite showed when the action started, for restoring.
  struct OriginalPicture {
    bool kept = false;  // restoring, and started on a sprite
    RefPtr<SpriteFrame> frame;
    RefPtr<Texture2D> texture;  // when no frame was shown
    Rect rect;
    bool rotated = false;
    Size size;

    void keep(const Sprite& sprite);
    void putBack(Sprite& sprite) const;
  };

  RefPtr<Animation> animation_;
  OriginalPicture original_;  // held while running
  std::vector<float> splitTimes_;       // start of each frame as a fraction of one loop
  int nextFrame_ = 0;
  int currentFrame_ = -1;
  unsigned int executedLoops_ = 0;
  bool onSprite_ = false;
};

}  // namespace engine
