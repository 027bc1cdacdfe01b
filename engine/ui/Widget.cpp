// Widget: touch claiming and reporting, states, adaptive content size, layout parameter.
#include "engine/ui/Widget.h"

#include "engine/base/RefPtr.h"
#include "engine/events/Touch.h"
#include "engine/ui/LayoutParameter.h"
#include "engine/ui/detail/TouchBinding.h"

namespace engine::ui {

// Turns touches into highlight changes, listener reports and clicks, and keeps the content size in
// step with the picture or a given size. The touch binding calls the onTouch handlers, and later
// phases count only after onTouchBegan has claimed the touch. Each phase updates the highlight,
// goes to the widget ancestors and then to the widget's own listeners. Size changes meet in
// applyContentSize, which lets the subclass lay out its renderers before the parent is told.
Widget* Widget::create() {
  auto* widget = new Widget();
  return autoreleaseIfInitialised(widget, widget->init());
}

// The lambdas call virtual handlers through this, so subclass overrides run. The widget owns the
// binding, which keeps the captured pointer valid for the binding's life.
Widget::Widget()
    : touch_(std::make_unique<detail::TouchBinding>(
          this, true,
          detail::TouchBinding::Callbacks{
              [this](Touch* t, Event* e) { return onTouchBegan(t, e); },
              [this](Touch* t, Event* e) { onTouchMoved(t, e); },
              [this](Touch* t, Event* e) { onTouchEnded(t, e); },
              [this](Touch* t, Event* e) { onTouchCancelled(t, e); }})) {}

// Defined here because unique_ptr needs the full TouchBinding type to delete it, and the header
// only declares that type.
Widget::~Widget() = default;

bool Widget::init() {
  if (!Node::init()) return false;
  setAnchorPoint(Vec2(0.5f, 0.5f));
  return true;
}

void Widget::onEnter() {
  Node::onEnter();
  touch_->ownerEntered();
}

// --- touch --------------------------------------------------------------------------------------

void Widget::setTouchEnabled(bool enabled) { touch_->setEnabled(enabled); }

bool Widget::isTouchEnabled() const { return touch_->isEnabled(); }

void Widget::setSwallowTouches(bool swallow) { touch_->setSwallowTouches(swallow); }

bool Widget::isSwallowTouches() const { return touch_->isSwallowTouches(); }

bool Widget::isNodeAndAncestorsVisible(const Node* node) {
  for (; node != nullptr; node = node->getParent()) {
    if (!node->isVisible()) return false;
  }
  return true;
}

bool Widget::hitTest(const Vec2& worldPoint) const {
  const Vec2 local = convertToNodeSpace(worldPoint);
  const Size& size = getContentSize();
  return Rect(0.f, 0.f, size.width, size.height).containsPoint(local);
}

bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
  // Goes past the nearest clipping ancestor, since a point inside that one may still lie outside
  // another further up.
  for (Node* node = getParent(); node != nullptr; node = node->getParent()) {
    auto* widget = dynamic_cast<Widget*>(node);
    if (widget != nullptr && widget->isClippingChildren() && !widget->hitTest(worldPoint)) {
      return false;
    }
  }
  return true;
}

Widget* Widget::getWidgetParent() const {
  for (Node* node = getParent(); node != nullptr; node = node->getParent()) {
    if (auto* widget = dynamic_cast<Widget*>(node)) return widget;
  }
  return nullptr;
}

void Widget::propagateTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
  if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(type, sender, touch);
}

void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
  // The original sender is passed on unchanged; an ancestor with propagation off ends the chain
  // here.
  if (propagateTouchEvents_) propagateTouchEvent(type, sender, touch);
}

