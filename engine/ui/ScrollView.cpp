// ScrollView: the inner container, drag tracking, bounce, jumps and timed scrolls.
#include "engine/ui/ScrollView.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/events/Touch.h"

namespace engine::ui {
namespace {


// Scrolls by moving one inner container inside a clipped view. Children added to the view go into
// that container, which reports removals and size changes back so that subclasses can keep their
// own lists. Touches from the view and from widgets inside meet in interceptTouchEvent, which
// turns them into press, move and release steps that subclasses may replace. Drags, jumps and
// timed scrolls end in moveInnerContainer, which raises the scroll events. Along each axis the
// resting position lies between getMinPosition, which is zero or negative, and 0. Because y points
// up, the minimum y shows the top and 0 the bottom.
constexpr const char* kAutoScrollKey = "ui_scroll_view_auto_scroll";

// Slows towards the end: 1 - (1 - t)^3.
float attenuate(float t) {
  const float rest = 1.f - t;
  // Halfway through the time, t = 0.5 gives 1 - 0.125 = 0.875 of the distance.
  return 1.f - rest * rest * rest;
}

}  // namespace

/// The container of a scroll view's children; tells its owner when a child widget changes, so
/// list views can arrange their items again.
class ScrollView::InnerContainer final : public Layout {
 public:
  static InnerContainer* create(ScrollView* owner) {
    auto* inner = new InnerContainer();
    inner->owner_ = owner;
    return autoreleaseIfInitialised(inner, inner->init());
  }
  // Called when the view is destroyed, so a container that outlives it makes no calls to a dead
  // owner.
  void detachOwner() { owner_ = nullptr; }

  void removeChild(Node* child, bool cleanup) override {
    if (child == nullptr || child->getParent() != this) return;
    const RefPtr<Ref> keep(this);
    // The hook runs first, while the child is still attached; the layout is asked for after the
    // removal, when the child no longer counts.
    if (owner_ != nullptr) owner_->onInnerChildRemoving(child);
    Layout::removeChild(child, cleanup);
    if (owner_ != nullptr) owner_->onInnerChildLayoutChanged();
  }

  void removeAllChildrenWithCleanup(bool cleanup) override {
    const RefPtr<Ref> keep(this);
    if (owner_ != nullptr) {
      // The loop runs over a copy, so a hook that changes the children cannot disturb it.
      Vector<Node*> children(getChildren());
      for (Node* child : children) owner_->onInnerChildRemoving(child);
    }
    Layout::removeAllChildrenWithCleanup(cleanup);
    if (owner_ != nullptr) owner_->onInnerChildLayoutChanged();
  }

 protected:
  void onChildLayoutChanged(Widget* child) override {
    Layout::onChildLayoutChanged(child);
    if (owner_ != nullptr) owner_->onInnerChildLayoutChanged();
  }

 private:
  InnerContainer() = default;
  ScrollView* owner_ = nullptr;  // not retained: the owner holds this container as a child
};

ScrollView* ScrollView::create() {
  auto* view = new ScrollView();
  return autoreleaseIfInitialised(view, view->init());
}

ScrollView::~ScrollView() {
  if (inner_ != nullptr) static_cast<InnerContainer*>(inner_)->detachOwner();
}

bool ScrollView::init() {
  if (!Layout::init()) return false;
  inner_ = InnerContainer::create(this);
  if (inner_ == nullptr) return false;
  // The base version is named because this class's addChild would send the container into itself.
  Layout::addChild(inner_, 1, INVALID_TAG);
  setClippingEnabled(true);
  setTouchEnabled(true);
  return true;
}

void ScrollView::setDirection(Direction direction) { direction_ = direction; }

// --- children -----------------------------------------------------------------------------------

void ScrollView::addChild(Node* child, int localZOrder, int tag) {
  inner_->addChild(child, localZOrder, tag);
  // The hook lets a subclass list the child, which by now has the container as its parent.
  onInnerChildAdded(child);
}

void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
  inner_->addChild(child, localZOrder, name);
  onInnerChildAdded(child);
}

bool ScrollView::listInnerWidget(Vector<Widget*>& entries, Node* child, long index) {
  auto* widget = dynamic_cast<Widget*>(child);
  // Plain nodes, widgets that did not end up in the container and widgets already listed are
  // turned away, so an entry appears once.
  if (widget == nullptr || widget->getParent() != inner_ || entries.contains(widget)) return false;
  // A negative index or one past the end appends.
  if (index < 0 || static_cast<std::size_t>(index) >= entries.size()) {
    entries.pushBack(widget);
  } else {
    entries.insert(static_cast<std::size_t>(index), widget);
  }
  return true;
}

