// The action bases: Action (runs on one node), FiniteTimeAction (has a duration), ActionInterval
// (spreads update(t) over its duration) and ActionInstant (acts once). Custom actions subclass
// ActionInterval or ActionInstant.
#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

/// An action runs on one target node, stepped by the ActionManager each frame.
/// startWithTarget resets all inner state, so one action object can be run again from the start.
/// clone() and reverse() return autoreleased objects; reverse() is null (with a log line) for
/// actions that have no reverse.
class Action : public Ref {
 public:
  static constexpr int INVALID_TAG = -1;

  [[nodiscard]] virtual Action* clone() const = 0;
  [[nodiscard]] virtual Action* reverse() const = 0;
  [[nodiscard]] virtual bool isDone() const { return true; }
  /// Binds to `target` and resets all progress. Subclasses call the base first.
  virtual void startWithTarget(Node* target);
  /// Unbinds from the target; the ActionManager calls it when the action is done or stopped.
  virtual void stop();
  /// Advances by `dt` seconds.
  virtual void step(float dt);
  /// Applies progress `t` (0 start, 1 end; eases may go beyond).
  virtual void update(float t);

  /// The node it runs on, or null when not running.
  [[nodiscard]] Node* getTarget() const { return target_; }
  void setTarget(Node* target) { target_ = target; }
  /// The node of the last startWithTarget (kept after stop).
  [[nodiscard]] Node* getOriginalTarget() const { return originalTarget_; }
  [[nodiscard]] int getTag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

 protected:
  Action() = default;

 private:
  Node* target_ = nullptr;          // not retained: the target's cleanup stops its actions
  Node* originalTarget_ = nullptr;  // not retained
  int tag_ = INVALID_TAG;
};

/// An action with a duration in seconds.
class FiniteTimeAction : public Action {
 public:
  [[nodiscard]] float getDuration() const { return duration_; }
  /// Negative durations are taken as 0.
  void setDuration(float seconds) { duration_ = seconds < 0.f ? 0.f : seconds; }
  [[nodiscard]] FiniteTimeAction* clone() const override = 0;
  [[nodiscard]] FiniteTimeAction* reverse() const override = 0;

 protected:
  FiniteTimeAction() = default;

 private:
  float duration_ = 0.f;
};

/// Acts once: step() calls update(1) and the action is done. Normally zero duration; a subclass
/// may give itself a duration so that a Sequence spends that long on it (it then receives
/// update(t) for the partial progress and update(1) at the end).
class ActionInstant : public FiniteTimeAction {
 public:
  [[nodiscard]] bool isDone() const override { return done_; }
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  [[nodiscard]] ActionInstant* clone() const override = 0;
  [[nodiscard]] ActionInstant* reverse() const override = 0;

 protected:
  ActionInstant() = default;

 private:
  bool done_ = false;
};

/// Spreads update(t) over its duration: step(dt) adds dt to the elapsed time and calls
/// update(min(1, elapsed / duration)); done when elapsed >= duration. A zero duration does
/// update(1) on the first step.
class ActionInterval : public FiniteTimeAction {
 public:
  [[nodiscard]] bool isDone() const override;
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  /// Seconds since start (kept in double so that sums of frame times reach whole durations).
  [[nodiscard]] double getElapsed() const { return elapsed_; }
  [[nodiscard]] bool isFirstTick() const { return firstTick_; }
  [[nodiscard]] ActionInterval* clone() const override = 0;
  [[nodiscard]] ActionInterval* reverse() const override = 0;

 protected:
  ActionInterval() = default;
  /// Sets the duration; false (log line) refuses a negative one.
  bool initWithDuration(float seconds);
  /// The bookkeeping half of step(): adds `dt` to the elapsed time and returns it. Composites
  /// that advance by time rather than by progress call it from their own step().
  double advanceElapsed(float dt);
  /// Progress for an elapsed time: min(1, elapsed / duration), 1 for a zero duration.
  [[nodiscard]] float progressAt(double elapsed) const;

 private:
  double elapsed_ = 0.0;
  bool firstTick_ = true;
};

}  // namespace engine
