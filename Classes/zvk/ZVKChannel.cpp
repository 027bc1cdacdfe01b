// Channels: from key frames to one engine action.
#include "zvk/ZVKChannel.h"

#include <algorithm>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/sprites/Animate.h"
#include "engine/sprites/Animation.h"
#include "engine/sprites/Sprite.h"
#include "engine/textures/SpriteFrame.h"
#include "zvk/ZVKAnimationActions.h"
#include "zvk/detail/SpriteReference.h"

namespace zvk {

namespace {

// A wait of `seconds` before `action` when there is something to wait; `action` otherwise.
engine::FiniteTimeAction* afterWait(float seconds, engine::FiniteTimeAction* action) {
  // A null action comes back unwrapped, so the builders can pass on a failed create without a
  // check of their own. A wait of zero or less adds no step.
  if (action == nullptr || seconds <= 0.f) return action;
  return engine::Sequence::create({engine::DelayTime::create(seconds), action});
}

// A key of another kind counts as the origin, so a curve still gets one point per key. The origin
// is static because the function returns a reference, which must outlive the call.
const engine::Vec2& positionOf(const ZVKKeyFrame* frame) {
  static const engine::Vec2 origin;
  const auto* move = dynamic_cast<const ActionMoveFrame*>(frame);
  return move != nullptr ? move->getPosition() : origin;
}

}  // namespace

ZVKChannel* ZVKChannel::create() {
  auto* channel = new ZVKChannel();
  channel->autorelease();
  return channel;
}

void ZVKChannel::addFrame(ZVKKeyFrame* frame) {
  if (frame == nullptr) return;
  // The count includes keys that came with their own index: after keys at 0 and 10, a key without
  // one gets 2 and is later sorted between them.
  if (frame->getFrameIndex() < 0) frame->setFrameIndex(static_cast<int>(m_vFrames.size()));
  m_vFrames.pushBack(frame);
}

void ZVKChannel::setNode(engine::Node* node) {
  m_node = RefHandle(node);
}

float ZVKChannel::secondsFor(int steps) const {
  // At a unit time of 0.01, 25 steps give 0.25 seconds. A negative product becomes 0, so such a
  // segment is instant.
  const float seconds = static_cast<float>(steps) * m_fUnitTime;
  return seconds > 0.f ? seconds : 0.f;
}

bool ZVKChannel::fitsNode(const engine::Node* node) const {
  if (node == nullptr) return false;
  if (m_sType == "Sprite") return dynamic_cast<const engine::Sprite*>(node) != nullptr;
  if (m_sType == "Progress") return dynamic_cast<const engine::ProgressTimer*>(node) != nullptr;
  if (m_sType == "Flip") return dynamic_cast<const engine::Flippable*>(node) != nullptr;
  return true;
}

engine::FiniteTimeAction* ZVKChannel::getActions() {
  // Layout files may list frames out of order; segments are measured between neighbours on
  // the grid, so sort first (stable, so equal indexes keep their file order).
  std::vector<ZVKKeyFrame*> frames(m_vFrames.begin(), m_vFrames.end());
  std::stable_sort(frames.begin(), frames.end(), [](const ZVKKeyFrame* a, const ZVKKeyFrame* b) {
    return a->getFrameIndex() < b->getFrameIndex();
  });

  engine::FiniteTimeAction* action = nullptr;
  // Three kinds of type have a builder of their own. Any other name, known or not, goes to
  // frameSequence, which hands the name on to the keys to interpret.
  if (m_sType == "Sprite") {
    action = spriteAnimation(frames);
  } else if (m_sType == "BezierTo" || m_sType == "BezierBy") {
    action = bezier(frames);
  } else if (m_sType == "SplineTo" || m_sType == "SplineBy") {
    action = spline(frames);
  } else {
    action = frameSequence(frames);
  }
  if (action == nullptr) return nullptr;

  // Loop values of 0, 1 and anything below -1 play the action once. The delay is added outside the
  // repeat, so it is waited once: a 1 second action with loop 3 and delay 2 takes 5 seconds.
  if (m_iLoop > 1) {
    action = engine::Repeat::create(action, static_cast<unsigned int>(m_iLoop));
  } else if (m_iLoop == -1) {
    action = engine::Repeat::create(action, kEndlessLoops);
  }
  return afterWait(m_fDelay, action);
}

engine::FiniteTimeAction* ZVKChannel::frameSequence(const std::vector<ZVKKeyFrame*>& frames) const {
  std::vector<engine::FiniteTimeAction*> actions;
  actions.reserve(frames.size() + 1);
  const ZVKKeyFrame* previous = nullptr;
  for (ZVKKeyFrame* frame : frames) {
    // The first key is measured from grid position 0, so its index is the length of its own
    // segment. Keys at 10 and 30 with a unit time of 0.01 give segments of 0.1 and 0.2 seconds.
    const int steps =
        frame->getFrameIndex() - (previous != nullptr ? previous->getFrameIndex() : 0);
    // The easing call comes before the null check, so getEasingAction also receives the null of a
    // key that has no action for this type.
    engine::FiniteTimeAction* action =
        frame->getEasingAction(frame->getAction(m_sType, secondsFor(steps), previous));
    if (action == nullptr) {
      engine::log("Invalid key from %s ", m_sType.c_str());
    } else {
      actions.push_back(action);
    }
    // A key that gave no action still becomes the previous one, so the next segment is measured
    // from it.
    previous = frame;
  }
  // Added even when no key gave an action, so this builder returns a sequence for an empty channel
  // too. It sits inside the sequence and is therefore part of what getActions repeats.
  actions.push_back(ChannelEndAction::create());
  engine::log("cSequenceArray action size %d", static_cast<int>(actions.size()));
  return engine::Sequence::create(actions);
}

engine::FiniteTimeAction* ZVKChannel::spriteAnimation(
    const std::vector<ZVKKeyFrame*>& frames) const {
  if (frames.empty()) return nullptr;
  engine::Vector<engine::SpriteFrame*> pictures;
  // Keys of another kind and keys whose picture is not found are passed over, and the pictures
  // after them move up.
  for (const ZVKKeyFrame* frame : frames) {
    const auto* sprite = dynamic_cast<const SpriteNodeFrame*>(frame);
    if (sprite == nullptr) continue;
    if (engine::SpriteFrame* picture = getSpriteFrame(sprite->getReference().c_str())) {
      pictures.pushBack(picture);
    }
  }
  if (pictures.size() == 0) return nullptr;
  // Each picture lasts one unit time, whatever the gaps between the key indexes; the indexes only
  // set the order and the wait before the first picture.
  engine::Animation* animation =
      engine::Animation::createWithSpriteFrames(pictures, m_fUnitTime > 0.f ? m_fUnitTime : 0.f, 1);
  if (animation == nullptr) return nullptr;
  return afterWait(secondsFor(frames.front()->getFrameIndex()), engine::Animate::create(animation));
}

engine::FiniteTimeAction* ZVKChannel::bezier(const std::vector<ZVKKeyFrame*>& frames) const {
  // The first two keys are the control points and the last is the end; the curve starts where the
  // node stands. Keys between the second and the last have no effect.
  if (frames.size() < 3) return nullptr;
  const ZVKKeyFrame* first = frames.front();
  ZVKKeyFrame* last = frames.back();
  engine::BezierConfig config;
  config.controlPoint_1 = positionOf(first);
  config.controlPoint_2 = positionOf(frames[1]);
  config.endPosition = positionOf(last);
  // The first key's index is the wait and the rest is the curve: keys at 10, 20 and 40 with a unit
  // time of 0.01 wait 0.1 seconds and then move for 0.3.
  const float duration = secondsFor(last->getFrameIndex() - first->getFrameIndex());
  // "BezierBy" points are offsets from where the node stands when the curve starts.
  engine::FiniteTimeAction* curve =
      m_sType == "BezierBy"
          ? static_cast<engine::FiniteTimeAction*>(engine::BezierBy::create(duration, config))
          : engine::BezierTo::create(duration, config);
  engine::FiniteTimeAction* whole = afterWait(secondsFor(first->getFrameIndex()), curve);
  // The last key's easing wraps the wait as well as the curve, so it shapes the time of both.
  return last->getEasingAction(whole);
}

engine::FiniteTimeAction* ZVKChannel::spline(const std::vector<ZVKKeyFrame*>& frames) const {
  if (frames.empty()) return nullptr;
  std::vector<engine::Vec2> points;
  points.reserve(frames.size());
  // Unlike the Bezier curve, the spline takes a point from each key, in index order.
  for (const ZVKKeyFrame* frame : frames) points.push_back(positionOf(frame));
  const ZVKKeyFrame* first = frames.front();
  ZVKKeyFrame* last = frames.back();
  const float duration = secondsFor(last->getFrameIndex() - first->getFrameIndex());
  engine::FiniteTimeAction* curve =
      m_sType == "SplineBy" ? static_cast<engine::FiniteTimeAction*>(
                                  engine::CardinalSplineBy::create(duration, points, 0.f))
                            : engine::CardinalSplineTo::create(duration, points, 0.f);
  return last->getEasingAction(afterWait(secondsFor(first->getFrameIndex()), curve));
}

}  // namespace zvk