bool ScrollView::insertInnerWidget(Vector<Widget*>& entries, Widget* widget, long index,
                                   const char* caller) {
  if (widget == nullptr || widget->getParent() != nullptr) {
    log("%s: the widget is null or already has a parent", caller);
    return false;
  }
  // Adding straight to the container bypasses onInnerChildAdded, which in PageView would list the
  // widget at the end before the wanted index could be used.
  inner_->addChild(widget, widget->getLocalZOrder(), widget->getTag());
  return listInnerWidget(entries, widget, index);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
  if (child == inner_) return;  // the container lives as long as the view
  inner_->removeChild(child, cleanup);
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
  inner_->removeAllChildrenWithCleanup(cleanup);
}

// --- geometry -----------------------------------------------------------------------------------

const Size& ScrollView::getInnerContainerSize() const { return inner_->getContentSize(); }

const Vec2& ScrollView::getInnerContainerPosition() const { return inner_->getPosition(); }

Vec2 ScrollView::getMinPosition() const {
  const Size& view = getContentSize();
  const Size& inner = inner_->getContentSize();
  // A view 100 high with an inner height of 300 gives -200. An inner container smaller than the
  // view gives 0, so it cannot move.
  return {std::min(0.f, view.width - inner.width), std::min(0.f, view.height - inner.height)};
}

Vec2 ScrollView::clampPosition(const Vec2& position) const {
  const Vec2 min = getMinPosition();
  // The lower bound is never above 0, as std::clamp requires.
  return {std::clamp(position.x, min.x, 0.f), std::clamp(position.y, min.y, 0.f)};
}

void ScrollView::setInnerContainerSize(const Size& size) {
  const Size& view = getContentSize();
  const Size raised(std::max(size.width, view.width), std::max(size.height, view.height));
  const Vec2 position = inner_->getPosition();
  // The top edge is kept in place while the height changes. In a view 100 high, an inner height of
  // 300 at y = -200 has its top at 100; growing to 400 moves y to -300, so the content seen at the
  // top stays put.
  const float top = position.y + inner_->getContentSize().height;
  inner_->setContentSize(raised);
  inner_->setPosition(clampPosition(Vec2(position.x, top - raised.height)));
}

void ScrollView::setInnerContainerPosition(const Vec2& position) {
  moveInnerContainer(clampPosition(position));
}

void ScrollView::onSizeChanged() {
  Layout::onSizeChanged();
  // Setting the same size again raises it to the new view size if needed and brings the position
  // back into range. The null check covers a size change before init has made the container.
  if (inner_ != nullptr) setInnerContainerSize(inner_->getContentSize());
}

void ScrollView::emitEvent(EventType type) {
  if (!eventCallback_) return;
  // The copy keeps the function alive if the listener replaces itself while running.
  ccScrollViewCallback callback = eventCallback_;
  callback(this, type);
}

// Moves without clamping, so bounce and page positions pass through as given; callers that need
// the range clamp first.
void ScrollView::moveInnerContainer(const Vec2& position) {
  const Vec2 old = inner_->getPosition();
  if (position == old) return;
  // A listener may drop the last other reference to the view, and more events follow.
  const RefPtr<Ref> guard(this);
  inner_->setPosition(position);
  emitEvent(EventType::SCROLLING);
  const Vec2 min = getMinPosition();
  // Edge events are raised on arrival only. With a minimum of -200, a move from -150 to -200
  // raises SCROLL_TO_TOP, and a further move to -220 does not repeat it.
  if (old.y > min.y && position.y <= min.y) emitEvent(EventType::SCROLL_TO_TOP);
  if (old.y < 0.f && position.y >= 0.f) emitEvent(EventType::SCROLL_TO_BOTTOM);
  if (old.x < 0.f && position.x >= 0.f) emitEvent(EventType::SCROLL_TO_LEFT);
  if (old.x > min.x && position.x <= min.x) emitEvent(EventType::SCROLL_TO_RIGHT);
}

// --- jumps and timed scrolls --------------------------------------------------------------------

