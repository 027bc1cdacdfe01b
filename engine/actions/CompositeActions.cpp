// Composite actions. Sequence, Spawn and Repeat advance by elapsed time (not by rounded progress),
// so an inner action ends on exactly the frame whose time reaches its end.
#include "engine/actions/CompositeActions.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {
namespace {

/// The list-taking creates of Sequence and Spawn share these steps.
template <typename Composite>
Composite* createFromList(const char* name, const std::vector<FiniteTimeAction*>& actions) {
  // An empty list or a leading null yields null here, unlike Sequence::create and Spawn::create
  // with an empty vector, which build a composite of zero length.
  if (actions.empty() || actions.front() == nullptr) {
    log("%s::create: the first action is null", name);
    return nullptr;
  }
  std::vector<FiniteTimeAction*> before;
  // The first null ends the list and does not count as an error: {a, b, null, c} gives a composite
  // of a and b. Cutting it here matters because initWithActions rejects a list that contains a
  // null.
  for (FiniteTimeAction* action : actions) {
    if (action == nullptr) break;
    before.push_back(action);
  }
  return Composite::create(before);
}

template <typename Composite>
Composite* createFromTwo(FiniteTimeAction* one, FiniteTimeAction* two) {
  // Nulls are dropped, so one missing action leaves a composite of the other, and two nulls give
  // an empty composite rather than a null result.
  std::vector<FiniteTimeAction*> present;
  for (FiniteTimeAction* action : {one, two}) {
    if (action != nullptr) present.push_back(action);
  }
  return Composite::create(present);
}

/// A composite of clones (or reverses, in reverse order) of `actions`; null when one of them
/// gives null.
template <typename Composite>
Composite* transformAll(const Vector<FiniteTimeAction*>& actions, bool reverse) {
  std::vector<FiniteTimeAction*> result;
  for (FiniteTimeAction* action : actions) {
    FiniteTimeAction* copy = reverse ? action->reverse() : action->clone();
    // One failed copy abandons the whole composite, since leaving it out would silently change the
    // timing and the set of actions.
    if (copy == nullptr) return nullptr;
    result.push_back(copy);
  }
  // The copies were collected in forward order, so the list is turned round: a, b, c becomes
  // reversed c, reversed b, reversed a. For Sequence this is what plays the whole backwards; for
  // Spawn it only changes the order in which the children are started and updated.
  if (reverse) std::reverse(result.begin(), result.end());
  return Composite::create(result);
}

}  // namespace

// --- DelayTime ----------------------------------------------------------------------------------

DelayTime* DelayTime::create(float seconds) {
  auto* action = new DelayTime();
  return autoreleaseIfInitialised(action, action->initWithDuration(seconds));
}
// Has nothing to apply to the target; the wait comes purely from the duration, which an enclosing
// Sequence or the action's own stepping counts off.
void DelayTime::update(float /*t*/) {}
DelayTime* DelayTime::clone() const { return DelayTime::create(getDuration()); }
DelayTime* DelayTime::reverse() const { return clone(); }

// --- Sequence -----------------------------------------------------------------------------------

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
  auto* action = new Sequence();
  return autoreleaseIfInitialised(action, action->initWithActions(actions));
}

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
  // The explicit vector picks the vector overload; passing the initializer list on as it is would
  // call this same function again without end.
  return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::createUntilNull(const std::vector<FiniteTimeAction*>& actions) {
  return createFromList<Sequence>("Sequence", actions);
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
  return createFromTwo<Sequence>(one, two);
}

// Fills actions_ and ends_ in parallel, so ends_[i] is the time at which actions_[i] finishes.
// Durations 1, 0 and 2 give ends 1, 1 and 3. The sum is kept in double so that long lists do not
// gather float rounding; only the duration given to the base class is narrowed.
bool Sequence::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
  double total = 0.0;
  for (FiniteTimeAction* action : actions) {
    if (action == nullptr) {
      log("Sequence::create: a null action in the list; leave it out");
      return false;
    }
    actions_.pushBack(action);
    total += action->getDuration();
    ends_.push_back(total);
  }
  setDuration(static_cast<float>(total));
  return true;
}

