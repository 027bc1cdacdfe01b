// The events the EventDispatcher delivers: touches, keys, acceleration and named custom events.
// Events live on the dispatching caller's stack; listeners must not keep them.
#pragma once

#include <string>
#include <vector>

#include "engine/events/KeyCode.h"
#include "engine/events/Touch.h"

namespace engine {

class Node;

class Event {
 public:
  enum class Type { TOUCH, KEYBOARD, ACCELERATION, CUSTOM };

  explicit Event(Type type) : type_(type) {}
  virtual ~Event() = default;

  [[nodiscard]] Type getType() const { return type_; }
  /// No later listener receives this event.
  void stopPropagation() { stopped_ = true; }
  [[nodiscard]] bool isStopped() const { return stopped_; }
  /// The node of the scene-graph listener being called (null for fixed-priority listeners).
  [[nodiscard]] Node* getCurrentTarget() const { return currentTarget_; }
  void setCurrentTarget(Node* node) { currentTarget_ = node; }

 private:
  Type type_;
  bool stopped_ = false;
  Node* currentTarget_ = nullptr;
};

class EventTouch : public Event {
 public:
  explicit EventTouch(TouchPhase phase) : Event(Type::TOUCH), phase_(phase) {}
  [[nodiscard]] TouchPhase getEventCode() const { return phase_; }
  [[nodiscard]] const std::vector<Touch*>& getTouches() const { return touches_; }
  void setTouches(const std::vector<Touch*>& touches) { touches_ = touches; }

 private:
  TouchPhase phase_;
  std::vector<Touch*> touches_;  // not retained; valid during dispatch
};

class EventKeyboard : public Event {
 public:
  EventKeyboard(KeyCode keyCode, bool pressed)
      : Event(Type::KEYBOARD), keyCode_(keyCode), pressed_(pressed) {}
  [[nodiscard]] KeyCode getKeyCode() const { return keyCode_; }
  [[nodiscard]] bool isPressed() const { return pressed_; }

 private:
  KeyCode keyCode_;
  bool pressed_;
};

/// Device acceleration in g along each axis, with a timestamp in seconds.
struct Acceleration {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  double timestamp = 0.0;
};

class EventAcceleration : public Event {
 public:
  explicit EventAcceleration(const Acceleration& acc) : Event(Type::ACCELERATION), acc_(acc) {}
  [[nodiscard]] const Acceleration& getAcceleration() const { return acc_; }

 private:
  Acceleration acc_;
};

/// A named event with an opaque payload.
class EventCustom : public Event {
 public:
  explicit EventCustom(const std::string& eventName) : Event(Type::CUSTOM), name_(eventName) {}
  [[nodiscard]] const std::string& getEventName() const { return name_; }
  /// Not owned; valid during dispatch.
  [[nodiscard]] void* getUserData() const { return userData_; }
  void setUserData(void* data) { userData_ = data; }

 private:
  std::string name_;
  void* userData_ = nullptr;
};

}  // namespace engine