void ScrollView::jumpToTop() { scrollTowards(Vec2(getInnerContainerPosition().x, getMinPosition().y), 0.f, false); }
void ScrollView::jumpToBottom() { scrollTowards(Vec2(getInnerContainerPosition().x, 0.f), 0.f, false); }
void ScrollView::jumpToLeft() { scrollTowards(Vec2(0.f, getInnerContainerPosition().y), 0.f, false); }
void ScrollView::jumpToRight() { scrollTowards(Vec2(getMinPosition().x, getInnerContainerPosition().y), 0.f, false); }
void ScrollView::jumpToTopLeft() { scrollTowards(Vec2(0.f, getMinPosition().y), 0.f, false); }
void ScrollView::jumpToBottomRight() { scrollTowards(Vec2(getMinPosition().x, 0.f), 0.f, false); }
void ScrollView::jumpToPercentVertical(float percent) { scrollToPercentVertical(percent, 0.f, false); }
void ScrollView::jumpToPercentHorizontal(float percent) { scrollToPercentHorizontal(percent, 0.f, false); }
void ScrollView::jumpToPercentBothDirection(const Vec2& percent) { scrollToPercentBothDirection(percent, 0.f, false); }

void ScrollView::scrollToTop(float seconds, bool attenuated) {
  scrollTowards(Vec2(getInnerContainerPosition().x, getMinPosition().y), seconds, attenuated);
}

void ScrollView::scrollToBottom(float seconds, bool attenuated) {
  scrollTowards(Vec2(getInnerContainerPosition().x, 0.f), seconds, attenuated);
}

void ScrollView::scrollToLeft(float seconds, bool attenuated) {
  scrollTowards(Vec2(0.f, getInnerContainerPosition().y), seconds, attenuated);
}

void ScrollView::scrollToRight(float seconds, bool attenuated) {
  scrollTowards(Vec2(getMinPosition().x, getInnerContainerPosition().y), seconds, attenuated);
}

void ScrollView::scrollToPercentVertical(float percent, float seconds, bool attenuated) {
  // Percent counts from the top, where y is at its minimum: with -200, 0 percent gives -200, 25
  // gives -150 and 100 gives 0.
  const float y = getMinPosition().y * (1.f - std::clamp(percent, 0.f, 100.f) / 100.f);
  scrollTowards(Vec2(getInnerContainerPosition().x, y), seconds, attenuated);
}

void ScrollView::scrollToPercentHorizontal(float percent, float seconds, bool attenuated) {
  // Percent counts from the left, where x is 0: with a minimum of -200, 25 percent gives -50.
  const float x = getMinPosition().x * std::clamp(percent, 0.f, 100.f) / 100.f;
  scrollTowards(Vec2(x, getInnerContainerPosition().y), seconds, attenuated);
}

void ScrollView::scrollToPercentBothDirection(const Vec2& percent, float seconds, bool attenuated) {
  const Vec2 min = getMinPosition();
  const Vec2 target(min.x * std::clamp(percent.x, 0.f, 100.f) / 100.f,
                    min.y * (1.f - std::clamp(percent.y, 0.f, 100.f) / 100.f));
  scrollTowards(target, seconds, attenuated);
}

void ScrollView::scrollTowards(const Vec2& target, float seconds, bool attenuated) {
  // Clamping happens here and not in startAutoScroll, which takes its target as given.
  startAutoScroll(clampPosition(target), seconds, attenuated);
}

void ScrollView::startAutoScroll(const Vec2& target, float seconds, bool attenuated) {
  stopAutoScroll();
  // The jump functions arrive here with 0 seconds. The move is immediate and raises no
  // AUTOSCROLL_ENDED; it also keeps a zero duration out of the division in stepAutoScroll.
  if (seconds <= 0.f) {
    moveInnerContainer(target);
    return;
  }
  auto_ = AutoScroll{true, inner_->getPosition(), target, 0.f, seconds, attenuated};
  schedule([this](float dt) { stepAutoScroll(dt); }, 0.f, kAutoScrollKey);
}

void ScrollView::stopAutoScroll() {
  if (!auto_.active) return;
  auto_.active = false;
  unschedule(kAutoScrollKey);
}

void ScrollView::cleanup() {
  Layout::cleanup();
  // The scroll is dropped where it stands, without moving to its target or raising
  // AUTOSCROLL_ENDED.
  auto_.active = false;
}

void ScrollView::stepAutoScroll(float dt) {
  if (!auto_.active) return;
  const RefPtr<Ref> guard(this);
  auto_.elapsed += dt;
  const float t = std::min(1.f, auto_.elapsed / auto_.duration);
  const float progress = auto_.attenuated ? attenuate(t) : t;
  const Vec2 target = auto_.target;
  // The last step uses the target itself, so rounding cannot leave the container slightly off.
  moveInnerContainer(t >= 1.f ? target : auto_.start + (target - auto_.start) * progress);
  if (t >= 1.f && auto_.active) {
    stopAutoScroll();
    emitEvent(EventType::AUTOSCROLL_ENDED);
  }
}