// Starts no child yet: advanceTo starts each one when its turn comes, so a later action sees the
// target as the earlier ones left it. Resetting current_ is also what lets the same sequence run
// again inside Repeat or RepeatForever.
void Sequence::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  current_ = 0;
  currentStarted_ = false;
}

void Sequence::stop() {
  // Only the action in progress needs stopping, since advanceTo has already stopped those before
  // it and those after it were not started.
  if (currentStarted_ && current_ < actions_.size()) actions_.at(current_)->stop();
  currentStarted_ = false;
  ActionInterval::stop();
}

// When stepped directly, the sequence works on elapsed seconds; update() is the other way in, for
// a parent that hands down progress, and both end in advanceTo.
void Sequence::step(float dt) { advanceTo(advanceElapsed(dt)); }

void Sequence::update(float t) {
  const double total = ends_.empty() ? 0.0 : ends_.back();
  // Full progress uses the exact last end from ends_, not getDuration(): were the float duration
  // rounded below it, the last action would not be seen as finished.
  advanceTo(t >= 1.f ? total : static_cast<double>(t) * total);
}

// Judged by the actions rather than by the summed duration, which is rounded to a float.
bool Sequence::isDone() const { return !isFirstTick() && current_ >= actions_.size(); }

// Walks forward from current_, finishing each action whose end has been reached and giving the
// first unfinished one its partial progress. With durations 1, 0 and 2 and elapsed 1.5, the first
// action gets update(1) and stop, the second is started, updated and stopped in the same call, and
// the third is started and gets (1.5 - 1) / 2 = 0.25.
void Sequence::advanceTo(double elapsed) {
  // Held for the walk: a callback inside may release this sequence's last owner.
  const RefPtr<Ref> keepAlive(this);
  // The target is read again on every pass because an action's update may stop this sequence,
  // after which no further action may start.
  while (current_ < actions_.size() && getTarget() != nullptr) {
    FiniteTimeAction* action = actions_.at(current_);
    const double start = current_ == 0 ? 0.0 : ends_[current_ - 1];
    const double end = ends_[current_];
    if (!currentStarted_) {
      action->startWithTarget(getTarget());
      currentStarted_ = true;
    }
    if (elapsed >= end) {
      action->update(1.f);
      action->stop();
      currentStarted_ = false;
      ++current_;
      continue;
    }
    // Reached only when elapsed is below end. For a zero-length action start equals end, so once
    // elapsed has reached its start it takes the branch above and does not divide by zero here.
    action->update(static_cast<float>((elapsed - start) / (end - start)));
    break;
  }
}

Sequence* Sequence::clone() const { return transformAll<Sequence>(actions_, false); }
Sequence* Sequence::reverse() const { return transformAll<Sequence>(actions_, true); }

// --- Spawn --------------------------------------------------------------------------------------

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
  auto* action = new Spawn();
  return autoreleaseIfInitialised(action, action->initWithActions(actions));
}

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
  return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::createUntilNull(const std::vector<FiniteTimeAction*>& actions) {
  return createFromList<Spawn>("Spawn", actions);
}

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
  return createFromTwo<Spawn>(one, two);
}

// The duration is the maximum of the children's, and 0 for an empty list. finished_ gets one flag
// per action and must keep the same size and order as actions_.
bool Spawn::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
  float longest = 0.f;
  for (FiniteTimeAction* action : actions) {
    if (action == nullptr) {
      log("Spawn::create: a null action in the list; leave it out");
      return false;
    }
    actions_.pushBack(action);
    longest = std::max(longest, action->getDuration());
  }
  finished_.assign(actions_.size(), false);
  setDuration(longest);
  return true;
}