void Widget::emitTouchEvent(TouchEventType type) {
  if (!touchCallback_) return;
  ccWidgetTouchCallback callback = touchCallback_;  // the callback may replace itself
  callback(this, type);
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
  // Cleared first, so the later phases of a touch refused below are ignored.
  claimed_ = false;
  if (!enabled_ || !isTouchEnabled() || !isNodeAndAncestorsVisible(this)) return false;
  const Vec2 location = touch->getLocation();
  if (!hitTest(location) || !isClippingParentContainsPoint(location)) return false;
  claimed_ = true;
  touchBeganPosition_ = location;
  touchMovePosition_ = location;
  // Ancestors and listeners called below may drop the last reference to this widget, whose members
  // are still read between those calls.
  const RefPtr<Ref> guard(this);
  setHighlighted(true);
  if (propagateTouchEvents_) propagateTouchEvent(TouchEventType::BEGAN, this, touch);
  emitTouchEvent(TouchEventType::BEGAN);
  return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
  if (!claimed_) return;
  touchMovePosition_ = touch->getLocation();
  const RefPtr<Ref> guard(this);
  setHighlighted(hitTest(touchMovePosition_));
  if (propagateTouchEvents_) propagateTouchEvent(TouchEventType::MOVED, this, touch);
  emitTouchEvent(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
  if (!claimed_) return;
  claimed_ = false;
  touchEndPosition_ = touch->getLocation();
  const RefPtr<Ref> guard(this);
  // The end may come at a point no move reported.
  if (!hitTest(touchEndPosition_)) setHighlighted(false);
  if (propagateTouchEvents_) propagateTouchEvent(TouchEventType::ENDED, this, touch);
  // An ancestor may have taken the touch over (a drag became a scroll) and unhighlighted us.
  const bool releasedOver = highlighted_;
  setHighlighted(false);
  // The saved highlight decides, not a fresh hit test. If an ancestor cleared it while handling
  // ENDED, the widget's own listener gets CANCELED even with the touch still over the widget.
  if (releasedOver) {
    releaseUpEvent();
  } else {
    cancelUpEvent();
  }
}

void Widget::releaseUpEvent() {
  emitTouchEvent(TouchEventType::ENDED);
  // Looked up after ENDED was reported, so a click listener set or removed by the touch listener
  // already counts for this tap.
  if (clickCallback_) {
    ccWidgetClickCallback callback = clickCallback_;
    callback(this);
  }
}

void Widget::cancelUpEvent() { emitTouchEvent(TouchEventType::CANCELED); }

void Widget::onTouchCancelled(Touch* touch, Event*) {
  if (!claimed_) return;
  claimed_ = false;
  touchEndPosition_ = touch->getLocation();
  const RefPtr<Ref> guard(this);
  setHighlighted(false);
  if (propagateTouchEvents_) propagateTouchEvent(TouchEventType::CANCELED, this, touch);
  cancelUpEvent();
}

// --- states -------------------------------------------------------------------------------------

void Widget::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  // Stops new touches from being claimed; one claimed earlier still runs through its remaining
  // phases.
  enabled_ = enabled;
  onPressStateChanged();
}

void Widget::setBright(bool bright) {
  if (bright == bright_) return;
  bright_ = bright;
  onPressStateChanged();
}

void Widget::setHighlighted(bool highlighted) {
  if (highlighted == highlighted_) return;
  highlighted_ = highlighted;
  onPressStateChanged();
}

// --- size ---------------------------------------------------------------------------------------

void Widget::setContentSize(const Size& size) {
  customSize_ = size;
  ignoreSize_ = false;
  applyContentSize(size);
}

void Widget::applyContentSize(const Size& size) {
  // An unchanged size ends here, which keeps a parent that sets the same size again during its
  // layout from being notified in a loop.
  if (size == getContentSize()) return;
  // The base version is named because Widget::setContentSize would turn adapting off and call back
  // into this method.
  Node::setContentSize(size);
  onSizeChanged();
  notifyParentLayout();
}

void Widget::notifyParentLayout() {
  // Looks at the direct parent alone, unlike getWidgetParent: a plain node in between stops the
  // notice.
  if (auto* parent = dynamic_cast<Widget*>(getParent())) parent->onChildLayoutChanged(this);
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
  ignoreSize_ = ignore;
  applyContentSize(ignore ? getVirtualRendererSize() : customSize_);
}

Size Widget::getVirtualRendererSize() const { return Size::ZERO; }

void Widget::updateContentSizeFromRenderer() {
  if (ignoreSize_) {
    applyContentSize(getVirtualRendererSize());
  } else {
    onSizeChanged();  // the picture changed; the renderers fit it to the kept size again
  }
}

void Widget::setLayoutParameter(LayoutParameter* parameter) {
  // Passing the same object again does not trigger a new layout, even if its values have changed
  // since.
  if (parameter == layoutParameter_) return;
  layoutParameter_ = parameter;
  notifyParentLayout();
}

}  // namespace engine::ui
