// The listener base: a kind, an enabled flag, and the registration the EventDispatcher keeps
// (a fixed priority, or the node whose drawing order gives its scene-graph priority).
#pragma once

#include <cstddef>
#include <string>

#include "engine/base/Ref.h"

namespace engine {

class Node;

class EventListener : public Ref {
 public:
  enum class Type { TOUCH_ONE_BY_ONE, TOUCH_ALL_AT_ONCE, KEYBOARD, ACCELERATION, CUSTOM };

  [[nodiscard]] Type getType() const { return type_; }
  /// The dispatch group: one per kind, one per event name for custom listeners.
  [[nodiscard]] const std::string& getListenerID() const { return listenerID_; }
  /// A disabled listener receives nothing (default enabled).
  void setEnabled(bool enabled) { enabled_ = enabled; }
  [[nodiscard]] bool isEnabled() const { return enabled_; }
  /// Whether it has callbacks to call; an unusable listener is refused by the dispatcher.
  [[nodiscard]] virtual bool checkAvailable() const = 0;
  [[nodiscard]] virtual EventListener* clone() const = 0;

  // Registration, kept by the EventDispatcher.
  [[nodiscard]] bool isRegistered() const { return registered_; }
  void setRegistered(bool on) { registered_ = on; }
  [[nodiscard]] bool isPaused() const { return paused_; }
  void setPaused(bool on) { paused_ = on; }
  /// 0 for scene-graph listeners.
  [[nodiscard]] int getFixedPriority() const { return fixedPriority_; }
  void setFixedPriority(int priority) { fixedPriority_ = priority; }
  /// The node of a scene-graph listener, or null.
  [[nodiscard]] Node* getAssociatedNode() const { return node_; }
  void setAssociatedNode(Node* node) { node_ = node; }
  /// Where the dispatcher keeps it in its registration list, so removal finds it at once.
  [[nodiscard]] std::size_t getRegistrationSlot() const { return slot_; }
  void setRegistrationSlot(std::size_t slot) { slot_ = slot; }

 protected:
  EventListener(Type type, const std::string& listenerID) : type_(type), listenerID_(listenerID) {}

 private:
  Type type_;
  std::string listenerID_;
  bool enabled_ = true;
  bool registered_ = false;
  bool paused_ = false;
  int fixedPriority_ = 0;
  Node* node_ = nullptr;  // not retained: the node's cleanup or destruction removes the listener
  std::size_t slot_ = 0;
};

}  // namespace engine
