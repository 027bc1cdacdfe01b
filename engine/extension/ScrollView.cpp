// Extension ScrollView: container and offset, non-swallowing drag tracking, sliding after a
// release, animated offsets and relocation into range.
#include "engine/extension/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/events/Touch.h"
#include "engine/ui/Widget.h"
#include "engine/ui/detail/TouchBinding.h"

namespace engine::extension {
namespace {


// Sliding and animated offsets are scheduled under separate keys, so one can be cancelled without
// the other.
constexpr const char* kDecelerateKey = "extension_scroll_view_decelerate";
constexpr const char* kAnimateKey = "extension_scroll_view_animate";
// The reference frame the sliding rates are given for.
constexpr float kFramesPerSecond = 60.f;
// Sliding past an edge stops once it is this fraction of the view beyond the range.
constexpr float kOvershootFraction = 1.f / 3.f;

}  // namespace

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
  auto* view = new ScrollView();
  return autoreleaseIfInitialised(view, view->initWithViewSize(viewSize, container));
}

ScrollView* ScrollView::create() { return create(Size(200.f, 200.f), nullptr); }

// The callbacks go through the virtual touch handlers, so a subclass that overrides onTouchBegan
// and the others receives the touches.
ScrollView::ScrollView()
    : touch_(std::make_unique<ui::detail::TouchBinding>(
          this, false,
          ui::detail::TouchBinding::Callbacks{
              [this](Touch* t, Event* e) { return onTouchBegan(t, e); },
              [this](Touch* t, Event* e) { onTouchMoved(t, e); },
              [this](Touch* t, Event* e) { onTouchEnded(t, e); },
              [this](Touch* t, Event* e) { onTouchCancelled(t, e); }})) {}

// Defined here because the header only declares TouchBinding, and the unique_ptr needs the full
// type to delete it.
ScrollView::~ScrollView() = default;

bool ScrollView::init() { return initWithViewSize(Size(200.f, 200.f), nullptr); }

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
  if (!Node::init()) return false;
  if (container != nullptr && container->getParent() != nullptr) {
    log("ScrollView: the container already has a parent; give a node that is not in a tree");
    return false;
  }
  Node* adopted = container != nullptr ? container : Node::create();
  // A container of the view's own size makes the offset range just (0, 0) until setContentSize
  // enlarges it.
  if (container == nullptr) adopted->setContentSize(viewSize);
  adoptContainer(adopted);
  setViewSize(viewSize);
  setTouchEnabled(true);
  return true;
}

// --- view and container -------------------------------------------------------------------------

void ScrollView::setViewSize(const Size& size) {
  viewSize_ = size;
  // The call names Node because this class's setContentSize resizes the container instead.
  Node::setContentSize(size);
}

void ScrollView::setContainer(Node* container) {
  if (container == nullptr || container->getParent() != nullptr) {
    log("ScrollView::setContainer: the container is null or already has a parent");
    return;
  }
  if (container == container_) return;
  // A slide or animation begun for the old container would otherwise go on and move the new one
  // away from (0, 0).
  stopMotion();
  Node::removeChild(container_, true);
  adoptContainer(container);
  onScroll();
}

void ScrollView::adoptContainer(Node* container) {
  container_ = container;
  // The offset is the container's bottom-left corner whatever node it is: a label or a sprite
  // would otherwise sit half its size off.
  container_->setIgnoreAnchorPointForPosition(false);
  container_->setAnchorPoint(Vec2::ZERO);
  container_->setPosition(Vec2::ZERO);
  // Node's addChild is named because this class's override returns without adding when the child
  // is the container.
  Node::addChild(container_, 0, INVALID_TAG);
}

void ScrollView::setContentSize(const Size& size) {
  if (container_ != nullptr) container_->setContentSize(size);
}

const Size& ScrollView::getContentSize() const { return container_->getContentSize(); }

void ScrollView::addChild(Node* child, int localZOrder, int tag) {
  if (child == container_) return;
  container_->addChild(child, localZOrder, tag);
}

void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
  if (child == container_) return;
  container_->addChild(child, localZOrder, name);
}

// --- offset -------------------------------------------------------------------------------------

Vec2 ScrollView::getContentOffset() const { return container_->getPosition(); }

// Uses the scaled size: a view 200 wide over a container 150 wide at scale 2 gives -100. The
// result is positive when the container is smaller than the view, and clampOffset tells the two
// cases apart by that sign.
Vec2 ScrollView::minContainerOffset() const {
  const Size& size = container_->getContentSize();
  return {viewSize_.width - size.width * container_->getScaleX(),
          viewSize_.height - size.height * container_->getScaleY()};
}

