// Internal to engine/ui and engine/extension: the one-by-one touch listener a widget owns, kept
// across the cleanup that drops scene-graph listeners, so a widget that is removed and added
// again still takes touches. Engine thread only.
#pragma once

#include <functional>

#include "engine/base/RefPtr.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Node;
class Touch;
}  // namespace engine

namespace engine::ui::detail {

/// Owns one EventListenerTouchOneByOne registered at the owner's scene-graph priority while
/// enabled. The callbacks given at construction run on the owner; the listener is unregistered
/// when the binding is destroyed, so they never outlive it.
class TouchBinding {
 public:
  struct Callbacks {
    std::function<bool(Touch*, Event*)> began;
    std::function<void(Touch*, Event*)> moved;
    std::function<void(Touch*, Event*)> ended;
    std::function<void(Touch*, Event*)> cancelled;
  };

  /// `owner` is not retained: the binding is a member of it. Starts disabled.
  TouchBinding(Node* owner, bool swallowTouches, Callbacks callbacks);
  ~TouchBinding();
  TouchBinding(const TouchBinding&) = delete;
  TouchBinding& operator=(const TouchBinding&) = delete;

  /// Registers (on) or unregisters (off) the listener. A touch the owner has claimed gets no
  /// further phases once it is off.
  void setEnabled(bool enabled);
  [[nodiscard]] bool isEnabled() const { return enabled_; }
  void setSwallowTouches(bool swallow);
  [[nodiscard]] bool isSwallowTouches() const;
  /// Call from the owner's onEnter, after the base: registers the listener again when the
  /// owner's cleanup dropped it while it was enabled.
  void ownerEntered();

 private:
  Node* owner_ = nullptr;
  RefPtr<EventListenerTouchOneByOne> listener_;  // held here as well as by the dispatcher
  bool enabled_ = false;
};

}  // namespace engine::ui::detail
