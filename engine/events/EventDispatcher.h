// Delivers touches, keys, acceleration and custom events to listeners in priority order, and takes
// injected input from tests and hosts. Owned by the Director. Engine thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/events/Event.h"
#include "engine/events/EventListener.h"
#include "engine/events/KeyCode.h"
#include "engine/events/Touch.h"

namespace engine {

class EventListenerCustom;
class Node;

/// Order of delivery within each listener kind: fixed priorities below 0 (ascending), then
/// scene-graph listeners in reverse drawing order of the running scene (the front-most first, a
/// child before its parent), then fixed priorities above 0 (ascending); equal fixed priorities
/// in order of registration. A scene-graph listener is paused while its node is not running and
/// removed when the node is cleaned up or destroyed.
///
/// Listeners added during a dispatch first receive the next event; listeners removed during a
/// dispatch receive nothing more. Touches are not dispatched while a scene transition runs.
class EventDispatcher : public Ref {
 public:
  EventDispatcher();
  ~EventDispatcher() override;

  /// Retains `listener` and registers it at `node`'s scene-graph priority. Refused (log line)
  /// for null arguments, a listener without callbacks, or one already registered.
  void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
  /// As above with a fixed priority; 0 is reserved for scene-graph listeners and refused.
  void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
  /// A custom listener at fixed priority 1; returns it (null when refused).
  EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                              const std::function<void(EventCustom*)>& callback);
  /// Unregisters and releases. Warning: releasing may destroy the listener.
  void removeEventListener(EventListener* listener);
  void removeEventListenersForType(EventListener::Type type);
  /// The scene-graph listeners of `node` (and of its descendants when `recursive`).
  void removeEventListenersForTarget(Node* node, bool recursive = false);
  void removeCustomEventListeners(const std::string& eventName);
  void removeAllEventListeners();
  void pauseEventListenersForTarget(Node* node, bool recursive = false);
  void resumeEventListenersForTarget(Node* node, bool recursive = false);
  /// Changes a fixed priority (not 0); ignored for scene-graph listeners.
  void setPriority(EventListener* listener, int fixedPriority);
  /// A disabled dispatcher delivers nothing (default enabled).
  void setEnabled(bool enabled) { enabled_ = enabled; }
  [[nodiscard]] bool isEnabled() const { return enabled_; }
  /// Whether any listener is registered under `listenerID`.
  [[nodiscard]] bool hasEventListener(const std::string& listenerID) const;

  /// Delivers `event` (touch events through the touch rules below).
  void dispatchEvent(Event* event);
  void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

  /// Drawing order changed somewhere (Node calls this on add, remove and reorder).
  void setDirtyForSceneGraph() { sceneGraphDirty_ = true; }

  // --- input injection (hosts and tests) ------------------------------------------------------
  /// One phase of touch `id` at `location` (GL design points). A began for an active id, or a
  /// moved/ended/cancelled for an unknown id, is refused with a log line. One-by-one listeners
  /// see the touch first, then all-at-once listeners see the touches nobody swallowed.
  void dispatchTouch(TouchPhase phase, int id, const Vec2& location);
  /// Began then ended at `location` with touch id 0.
  void tap(const Vec2& location);
  /// Key pressed then released.
  void press(KeyCode key);
  void dispatchKey(KeyCode key, bool pressed);
  void dispatchAcceleration(const Acceleration& acceleration);
  /// Active touches (began and not yet ended or cancelled).
  [[nodiscard]] std::size_t getActiveTouchCount() const;

  /// Drops every listener and active touch (test fixture).
  void reset();

 private:
  /// The checked common part of both registrations; `node` null for a fixed priority.
  void registerListener(EventListener* listener, Node* node, int fixedPriority);
  void setPausedForTarget(Node* node, bool recursive, bool paused);

  struct State;
  std::unique_ptr<State> state_;
  bool enabled_ = true;
  bool sceneGraphDirty_ = true;
};

}  // namespace engine
