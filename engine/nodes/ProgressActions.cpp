// Progress actions.
#include "engine/nodes/ProgressActions.h"

#include "engine/base/Log.h"
#include "engine/nodes/ProgressTimer.h"

namespace engine {
namespace {

// The target as a timer, or null with the one log line an action gives on any other target.
ProgressTimer* timerOf(Node* target, const char* action) {
  // The cast also gives null for a null target, so that case is logged in the same way.
  auto* timer = dynamic_cast<ProgressTimer*>(target);
  if (timer == nullptr) log("%s: the target is not a progress timer; nothing changes", action);
  return timer;
}

}  // namespace

ProgressTo* ProgressTo::create(float duration, float percent) {
  auto* action = new ProgressTo();
  action->to_ = percent;
  return autoreleaseIfInitialised(action, action->initWithDuration(duration));
}

void ProgressTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Read at start, not at creation, so an action that runs later continues from whatever the timer
  // shows by then.
  if (ProgressTimer* timer = timerOf(target, "ProgressTo")) from_ = timer->getPercentage();
}

void ProgressTo::update(float t) {
  // Casts again without timerOf, which would log on every step for a wrong target.
  if (auto* timer = dynamic_cast<ProgressTimer*>(getTarget())) {
    // Linear in t: from 20 to 80, a t of 0.25 gives 35. setPercentage limits the result to 0..100.
    timer->setPercentage(from_ + (to_ - from_) * t);
  }
}

// The start value is not passed on, since the copy reads its own when it starts.
ProgressTo* ProgressTo::clone() const {
  return create(getDuration(), to_);
}

ProgressTo* ProgressTo::reverse() const {
  log("ProgressTo::reverse: an absolute action has no reverse");
  return nullptr;
}

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercent, float toPercent) {
  auto* action = new ProgressFromTo();
  action->from_ = fromPercent;
  action->to_ = toPercent;
  return autoreleaseIfInitialised(action, action->initWithDuration(duration));
}

// Calls ActionInterval directly because ProgressTo's version would overwrite from_ with the
// timer's current percentage.
void ProgressFromTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);  // the start is fixed: no read of the timer
  // Called only for its log line; the inherited update does the moving.
  timerOf(target, "ProgressFromTo");
}

ProgressFromTo* ProgressFromTo::clone() const {
  return create(getDuration(), from_, to_);
}

ProgressFromTo* ProgressFromTo::reverse() const {
  return create(getDuration(), to_, from_);
}

}  // namespace engine
