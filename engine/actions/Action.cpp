// The action bases: binding to a target and the interval timing rule.
#include "engine/actions/Action.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

void Action::startWithTarget(Node* target) {
  target_ = target;
  originalTarget_ = target;
}

void Action::stop() {
  target_ = nullptr;
}

void Action::step(float /*dt*/) {}

void Action::update(float /*t*/) {}

void ActionInstant::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  done_ = false;
}

void ActionInstant::step(float /*dt*/) {
  done_ = true;  // before update, so an update that restarts this action is not overridden
  update(1.f);
}

bool ActionInterval::initWithDuration(float seconds) {
  if (seconds < 0.f) {
    log("ActionInterval: negative duration %f refused", static_cast<double>(seconds));
    return false;
  }
  setDuration(seconds);
  return true;
}

bool ActionInterval::isDone() const {
  return !firstTick_ && elapsed_ >= getDuration();
}

void ActionInterval::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  elapsed_ = 0.0;
  firstTick_ = true;
}

double ActionInterval::advanceElapsed(float dt) {
  firstTick_ = false;
  elapsed_ += dt;
  return elapsed_;
}

float ActionInterval::progressAt(double elapsed) const {
  const double duration = getDuration();
  if (duration <= 0.0) return 1.f;
  return static_cast<float>(std::clamp(elapsed / duration, 0.0, 1.0));
}

void ActionInterval::step(float dt) {
  update(progressAt(advanceElapsed(dt)));
}

}  // namespace engine
