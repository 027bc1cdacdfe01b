// The input mixin.
#include "zvk/ZVKInputDelegate.h"

#include "engine/device/Device.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerAcceleration.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/scene/Director.h"

namespace zvk {
namespace {

// Turns a delegate's enable flags into engine event listeners and passes their callbacks on to the
// virtual handlers at the end. A setter that sees a change stores the flag, drops the old listener
// and, when enabling, creates a new one whose lambdas capture this and registers it with the
// dispatcher returned here. Touch mode and priority are read at the moment touch is enabled, so
// changing either on a live listener goes through reregisterTouch. Because the lambdas hold a bare
// pointer, the destructor has to unregister the listeners before the object goes.
engine::EventDispatcher* dispatcher() {
  return engine::Director::getInstance()->getEventDispatcher();
}

}  // namespace

ZVKInputDelegate::ZVKInputDelegate() = default;

ZVKInputDelegate::~ZVKInputDelegate() {
  dropListener(m_pTouchListener);
  dropListener(m_pKeyListener);
  dropListener(m_pAccelerationListener);
  // Guarded by the flag, so destroying a delegate that has not switched the accelerometer on
  // leaves the device setting alone.
  if (m_bAccelerometerEnabled) engine::Device::setAccelerometerEnabled(false);
}

void ZVKInputDelegate::dropListener(engine::RefPtr<engine::EventListener>& listener) {
  if (listener == nullptr) return;
  // Unregistering comes before the reset, while the pointer still names the listener; the null
  // left behind makes a second call do nothing.
  dispatcher()->removeEventListener(listener);
  listener.reset();
}

void ZVKInputDelegate::setTouchEnabled(bool enabled) {
  // A repeated value returns here and keeps the present registration, which is why reregisterTouch
  // has to switch off first.
  if (enabled == m_bTouchEnabled) return;
  m_bTouchEnabled = enabled;
  dropListener(m_pTouchListener);
  if (!enabled) return;
  // Just the value 1 selects single touches; 0 and any other number take the all-at-once branch.
  if (m_iTouchMode == 1) {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) {
      return onTouchBegan(t, e);
    };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) {
      onTouchCancelled(t, e);
    };
    m_pTouchListener = listener;
  } else {
    auto* listener = engine::EventListenerTouchAllAtOnce::create();
    using Touches = const std::vector<engine::Touch*>&;
    listener->onTouchesBegan = [this](Touches t, engine::Event* e) { onTouchesBegan(t, e); };
    listener->onTouchesMoved = [this](Touches t, engine::Event* e) { onTouchesMoved(t, e); };
    listener->onTouchesEnded = [this](Touches t, engine::Event* e) { onTouchesEnded(t, e); };
    listener->onTouchesCancelled = [this](Touches t, engine::Event* e) {
      onTouchesCancelled(t, e);
    };
    m_pTouchListener = listener;
  }
  dispatcher()->addEventListenerWithFixedPriority(m_pTouchListener, m_iTouchPriority);
}

void ZVKInputDelegate::setTouchMode(int32_t mode) {
  if (mode == m_iTouchMode) return;
  m_iTouchMode = mode;
  reregisterTouch();
}

void ZVKInputDelegate::setTouchPriority(int32_t priority) {
  if (priority == m_iTouchPriority) return;
  m_iTouchPriority = priority;
  // With touch off this does nothing, and the stored priority is picked up by the next
  // setTouchEnabled(true).
  reregisterTouch();
}

void ZVKInputDelegate::reregisterTouch() {
  if (!m_bTouchEnabled) return;
  // Both calls are needed, since setTouchEnabled(true) alone would return early on the unchanged
  // flag. They are virtual, so an override sees the off and the on.
  setTouchEnabled(false);
  setTouchEnabled(true);
}

void ZVKInputDelegate::setKeypadEnabled(bool enabled) {
  if (enabled == m_bKeypadEnabled) return;
  m_bKeypadEnabled = enabled;
  dropListener(m_pKeyListener);
  if (!enabled) return;
  auto* listener = engine::EventListenerKeyboard::create();
  listener->onKeyPressed = [this](engine::KeyCode k, engine::Event* e) { onKeyPressed(k, e); };
  listener->onKeyReleased = [this](engine::KeyCode k, engine::Event* e) { onKeyReleased(k, e); };
  m_pKeyListener = listener;
  dispatcher()->addEventListenerWithFixedPriority(m_pKeyListener, -1);
}

void ZVKInputDelegate::setAccelerometerEnabled(bool enabled) {
  if (enabled == m_bAccelerometerEnabled) return;
  m_bAccelerometerEnabled = enabled;
  dropListener(m_pAccelerationListener);
  // The device follows the flag in both directions, so this stands before the early return for
  // disabling.
  engine::Device::setAccelerometerEnabled(enabled);
  if (!enabled) return;
  m_pAccelerationListener = engine::EventListenerAcceleration::create(
      [this](engine::Acceleration* a, engine::Event* e) { onAcceleration(a, e); });
  dispatcher()->addEventListenerWithFixedPriority(m_pAccelerationListener, -1);
}

void ZVKInputDelegate::onAcceleration(engine::Acceleration*, engine::Event*) {}
void ZVKInputDelegate::onKeyPressed(engine::KeyCode, engine::Event*) {}
void ZVKInputDelegate::onKeyReleased(engine::KeyCode, engine::Event*) {}
bool ZVKInputDelegate::onTouchBegan(engine::Touch*, engine::Event*) {
  // Returning true claims the touch; a subclass that wants to let some touches pass overrides this
  // and returns false for them.
  return true;
}
void ZVKInputDelegate::onTouchMoved(engine::Touch*, engine::Event*) {}
void ZVKInputDelegate::onTouchEnded(engine::Touch*, engine::Event*) {}
void ZVKInputDelegate::onTouchCancelled(engine::Touch*, engine::Event*) {}
void ZVKInputDelegate::onTouchesBegan(const std::vector<engine::Touch*>&, engine::Event*) {}
void ZVKInputDelegate::onTouchesMoved(const std::vector<engine::Touch*>&, engine::Event*) {}
void ZVKInputDelegate::onTouchesEnded(const std::vector<engine::Touch*>&, engine::Event*) {}
void ZVKInputDelegate::onTouchesCancelled(const std::vector<engine::Touch*>&, engine::Event*) {}

}  // namespace zvk