// An axis outside the direction passes through unchanged. With a view 200 high and a container 120
// high, min.y is 80 and y becomes 80, so the container fills 80 to 200 and touches the top. On x a
// small container goes to 0, the left edge.
Vec2 ScrollView::clampOffset(const Vec2& offset) const {
  const Vec2 min = minContainerOffset();
  Vec2 result = offset;
  if (direction_ == Direction::HORIZONTAL || direction_ == Direction::BOTH) {
    result.x = min.x <= 0.f ? std::clamp(result.x, min.x, 0.f) : 0.f;
  }
  if (direction_ == Direction::VERTICAL || direction_ == Direction::BOTH) {
    result.y = min.y <= 0.f ? std::clamp(result.y, min.y, 0.f) : min.y;
  }
  return result;
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
  if (animated) {
    setContentOffsetInDuration(offset, kRelocateSeconds);
    return;
  }
  moveContainer(bounceable_ ? offset : clampOffset(offset));
}

void ScrollView::moveContainer(const Vec2& offset) {
  // The delegate called by onScroll may drop the last reference to the view, so it is held until
  // the call returns.
  const RefPtr<Ref> guard(this);
  container_->setPosition(offset);
  onScroll();
}

void ScrollView::onScroll() {
  if (delegate_ != nullptr) delegate_->scrollViewDidScroll(this);
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float seconds) {
  unschedule(kAnimateKey);
  animation_.active = false;
  // Besides jumping at once, this keeps a zero duration out of the division in stepAnimation.
  if (seconds <= 0.f) {
    moveContainer(offset);
    return;
  }
  // The start is the current offset, so replacing an animation halfway continues from where the
  // container stands.
  animation_ = Animation{true, getContentOffset(), offset, 0.f, seconds};
  schedule([this](float dt) { stepAnimation(dt); }, 0.f, kAnimateKey);
}

void ScrollView::stepAnimation(float dt) {
  if (!animation_.active) return;
  const RefPtr<Ref> guard(this);
  animation_.elapsed += dt;
  // Progress is linear and capped at 1, so a long last frame lands on the target exactly. Going
  // from 0 to -300 over 0.15 s, the container is at -100 after 0.05 s.
  const float t = std::min(1.f, animation_.elapsed / animation_.duration);
  if (t >= 1.f) {
    // The animation is ended before the last move, so a new one started by the delegate from
    // scrollViewDidScroll is not cancelled here.
    animation_.active = false;
    unschedule(kAnimateKey);
  }
  moveContainer(animation_.start + (animation_.target - animation_.start) * t);
}

void ScrollView::relocateContainer(bool animated) {
  const Vec2 offset = getContentOffset();
  const Vec2 inside = clampOffset(offset);
  // Nothing is moved or reported when the offset is already within range.
  if (inside != offset) setContentOffset(inside, animated);
}

void ScrollView::stopMotion() {
  if (decelerating_) unschedule(kDecelerateKey);
  decelerating_ = false;
  if (animation_.active) unschedule(kAnimateKey);
  animation_.active = false;
}

void ScrollView::stepDeceleration(float dt) {
  const RefPtr<Ref> guard(this);
  // Time is turned into 1/60 s frames so that the slide hardly depends on the frame rate. A step
  // of 1/30 s counts as 2 frames: it moves twice scrollDistance_, then multiplies it by 0.95
  // squared, about 0.9.
  const float frames = dt * kFramesPerSecond;
  setContentOffset(getContentOffset() + scrollDistance_ * frames);
  scrollDistance_ *= std::pow(kDecelerationPerFrame, frames);
  const Vec2 offset = getContentOffset();
  // How far the container lies outside its range, zero while inside. With a view 300 wide, the
  // slide ends once it is more than 100 past an edge, and relocateContainer then brings it back.
  const Vec2 overshoot = offset - clampOffset(offset);
  const bool tooFar = std::fabs(overshoot.x) > viewSize_.width * kOvershootFraction ||
                      std::fabs(overshoot.y) > viewSize_.height * kOvershootFraction;
  if (scrollDistance_.length() < kStopSpeed || tooFar) {
    unschedule(kDecelerateKey);
    decelerating_ = false;
    relocateContainer(true);
  }
}

