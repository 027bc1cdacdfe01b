// Named notifications delivered at once to observers, in the order they registered. Engine thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

class Ref;

class NotificationCenter {
 public:
  using Callback = std::function<void(Ref* object)>;

  /// Created on first use, never destroyed.
  static NotificationCenter* getInstance();
  /// Drops every observer (test fixture).
  static void reset();

  NotificationCenter(const NotificationCenter&) = delete;
  NotificationCenter& operator=(const NotificationCenter&) = delete;

  /// Observes `name` for `target` (not retained: remove it before it dies). A second
  /// registration of the same target and name is ignored; null target, empty name or empty
  /// callback refused with a log line.
  void addObserver(const void* target, const Callback& callback, const std::string& name);
  void removeObserver(const void* target, const std::string& name);
  /// Returns how many were removed.
  int removeAllObservers(const void* target);
  /// Calls every observer of `name` with `object`. Observers removed by a callback are not
  /// called afterwards; observers added by a callback first hear the next post.
  void postNotification(const std::string& name, Ref* object = nullptr);
  [[nodiscard]] int getObserverCount(const std::string& name) const;

 private:
  NotificationCenter();
  ~NotificationCenter();

  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace engine
