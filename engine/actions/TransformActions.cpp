// Scale and rotation actions.
#include "engine/actions/TransformActions.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

// --- ScaleTo / ScaleBy --------------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) {
  return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
  auto* action = new ScaleTo();
  return autoreleaseIfInitialised(action, action->initWithDuration(duration, scaleX, scaleY));
}

bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY) {
  // For a ScaleBy these values are provisional: its startWithTarget replaces them with products of
  // the starting scale.
  endX_ = scaleX;
  endY_ = scaleY;
  return ActionInterval::initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  startX_ = target->getScaleX();
  startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
  if (getTarget() == nullptr) return;
  // The final step sets the stored end itself, since start + (end - start) can be off by a
  // rounding error.
  if (t == 1.f) {
    getTarget()->setScale(endX_, endY_);
  } else {
    getTarget()->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
  }
}

ScaleTo* ScaleTo::clone() const {
  return ScaleTo::create(getDuration(), endX_, endY_);
}

ScaleTo* ScaleTo::reverse() const {
  log("ScaleTo::reverse: an absolute action has no reverse; use ScaleBy");
  return nullptr;
}

ScaleBy* ScaleBy::create(float duration, float scale) {
  return create(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
  auto* action = new ScaleBy();
  // The factors are kept separately because endX_ and endY_ are recomputed at each start; clone
  // and reverse need the factors, not the products.
  action->byX_ = scaleX;
  action->byY_ = scaleY;
  return autoreleaseIfInitialised(action, action->initWithDuration(duration, scaleX, scaleY));
}

void ScaleBy::startWithTarget(Node* target) {
  ScaleTo::startWithTarget(target);
  // Relies on the base call having read the current scale. A node at scale 2 with factor 1.5 ends
  // at 3.
  endX_ = startX_ * byX_;
  endY_ = startY_ * byY_;
}

ScaleBy* ScaleBy::clone() const {
  return ScaleBy::create(getDuration(), byX_, byY_);
}

ScaleBy* ScaleBy::reverse() const {
  // One zero factor is enough to refuse, since its reciprocal would not be finite.
  if (byX_ == 0.f || byY_ == 0.f) {
    log("ScaleBy::reverse: a scale by 0 has no reverse");
    return nullptr;
  }
  // Reciprocal factors undo the scaling up to rounding: 2 times 1.5 is 3, and 3 times 1 / 1.5 is
  // back to 2.
  return ScaleBy::create(getDuration(), 1.f / byX_, 1.f / byY_);
}

// --- RotateTo / RotateBy ------------------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float degrees) {
  auto* action = new RotateTo();
  action->end_ = degrees;
  return autoreleaseIfInitialised(action, action->initWithDuration(duration));
}

void RotateTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Start within (-360, 360), then take the short way: the difference lies in [-180, 180].
  start_ = std::fmod(target->getRotation(), 360.f);
  // From 350 to 10 the raw difference is -340, which becomes +20, so the node turns 20 degrees
  // forward rather than 340 back.
  diff_ = end_ - start_;
  diff_ = std::fmod(diff_, 360.f);
  if (diff_ > 180.f) diff_ -= 360.f;
  if (diff_ < -180.f) diff_ += 360.f;
}

void RotateTo::update(float t) {
  // The final value can differ from end_ by whole turns: the turn from 350 to 10 finishes at 370,
  // which looks the same.
  if (getTarget() != nullptr) getTarget()->setRotation(start_ + diff_ * t);
}

RotateTo* RotateTo::clone() const {
  return RotateTo::create(getDuration(), end_);
}

RotateTo* RotateTo::reverse() const {
  log("RotateTo::reverse: an absolute action has no reverse; use RotateBy");
  return nullptr;
}

RotateBy* RotateBy::create(float duration, float degrees) {
  auto* action = new RotateBy();
  action->delta_ = degrees;
  return autoreleaseIfInitialised(action, action->initWithDuration(duration));
}

void RotateBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Unlike RotateTo, neither the start nor the delta is reduced to one turn, so a delta of 720
  // makes two full turns.
  start_ = target->getRotation();
}

void RotateBy::update(float t) {
  if (getTarget() != nullptr) getTarget()->setRotation(start_ + delta_ * t);
}

RotateBy* RotateBy::clone() const {
  return RotateBy::create(getDuration(), delta_);
}
RotateBy* RotateBy::reverse() const {
  return RotateBy::create(getDuration(), -delta_);
}

}  // namespace engine
