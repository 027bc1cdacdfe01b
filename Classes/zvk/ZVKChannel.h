// One animated property of a layout animation: its key frames on a time grid, turned into one
// engine action when the animation is first played. Engine thread only.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Vector.h"
#include "zvk/RefHandle.h"
#include "zvk/ZVKKeyFrame.h"

namespace engine {
class FiniteTimeAction;
class Node;
}  // namespace engine

namespace zvk {

class ZVKAnimation;

class ZVKChannel : public engine::Ref {
 public:
  /// Channel loops of -1 stand for "endless"; they repeat this many times, so every channel
  /// still ends and reports its end.
  static constexpr unsigned int kEndlessLoops = 10000;

  /// An empty, autoreleased channel. Never null.
  static ZVKChannel* create();

  /// Retains `frame`; an index below 0 becomes the number of frames already held, so frames
  /// without an index follow one another one step apart. Null is ignored.
  void addFrame(ZVKKeyFrame* frame);
  [[nodiscard]] const engine::Vector<ZVKKeyFrame*>& getFrames() const { return m_vFrames; }

  /// The channel's action, or null when its frames give none (too few frames for a curve, no
  /// picture found for a "Sprite" channel). Frames are taken in index order (equal indexes in
  /// the order they were added), so no segment runs backwards. Loops greater than 1 repeat the
  /// action, -1 repeats it kEndlessLoops times; a delay greater than 0 waits first. Autoreleased.
  [[nodiscard]] engine::FiniteTimeAction* getActions();
  /// Whether the channel's action can run on `node`: a "Sprite" channel needs a sprite, a "Flip"
  /// channel a node that can be mirrored (engine::Flippable: sprites) and a "Progress" channel a
  /// progress timer; other types run on any node. False for null.
  [[nodiscard]] bool fitsNode(const engine::Node* node) const;

  void setType(const std::string& type) { m_sType = type; }
  [[nodiscard]] const std::string& getType() const { return m_sType; }
  void setUnitTime(float seconds) { m_fUnitTime = seconds; }
  [[nodiscard]] float getUnitTime() const { return m_fUnitTime; }
  void setDelay(float seconds) { m_fDelay = seconds; }
  [[nodiscard]] float getDelay() const { return m_fDelay; }
  void setLoop(int loop) { m_iLoop = loop; }
  [[nodiscard]] int getLoop() const { return m_iLoop; }
  /// The node whose parent key-frame positions refer to; held weakly.
  void setNode(engine::Node* node);
  [[nodiscard]] engine::Node* getNode() const { return m_node.getNode(); }
  /// Set by ZVKAnimation::addChannel; not retained (the animation holds the channel).
  void setAnimation(ZVKAnimation* animation) { m_pAnimation = animation; }
  [[nodiscard]] ZVKAnimation* getAnimation() const { return m_pAnimation; }

 protected:
  ZVKChannel() = default;

 private:
  [[nodiscard]] engine::FiniteTimeAction* frameSequence(
      const std::vector<ZVKKeyFrame*>& frames) const;
  [[nodiscard]] engine::FiniteTimeAction* spriteAnimation(
      const std::vector<ZVKKeyFrame*>& frames) const;
  [[nodiscard]] engine::FiniteTimeAction* bezier(const std::vector<ZVKKeyFrame*>& frames) const;
  [[nodiscard]] engine::FiniteTimeAction* spline(const std::vector<ZVKKeyFrame*>& frames) const;
  /// Seconds for `steps` grid steps; never negative.
  [[nodiscard]] float secondsFor(int steps) const;

  float m_fUnitTime = 0.01f;
  float m_fDelay = 0.f;
  int m_iLoop = 0;
  std::string m_sType;
  RefHandle m_node;
  engine::Vector<ZVKKeyFrame*> m_vFrames;
  ZVKAnimation* m_pAnimation = nullptr;  // not retained
};

}  // namespace zvk
