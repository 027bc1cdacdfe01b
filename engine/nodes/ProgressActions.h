// Actions that move a ProgressTimer's percentage over time.
#pragma once

#include "engine/actions/Action.h"

namespace engine {

/// From the timer's percentage at start to `percent`. On a target that is not a ProgressTimer it
/// does nothing (one log line at start).
class ProgressTo : public ActionInterval {
 public:
  static ProgressTo* create(float duration, float percent);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  [[nodiscard]] ProgressTo* clone() const override;
  [[nodiscard]] ProgressTo* reverse() const override;  // null: an absolute action

 protected:
  ProgressTo() = default;

  float to_ = 0.f;
  float from_ = 0.f;
};

/// From `fromPercent` to `toPercent`, whatever the timer showed before.
class ProgressFromTo : public ProgressTo {
 public:
  static ProgressFromTo* create(float duration, float fromPercent, float toPercent);
  void startWithTarget(Node* target) override;
  [[nodiscard]] ProgressFromTo* clone() const override;
  /// From `toPercent` back to `fromPercent`.
  [[nodiscard]] ProgressFromTo* reverse() const override;

 protected:
  ProgressFromTo() = default;
};

}  // namespace engine
