// An input mixin for objects that take touches, keys and acceleration through overridable
// handlers, registered with fixed priorities. Engine thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/events/KeyCode.h"

namespace engine {
class Event;
class EventListener;
class Touch;
struct Acceleration;
}  // namespace engine

namespace zvk {

/// No base class; copying is refused (it owns its listeners).
class ZVKInputDelegate {
 public:
  ZVKInputDelegate();
  ZVKInputDelegate(const ZVKInputDelegate&) = delete;
  ZVKInputDelegate& operator=(const ZVKInputDelegate&) = delete;
  /// Removes the three listeners and switches the accelerometer off.
  virtual ~ZVKInputDelegate();

  [[nodiscard]] virtual bool isTouchEnabled() const { return m_bTouchEnabled; }
  /// Mode 1: one touch at a time (swallowing claimed touches); mode 0: all touches at once.
  virtual void setTouchEnabled(bool enabled);
  [[nodiscard]] virtual bool isAccelerometerEnabled() const { return m_bAccelerometerEnabled; }
  virtual void setAccelerometerEnabled(bool enabled);
  [[nodiscard]] virtual bool isKeypadEnabled() const { return m_bKeypadEnabled; }
  virtual void setKeypadEnabled(bool enabled);
  /// A changed mode or priority re-registers an enabled touch listener.
  virtual void setTouchMode(int32_t mode);
  [[nodiscard]] virtual int32_t getTouchMode() const { return m_iTouchMode; }
  virtual void setTouchPriority(int32_t priority);
  [[nodiscard]] virtual int32_t getTouchPriority() const { return m_iTouchPriority; }

  // Handlers: nothing by default; the single-touch began handler claims the touch.
  virtual void onAcceleration(engine::Acceleration* acceleration, engine::Event* event);
  virtual void onKeyPressed(engine::KeyCode keyCode, engine::Event* event);
  virtual void onKeyReleased(engine::KeyCode keyCode, engine::Event* event);
  virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
  virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
  virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
  virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);
  virtual void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
  virtual void onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event);
  virtual void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event);
  virtual void onTouchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event* event);

 private:
  /// Unregisters and releases `listener` (null: nothing).
  static void dropListener(engine::RefPtr<engine::EventListener>& listener);
  /// Registers the touch listener afresh for a changed mode or priority, when enabled.
  void reregisterTouch();

 private:
  bool m_bTouchEnabled = false;
  engine::RefPtr<engine::EventListener> m_pTouchListener;  // while registered
  bool m_bAccelerometerEnabled = false;
  engine::RefPtr<engine::EventListener> m_pAccelerationListener;  // while registered
  bool m_bKeypadEnabled = false;
  engine::RefPtr<engine::EventListener> m_pKeyListener;  // while registered
  int32_t m_iTouchPriority = -1;
  int32_t m_iTouchMode = 0;
};

}  // namespace zvk