bool ScrollView::isNodeVisible(const Node* node) const {
  if (node == nullptr || node->getParent() == nullptr) return false;
  // The bounding box is in the parent's space, so it is the parent's transform that takes it to
  // scene space, where getViewRect also lies. This tests overlap alone, not the node's visible
  // flag.
  const Rect box = node->getParent()->getNodeToWorldTransform().applyToRect(node->getBoundingBox());
  return getViewRect().intersectsRect(box);
}

Rect ScrollView::getViewRect() const {
  return getNodeToWorldTransform().applyToRect(Rect(0.f, 0.f, viewSize_.width, viewSize_.height));
}

// --- touch --------------------------------------------------------------------------------------

void ScrollView::setTouchEnabled(bool enabled) {
  touch_->setEnabled(enabled);
  if (!enabled) {
    trackTouch(nullptr);
    touchMoved_ = false;
  }
}

bool ScrollView::isTouchEnabled() const { return touch_->isEnabled(); }

void ScrollView::trackTouch(Touch* touch) {
  // The member is a RefPtr, so the touch stays alive while tracked and the pointer comparisons in
  // the handlers cannot match a new touch at a reused address.
  trackedTouch_ = touch;
}

Vec2 ScrollView::alongDirection(const Vec2& delta) const {
  switch (direction_) {
    case Direction::HORIZONTAL:
      return {delta.x, 0.f};
    case Direction::VERTICAL:
      return {0.f, delta.y};
    case Direction::BOTH:
      return delta;
    case Direction::NONE:
      break;
  }
  return Vec2::ZERO;
}

bool ScrollView::onTouchBegan(Touch* touch, Event*) {
  // A second finger is turned away while one touch is tracked, so the drag state below belongs to
  // a single touch.
  if (!isTouchEnabled() || trackedTouch_ != nullptr) return false;
  if (!ui::Widget::isNodeAndAncestorsVisible(this)) return false;
  if (!getViewRect().containsPoint(touch->getLocation())) return false;
  // Touching the view catches a slide or animation where it is, possibly out of range; the end or
  // cancel handler brings it back.
  stopMotion();
  trackTouch(touch);
  touchPoint_ = convertToNodeSpace(touch->getLocation());
  touchMoved_ = false;
  scrollDistance_ = Vec2::ZERO;
  return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event*) {
  if (touch != trackedTouch_) return;
  const Vec2 point = convertToNodeSpace(touch->getLocation());
  // Only the part along the direction counts, so a purely vertical drag never crosses the
  // threshold of a horizontal view.
  Vec2 move = alongDirection(point - touchPoint_);
  if (!touchMoved_) {
    // touchPoint_ stays at the starting point until the threshold is crossed, so small moves add
    // up: 4 points and then 4 more make 8, which passes 7.
    if (direction_ == Direction::NONE || move.length() < kDragThreshold) return;
    move = Vec2::ZERO;  // no jump when the threshold is crossed
  }
  touchMoved_ = true;
  touchPoint_ = point;
  // Kept as the starting speed of the slide. It is zero on the crossing move, so a release right
  // after that ends the slide on its first step.
  scrollDistance_ = move;
  setContentOffset(getContentOffset() + move);
}

void ScrollView::onTouchEnded(Touch* touch, Event*) {
  if (touch != trackedTouch_) return;
  const RefPtr<Ref> guard(this);
  // Saved before the tracking state is reset, since it decides between sliding and settling.
  const bool slide = touchMoved_;
  trackTouch(nullptr);
  touchMoved_ = false;
  if (slide) {
    decelerating_ = true;
    schedule([this](float dt) { stepDeceleration(dt); }, 0.f, kDecelerateKey);
  } else {
    // A tap can have stopped a slide beyond an edge, so the container still has to be brought
    // back.
    relocateContainer(true);
  }
}

void ScrollView::onTouchCancelled(Touch* touch, Event*) {
  if (touch != trackedTouch_) return;
  const RefPtr<Ref> guard(this);
  trackTouch(nullptr);
  touchMoved_ = false;
  // A cancelled drag does not slide, whatever its last speed; it just returns into range.
  relocateContainer(true);
}

void ScrollView::onEnter() {
  Node::onEnter();
  touch_->ownerEntered();
}

void ScrollView::onExit() {
  trackTouch(nullptr);
  touchMoved_ = false;
  Node::onExit();
}

void ScrollView::cleanup() {
  Node::cleanup();
  // The flags must follow the schedules, or stopMotion would later take a finished motion for a
  // running one.
  decelerating_ = false;
  animation_.active = false;
  trackTouch(nullptr);  // the listener is gone with the cleanup; its touch will not end here
  touchMoved_ = false;
}

}  // namespace engine::extension