// --- touch --------------------------------------------------------------------------------------

void ScrollView::trackTouch(Touch* touch) {
  trackedTouch_ = touch;
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
  if (touch == trackedTouch_) return false;  // a widget inside already reported this touch
  const RefPtr<Ref> guard(this);
  // A touch the base class refuses is not tracked.
  if (!Layout::onTouchBegan(touch, event)) return false;
  interceptTouchEvent(TouchEventType::BEGAN, this, touch);
  return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
  const RefPtr<Ref> guard(this);
  Layout::onTouchMoved(touch, event);
  interceptTouchEvent(TouchEventType::MOVED, this, touch);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
  const RefPtr<Ref> guard(this);
  // The base class handles the touch before the scroll logic, which may start a bounce or a page
  // turn.
  Layout::onTouchEnded(touch, event);
  interceptTouchEvent(TouchEventType::ENDED, this, touch);
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
  const RefPtr<Ref> guard(this);
  Layout::onTouchCancelled(touch, event);
  interceptTouchEvent(TouchEventType::CANCELED, this, touch);
}

// One touch is tracked at a time, and moves or ends of other touches are ignored. A cancel is
// handled like a release, so content pulled past an edge still returns.
void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
  const RefPtr<Ref> guard(this);
  switch (type) {
    case TouchEventType::BEGAN:
      // A new touch always takes over: a finger lost without an end must not block the view.
      trackTouch(touch);
      dragged_ = false;
      // From here the location always holds the last reported point, from which the next movement
      // is measured.
      lastTouchLocation_ = touch->getLocation();
      handlePressLogic(touch);
      break;
    case TouchEventType::MOVED: {
      if (touch != trackedTouch_) return;
      // Once the finger has strayed past the threshold the touch stays a drag until the next
      // press, even if the finger comes back to its start.
      if (!dragged_ && direction_ != Direction::NONE &&
          touch->getLocation().distance(touch->getStartLocation()) > kDragThreshold) {
        dragged_ = true;
      }
      if (dragged_) {
        // A widget pressed at the start of the drag stops looking pressed.
        sender->setHighlighted(false);
        // Both points are converted before subtracting, so the movement is in the view's own
        // units: at a scale of 2, a finger movement of 20 gives 10.
        Vec2 delta = convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(lastTouchLocation_);
        if (direction_ == Direction::VERTICAL) delta.x = 0.f;
        if (direction_ == Direction::HORIZONTAL) delta.y = 0.f;
        handleMoveLogic(touch, delta);
      }
      // Updated before the threshold is passed too, so the first drag step moves by the latest
      // movement and does not jump by the whole distance.
      lastTouchLocation_ = touch->getLocation();
      break;
    }
    case TouchEventType::ENDED:
    case TouchEventType::CANCELED:
      if (touch != trackedTouch_) return;
      // The release step runs while the touch is still tracked; dragged_ keeps its value until the
      // next press.
      handleReleaseLogic(touch);
      trackTouch(nullptr);
      break;
  }
}

// A finger put down during a timed scroll catches the content where it is.
void ScrollView::handlePressLogic(Touch*) { stopAutoScroll(); }

void ScrollView::handleMoveLogic(Touch*, const Vec2& delta) {
  const Vec2 target = inner_->getPosition() + delta;
  // With bounce on, the content may be pulled past its edges, and the release brings it back.
  moveInnerContainer(bounceEnabled_ ? target : clampPosition(target));
}

void ScrollView::handleReleaseLogic(Touch*) {
  const Vec2 position = inner_->getPosition();
  const Vec2 inside = clampPosition(position);
  // Content already in range stays where it was let go.
  if (position == inside) return;
  const Vec2 min = getMinPosition();
  const RefPtr<Ref> guard(this);
  if (position.y < min.y) emitEvent(EventType::BOUNCE_TOP);
  if (position.y > 0.f) emitEvent(EventType::BOUNCE_BOTTOM);
  if (position.x > 0.f) emitEvent(EventType::BOUNCE_LEFT);
  if (position.x < min.x) emitEvent(EventType::BOUNCE_RIGHT);
  // With a minimum y of -200, a release at -230 raises BOUNCE_TOP and slides back to -200.
  startAutoScroll(inside, kBounceSeconds, true);
}

}  // namespace engine::ui
