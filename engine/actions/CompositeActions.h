// Composition: Sequence, Spawn, Repeat, RepeatForever, Speed, and the DelayTime pause.
// Composites hold (retain) their inner actions; they do not copy them.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"

namespace engine {

/// Waits.
class DelayTime : public ActionInterval {
 public:
  /// Null (log line) for a negative duration.
  static DelayTime* create(float seconds);
  void update(float t) override;
  [[nodiscard]] DelayTime* clone() const override;
  [[nodiscard]] DelayTime* reverse() const override;

 protected:
  DelayTime() = default;
};

/// Runs actions one after another. When one finishes within a step, the next starts in that
/// same step with the remaining time, so an instant action after an interval one runs in the
/// step in which the interval one finishes. An empty sequence takes no time.
class Sequence : public ActionInterval {
 public:
  /// Null-terminated list: Sequence::create(a, b, c, nullptr); the actions after the first null
  /// are ignored. Null (log line) when the first argument is null.
  template <typename... Rest>
  static Sequence* create(FiniteTimeAction* first, Rest... rest) {
    return createUntilNull({first, static_cast<FiniteTimeAction*>(rest)...});
  }
  static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
  static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
  /// Null entries are skipped.
  /// The actions before the first null.
  static Sequence* createUntilNull(const std::vector<FiniteTimeAction*>& actions);
  static Sequence* createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);

  void startWithTarget(Node* target) override;
  void stop() override;
  void step(float dt) override;
  void update(float t) override;
  /// Done when its last action has finished.
  [[nodiscard]] bool isDone() const override;
  [[nodiscard]] Sequence* clone() const override;
  /// The reversed actions in reverse order; null if one has no reverse.
  [[nodiscard]] Sequence* reverse() const override;
  [[nodiscard]] const Vector<FiniteTimeAction*>& getActions() const { return actions_; }

 protected:
  Sequence() = default;
  bool initWithActions(const std::vector<FiniteTimeAction*>& actions);

 private:
  void advanceTo(double elapsed);

  Vector<FiniteTimeAction*> actions_;
  std::vector<double> ends_;  // cumulative end time of each action
  std::size_t current_ = 0;   // index of the action in progress
  bool currentStarted_ = false;
};

/// Runs actions together; its duration is the longest one's, the shorter ones stop at their end.
class Spawn : public ActionInterval {
 public:
  /// Null-terminated list, as Sequence.
  template <typename... Rest>
  static Spawn* create(FiniteTimeAction* first, Rest... rest) {
    return createUntilNull({first, static_cast<FiniteTimeAction*>(rest)...});
  }
  static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
  static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
  /// The actions before the first null.
  static Spawn* createUntilNull(const std::vector<FiniteTimeAction*>& actions);
  static Spawn* createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);

  void startWithTarget(Node* target) override;
  void stop() override;
  void step(float dt) override;
  void update(float t) override;
  /// Done when every action has finished.
  [[nodiscard]] bool isDone() const override;
  [[nodiscard]] Spawn* clone() const override;
  [[nodiscard]] Spawn* reverse() const override;
  [[nodiscard]] const Vector<FiniteTimeAction*>& getActions() const { return actions_; }

 protected:
  Spawn() = default;
  bool initWithActions(const std::vector<FiniteTimeAction*>& actions);

 private:
  void advanceTo(double elapsed);

  Vector<FiniteTimeAction*> actions_;
  std::vector<bool> finished_;  // per action: update(1) delivered
};

/// Runs an action `times` times, restarting it (startWithTarget) each time.
class Repeat : public ActionInterval {
 public:
  /// Null (log line) for a null action.
  static Repeat* create(FiniteTimeAction* action, unsigned int times);

  void startWithTarget(Node* target) override;
  void stop() override;
  void step(float dt) override;
  void update(float t) override;
  [[nodiscard]] bool isDone() const override;
  [[nodiscard]] Repeat* clone() const override;
  [[nodiscard]] Repeat* reverse() const override;
  [[nodiscard]] FiniteTimeAction* getInnerAction() const { return inner_; }
  [[nodiscard]] unsigned int getTimes() const { return times_; }

 protected:
  Repeat() = default;
  ~Repeat() override;

 private:
  void advanceTo(double elapsed);

  RefPtr<FiniteTimeAction> inner_;
  unsigned int times_ = 0;
  unsigned int completed_ = 0;
};

/// Runs an interval action again and again; never done. Not usable inside Sequence or Spawn.
class RepeatForever : public Action {
 public:
  static RepeatForever* create(ActionInterval* action);

  void startWithTarget(Node* target) override;
  void stop() override;
  void step(float dt) override;
  [[nodiscard]] bool isDone() const override { return false; }
  [[nodiscard]] RepeatForever* clone() const override;
  [[nodiscard]] RepeatForever* reverse() const override;
  [[nodiscard]] ActionInterval* getInnerAction() const { return inner_; }

 protected:
  RepeatForever() = default;
  ~RepeatForever() override;

 private:
  RefPtr<ActionInterval> inner_;
};

/// Runs an interval action faster or slower: each step passes dt × speed.
class Speed : public Action {
 public:
  static Speed* create(ActionInterval* action, float speed);

  void startWithTarget(Node* target) override;
  void stop() override;
  void step(float dt) override;
  [[nodiscard]] bool isDone() const override;
  [[nodiscard]] Speed* clone() const override;
  [[nodiscard]] Speed* reverse() const override;
  [[nodiscard]] float getSpeed() const { return speed_; }
  void setSpeed(float speed) { speed_ = speed; }
  [[nodiscard]] ActionInterval* getInnerAction() const { return inner_; }

 protected:
  Speed() = default;
  ~Speed() override;

 private:
  RefPtr<ActionInterval> inner_;
  float speed_ = 1.f;
};

}  // namespace engine
