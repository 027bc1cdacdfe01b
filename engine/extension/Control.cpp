// Control: states, touch binding and event handlers.
#include "engine/extension/Control.h"

#include <algorithm>

#include "engine/base/RefPtr.h"
#include "engine/events/Touch.h"
#include "engine/ui/Widget.h"
#include "engine/ui/detail/TouchBinding.h"

namespace engine::extension {

// Turns touches on the control into control events and passes them to registered handlers. The
// TouchBinding made here calls the four touch methods, which update the highlight and then call
// sendActionsForControlEvents. That walks registrations_, whose entries each hold a mask of the
// events they want. The highlight flag also serves as the memory of whether the touch last lay
// inside, which onTouchMoved compares with the new position.
Control::Control()
    : touch_(std::make_unique<ui::detail::TouchBinding>(
          this, true,
          ui::detail::TouchBinding::Callbacks{
              [this](Touch* t, Event* e) { return onTouchBegan(t, e); },
              [this](Touch* t, Event* e) { onTouchMoved(t, e); },
              [this](Touch* t, Event* e) { onTouchEnded(t, e); },
              [this](Touch* t, Event* e) { onTouchCancelled(t, e); }})) {}

Control::~Control() = default;

bool Control::init() {
  if (!Node::init()) return false;
  setAnchorPoint(Vec2(0.5f, 0.5f));
  setTouchEnabled(true);
  return true;
}

void Control::onEnter() {
  Node::onEnter();
  touch_->ownerEntered();
}

void Control::addTargetWithActionForControlEvents(Ref* target, const Handler& action,
                                                  EventType events) {
  if (!action) return;
  registrations_.push_back(Registration{target, action, static_cast<unsigned>(events)});
}

void Control::removeTargetWithActionForControlEvents(Ref* target, EventType events) {
  const auto mask = static_cast<unsigned>(events);
  for (Registration& registration : registrations_) {
    // Clears just these bits: a registration for TOUCH_DOWN and DRAG_ENTER (1 | 8 = 9) keeps 1
    // when DRAG_ENTER goes, and is erased below once its mask is 0.
    if (registration.target == target) registration.events &= ~mask;
  }
  registrations_.erase(std::remove_if(registrations_.begin(), registrations_.end(),
                                      [](const Registration& r) { return r.events == 0; }),
                       registrations_.end());
}

void Control::sendActionsForControlEvents(EventType events) {
  // Keeps the control alive until the loop ends, since a handler may release it while
  // registrations_ is still to be read for the next bit.
  const RefPtr<Ref> guard(this);
  const auto mask = static_cast<unsigned>(events);
  // Sends in ascending bit order: a mask of 33 gives TOUCH_DOWN (1), then TOUCH_UP_INSIDE (32).
  // The test for 0 ends the loop when the shift drops the top bit, where bit <= mask alone would
  // stay true.
  for (unsigned bit = 1; bit != 0 && bit <= mask; bit <<= 1) {
    if ((mask & bit) == 0) continue;
    // A snapshot: handlers may add or remove registrations.
    const std::vector<Registration> registrations = registrations_;
    // A registration removed by a handler is still called for this bit, but not for later ones,
    // which take a fresh copy.
    for (const Registration& registration : registrations) {
      if ((registration.events & bit) != 0) registration.action(this, static_cast<EventType>(bit));
    }
  }
}

void Control::setEnabled(bool enabled) { enabled_ = enabled; }

void Control::setTouchEnabled(bool enabled) { touch_->setEnabled(enabled); }

bool Control::isTouchEnabled() const { return touch_->isEnabled(); }

bool Control::canTakeTouch() const {
  return enabled_ && isTouchEnabled() && ui::Widget::isNodeAndAncestorsVisible(this);
}

Vec2 Control::getTouchLocation(const Touch* touch) const {
  return convertToNodeSpace(touch->getLocation());
}

bool Control::isTouchInside(const Touch* touch) const {
  const Vec2 local = getTouchLocation(touch);
  const Size& size = getContentSize();
  return Rect(0.f, 0.f, size.width, size.height).containsPoint(local);
}

bool Control::onTouchBegan(Touch* touch, Event*) {
  if (!canTakeTouch() || !isTouchInside(touch)) return false;
  setHighlighted(true);
  sendActionsForControlEvents(EventType::TOUCH_DOWN);
  return true;
}

void Control::onTouchMoved(Touch* touch, Event*) {
  const bool inside = isTouchInside(touch);
  // Read before setHighlighted overwrites it; a move that crosses into the control sends
  // DRAG_ENTER and then DRAG_INSIDE.
  const bool wasInside = isHighlighted();
  setHighlighted(inside);
  if (inside && !wasInside) sendActionsForControlEvents(EventType::DRAG_ENTER);
  if (!inside && wasInside) sendActionsForControlEvents(EventType::DRAG_EXIT);
  sendActionsForControlEvents(inside ? EventType::DRAG_INSIDE : EventType::DRAG_OUTSIDE);
}

void Control::onTouchEnded(Touch* touch, Event*) {
  setHighlighted(false);
  sendActionsForControlEvents(isTouchInside(touch) ? EventType::TOUCH_UP_INSIDE
                                                   : EventType::TOUCH_UP_OUTSIDE);
}

void Control::onTouchCancelled(Touch*, Event*) {
  setHighlighted(false);
  sendActionsForControlEvents(EventType::TOUCH_CANCEL);
}

}  // namespace engine::extension