void Spawn::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  finished_.assign(actions_.size(), false);
  // All children start at once, before any of them is updated, in contrast to Sequence.
  for (FiniteTimeAction* action : actions_) action->startWithTarget(target);
}

void Spawn::stop() {
  for (std::size_t i = 0; i < actions_.size(); ++i) {
    // Children that reached their end were already stopped by advanceTo, so the flag prevents a
    // second stop.
    if (!finished_[i]) actions_.at(i)->stop();
  }
  ActionInterval::stop();
}

void Spawn::step(float dt) { advanceTo(advanceElapsed(dt)); }

void Spawn::update(float t) {
  advanceTo(t >= 1.f ? getDuration() : static_cast<double>(t) * getDuration());
}

bool Spawn::isDone() const {
  // all_of is true for an empty list, so without the first-tick test an empty spawn would count as
  // done before it had been stepped.
  return !isFirstTick() && std::all_of(finished_.begin(), finished_.end(), [](bool f) { return f; });
}

// Gives each unfinished child its own progress from the shared elapsed time. With durations 1 and
// 4 and elapsed 2, the first gets update(1) and is stopped, while the second gets 2 / 4 = 0.5.
// Later calls skip the first.
void Spawn::advanceTo(double elapsed) {
  const RefPtr<Ref> keepAlive(this);
  for (std::size_t i = 0; i < actions_.size() && getTarget() != nullptr; ++i) {
    if (finished_[i]) continue;
    FiniteTimeAction* action = actions_.at(i);
    const double duration = action->getDuration();
    if (elapsed >= duration) {
      // The flag is set before update so that, if the child's update stops this spawn, stop()
      // passes over the child and the line below stops it just once.
      finished_[i] = true;
      action->update(1.f);
      action->stop();
    } else {
      action->update(static_cast<float>(elapsed / duration));
    }
  }
}

Spawn* Spawn::clone() const { return transformAll<Spawn>(actions_, false); }
Spawn* Spawn::reverse() const { return transformAll<Spawn>(actions_, true); }

// --- Repeat -------------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
  if (action == nullptr) {
    log("Repeat::create: the action is null");
    return nullptr;
  }
  auto* repeat = new Repeat();
  repeat->inner_ = action;
  repeat->times_ = times;
  // The product is formed in double and then narrowed. Zero times gives duration 0, and such a
  // repeat is done after its first tick without starting the inner action.
  repeat->setDuration(static_cast<float>(static_cast<double>(action->getDuration()) * times));
  return autoreleaseIfInitialised(repeat, true);
}

Repeat::~Repeat() = default;

void Repeat::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  completed_ = 0;
  if (times_ > 0) inner_->startWithTarget(target);
}

void Repeat::stop() {
  // After the last loop advanceTo has already stopped the inner action, so this applies only to a
  // repeat cut short.
  if (completed_ < times_ && inner_->getTarget() != nullptr) inner_->stop();
  ActionInterval::stop();
}

void Repeat::step(float dt) { advanceTo(advanceElapsed(dt)); }

void Repeat::update(float t) {
  // Computed again in double for the same reason as in Sequence::update: the stored float may lie
  // just below the end of the last loop.
  advanceTo(t >= 1.f ? static_cast<double>(inner_->getDuration()) * times_
                     : static_cast<double>(t) * getDuration());
}

bool Repeat::isDone() const { return !isFirstTick() && completed_ >= times_; }

