// The frame scheduler: per-frame updates and keyed timed callbacks of targets, stepped once per
// frame by the Director. The action manager is stepped first, as a system update. Engine thread.
#pragma once

#include <climits>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "engine/base/Ref.h"

namespace engine {

/// A scheduled callback; the argument is the seconds since its previous call.
using SchedulerFunc = std::function<void(float)>;

class Scheduler : public Ref {
 public:
  /// `repeat` value for callbacks that never stop.
  static constexpr unsigned int REPEAT_FOREVER = UINT_MAX - 1;

  Scheduler();
  ~Scheduler() override;

  /// One frame: the system update (actions), then per-frame updates in the order they were
  /// scheduled, then keyed callbacks in the order they were scheduled. `dt` in seconds, scaled
  /// by the time scale. Entries added during the frame first run in the next one; entries
  /// removed during the frame do not run again.
  void update(float dt);

  /// Keyed callback of `target` (any object; not retained). One entry per target + key:
  /// scheduling an existing key again replaces interval, repeat and delay, restarts its timing
  /// and keeps its FIRST callback (the new one is dropped; unschedule first to replace it). First call after `delay` seconds, or after one `interval` when
  /// `delay` is 0; then every `interval` seconds (0: every frame, at most one call per frame);
  /// `repeat` + 1 calls in all. A paused entry keeps its elapsed time. An empty key, null target
  /// or empty callback is refused with a log line.
  void schedule(const SchedulerFunc& callback, void* target, float interval, unsigned int repeat,
                float delay, bool paused, const std::string& key);
  /// Repeats forever with no delay.
  void schedule(const SchedulerFunc& callback, void* target, float interval, bool paused,
                const std::string& key);
  void unschedule(const std::string& key, void* target);
  [[nodiscard]] bool isScheduled(const std::string& key, const void* target) const;

  /// Per-frame update of `target`; ignored when it already has one.
  void scheduleUpdate(void* target, const SchedulerFunc& update, bool paused);
  void unscheduleUpdate(void* target);
  [[nodiscard]] bool isUpdateScheduled(const void* target) const;

  /// Removes the keyed callbacks and the per-frame update of `target`.
  void unscheduleAllForTarget(void* target);
  /// Removes every entry except the system update.
  void unscheduleAll();

  /// Pausing keeps the entries and their elapsed time. A target with no entries is unaffected,
  /// so entries scheduled later take the paused flag given to them.
  void pauseTarget(void* target);
  void resumeTarget(void* target);
  [[nodiscard]] bool isTargetPaused(const void* target) const;
  /// Pauses every target, the system update included, and returns them for resumeTargets.
  std::set<void*> pauseAllTargets();
  void resumeTargets(const std::set<void*>& targets);

  /// Multiplies every frame's dt (default 1).
  void setTimeScale(float scale) { timeScale_ = scale; }
  [[nodiscard]] float getTimeScale() const { return timeScale_; }

  /// The update that runs before all others each frame (the Director installs the action
  /// manager here). `target` identifies it for pausing.
  void setSystemUpdate(void* target, const SchedulerFunc& update);

  /// Drops every entry, the system update included, and restores the defaults (test fixture).
  void reset();

 private:
  struct State;
  std::unique_ptr<State> state_;
  float timeScale_ = 1.f;
};

}  // namespace engine
