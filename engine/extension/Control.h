// The base of extension controls: enabled / selected / highlighted states, a swallowing touch
// listener at the control's scene-graph priority, and handlers registered per control event.
// Engine thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {
class Event;
class Touch;
}  // namespace engine

namespace engine::ui::detail {
class TouchBinding;
}

namespace engine::extension {

/// Anchor (0.5, 0.5). Touch-enabled from creation; ignores touches while disabled or while it
/// or an ancestor is invisible.
class Control : public Node {
 public:
  /// Control events, as bits so that one handler can take several.
  enum class EventType : unsigned {
    TOUCH_DOWN = 1u << 0,
    DRAG_INSIDE = 1u << 1,
    DRAG_OUTSIDE = 1u << 2,
    DRAG_ENTER = 1u << 3,
    DRAG_EXIT = 1u << 4,
    TOUCH_UP_INSIDE = 1u << 5,
    TOUCH_UP_OUTSIDE = 1u << 6,
    TOUCH_CANCEL = 1u << 7,
    VALUE_CHANGED = 1u << 8,
  };
  /// sender is the control; `event` the single event being sent.
  using Handler = std::function<void(Ref* sender, EventType event)>;

  bool init() override;

  /// Calls `action` for each event in `events`. `target` (not retained) only identifies the
  /// registration for removeTargetWithActionForControlEvents; it may be null.
  void addTargetWithActionForControlEvents(Ref* target, const Handler& action, EventType events);
  /// Removes the registrations of `target` for the events in `events`.
  void removeTargetWithActionForControlEvents(Ref* target, EventType events);
  /// Calls the handlers of each event in `events`, in order of registration. Warning: handlers
  /// may remove or release the control.
  void sendActionsForControlEvents(EventType events);

  /// A disabled control ignores touches. Default enabled.
  virtual void setEnabled(bool enabled);
  [[nodiscard]] bool isEnabled() const { return enabled_; }
  virtual void setSelected(bool selected) { selected_ = selected; }
  [[nodiscard]] bool isSelected() const { return selected_; }
  virtual void setHighlighted(bool highlighted) { highlighted_ = highlighted; }
  [[nodiscard]] bool isHighlighted() const { return highlighted_; }

  void setTouchEnabled(bool enabled);
  [[nodiscard]] bool isTouchEnabled() const;
  /// Whether the touch lies on the control (its bounding box in the parent).
  [[nodiscard]] virtual bool isTouchInside(const Touch* touch) const;
  /// The touch location in the control's space.
  [[nodiscard]] Vec2 getTouchLocation(const Touch* touch) const;

  virtual bool onTouchBegan(Touch* touch, Event* event);
  virtual void onTouchMoved(Touch* touch, Event* event);
  virtual void onTouchEnded(Touch* touch, Event* event);
  virtual void onTouchCancelled(Touch* touch, Event* event);

  void onEnter() override;

 protected:
  Control();
  ~Control() override;
  /// Whether a touch may begin now (enabled, touch-enabled, visible with its ancestors).
  [[nodiscard]] bool canTakeTouch() const;

 private:
  struct Registration {
    Ref* target = nullptr;  // not retained
    Handler action;
    unsigned events = 0;
  };

  std::unique_ptr<ui::detail::TouchBinding> touch_;
  std::vector<Registration> registrations_;
  bool enabled_ = true;
  bool selected_ = false;
  bool highlighted_ = false;
};

constexpr Control::EventType operator|(Control::EventType a, Control::EventType b) {
  return static_cast<Control::EventType>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

}  // namespace engine::extension