// Completes as many loops as the elapsed time covers, then passes on the rest. With a 0.5 s inner
// action, 3 times and elapsed 1.2, two loops finish and the third gets (1.2 - 1.0) / 0.5 = 0.4. A
// zero-length inner action runs all its times in one call.
void Repeat::advanceTo(double elapsed) {
  const RefPtr<Ref> keepAlive(this);
  const double loop = inner_->getDuration();
  while (completed_ < times_ && getTarget() != nullptr) {
    // Each loop's end is multiplied out from the count rather than added up, so rounding does not
    // build up over many loops.
    const double loopEnd = loop * (completed_ + 1);
    if (elapsed >= loopEnd) {
      inner_->update(1.f);
      inner_->stop();
      ++completed_;
      if (completed_ < times_) inner_->startWithTarget(getTarget());
      continue;
    }
    inner_->update(static_cast<float>((elapsed - loop * completed_) / loop));
    break;
  }
}

Repeat* Repeat::clone() const {
  FiniteTimeAction* copy = inner_->clone();
  // Testing the copy here returns null quietly; create would also return null, but with a
  // misleading log line.
  return copy == nullptr ? nullptr : Repeat::create(copy, times_);
}

Repeat* Repeat::reverse() const {
  FiniteTimeAction* reversed = inner_->reverse();
  return reversed == nullptr ? nullptr : Repeat::create(reversed, times_);
}

// --- RepeatForever ------------------------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
  if (action == nullptr) {
    log("RepeatForever::create: the action is null");
    return nullptr;
  }
  auto* repeat = new RepeatForever();
  repeat->inner_ = action;
  return autoreleaseIfInitialised(repeat, true);
}

RepeatForever::~RepeatForever() = default;

void RepeatForever::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  inner_->startWithTarget(target);
}

void RepeatForever::stop() {
  // The inner action may have no target by now, so it is stopped only while it still has one.
  if (inner_->getTarget() != nullptr) inner_->stop();
  Action::stop();
}

void RepeatForever::step(float dt) {
  const RefPtr<Ref> keepAlive(this);
  inner_->step(dt);
  // The inner step may have stopped this action, so the target is checked before a new loop
  // begins.
  if (inner_->isDone() && getTarget() != nullptr) {
    // Carry the overshoot into the next loop; a zero-length inner action runs once per frame.
    const double overshoot = inner_->getElapsed() - inner_->getDuration();
    inner_->startWithTarget(getTarget());
    if (inner_->getDuration() > 0.f && overshoot > 0.0) inner_->step(static_cast<float>(overshoot));
  }
}

RepeatForever* RepeatForever::clone() const {
  ActionInterval* copy = inner_->clone();
  return copy == nullptr ? nullptr : RepeatForever::create(copy);
}

RepeatForever* RepeatForever::reverse() const {
  ActionInterval* reversed = inner_->reverse();
  return reversed == nullptr ? nullptr : RepeatForever::create(reversed);
}

// --- Speed --------------------------------------------------------------------------------------

Speed* Speed::create(ActionInterval* action, float speed) {
  if (action == nullptr) {
    log("Speed::create: the action is null");
    return nullptr;
  }
  auto* result = new Speed();
  result->inner_ = action;
  result->speed_ = speed;
  return autoreleaseIfInitialised(result, true);
}

Speed::~Speed() = default;

void Speed::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  inner_->startWithTarget(target);
}

void Speed::stop() {
  if (inner_->getTarget() != nullptr) inner_->stop();
  Action::stop();
}

// Scaling dt rather than progress means setSpeed takes effect from the next step without a jump.
// At speed 0.5 a 2 s inner action takes 4 s, and at speed 0 it stays where it is.
void Speed::step(float dt) { inner_->step(dt * speed_); }

bool Speed::isDone() const { return inner_->isDone(); }

Speed* Speed::clone() const {
  ActionInterval* copy = inner_->clone();
  // The copy takes the current speed_, including any later setSpeed, but is built from a clone of
  // the inner action and so shares no state with this one.
  return copy == nullptr ? nullptr : Speed::create(copy, speed_);
}

Speed* Speed::reverse() const {
  ActionInterval* reversed = inner_->reverse();
  return reversed == nullptr ? nullptr : Speed::create(reversed, speed_);
}

}  // namespace engine
