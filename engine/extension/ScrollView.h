// The extension scroll view: a view rectangle through which a container node is seen and dragged,
// with a delegate told of every scroll. The base of TableView. Engine thread only.
#pragma once

#include <memory>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {
class Event;
class Touch;
}  // namespace engine

namespace engine::ui::detail {
class TouchBinding;
}

namespace engine::extension {

class ScrollView;

/// Told of scrolling. Not retained by the view: the delegate must outlive it or be cleared.
class ScrollViewDelegate {
 public:
  virtual ~ScrollViewDelegate() = default;
  /// The content offset changed (by a drag, a deceleration step or a call).
  virtual void scrollViewDidScroll(ScrollView* view) { (void)view; }
  virtual void scrollViewDidZoom(ScrollView* view) { (void)view; }
};

/// Anchor (0, 0); the node's own content size is the view size. Children added to the view go
/// into its container, whose position is the content offset: (0, 0) puts the container's
/// bottom-left corner at the view's, since the view gives any container anchor (0, 0) (a label
/// or sprite given as container loses its own anchor); the offset range runs from
/// minContainerOffset() (view size - container size) to maxContainerOffset() (0, 0).
///
/// Touches: a one-by-one listener at the view's scene-graph priority that does NOT swallow, so
/// the nodes behind (an enclosing popup) still see where a touch began. It claims a touch that
/// begins inside the view rectangle while the view and its ancestors are visible, and ignores
/// touches outside. After moving more than kDragThreshold points the touch drags the container
/// along the view's direction; on release the container keeps sliding, slowing by
/// kDecelerationPerFrame each 1/60 s, and then returns into range over kRelocateSeconds.
/// Without bounce the container never leaves its range. Only one touch is tracked at a time.
class ScrollView : public Node {
 public:
  enum class Direction { NONE = -1, HORIZONTAL = 0, VERTICAL = 1, BOTH = 2 };

  static constexpr float kDragThreshold = 7.f;
  static constexpr float kDecelerationPerFrame = 0.95f;
  /// Sliding stops below this many points per 1/60 s.
  static constexpr float kStopSpeed = 1.f;
  static constexpr float kRelocateSeconds = 0.15f;

  /// A view of `viewSize` over `container` (a new empty node of the view's size when null).
  /// Never null.
  static ScrollView* create(const Size& viewSize, Node* container = nullptr);
  static ScrollView* create();
  bool init() override;
  virtual bool initWithViewSize(const Size& viewSize, Node* container = nullptr);

  // --- view and container ---------------------------------------------------------------------
  [[nodiscard]] const Size& getViewSize() const { return viewSize_; }
  void setViewSize(const Size& size);
  [[nodiscard]] Node* getContainer() const { return container_; }
  /// Replaces the container (the old one is removed with cleanup); null is refused with a log
  /// line. The offset becomes (0, 0).
  void setContainer(Node* container);
  /// Sets the container's size: a scroll view's content is its container.
  void setContentSize(const Size& size) override;
  /// The container's size; the node's own size (used for its bounding box) is the view size.
  [[nodiscard]] const Size& getContentSize() const;

  /// Default BOTH.
  void setDirection(Direction direction) { direction_ = direction; }
  [[nodiscard]] Direction getDirection() const { return direction_; }
  /// Default on: the container may be dragged past its range and returns on release.
  void setBounceable(bool bounceable) { bounceable_ = bounceable; }
  [[nodiscard]] bool isBounceable() const { return bounceable_; }
  /// Whether the container shows only inside the view (headless nothing is drawn). Default on.
  void setClippingToBounds(bool clipping) { clippingToBounds_ = clipping; }
  [[nodiscard]] bool isClippingToBounds() const { return clippingToBounds_; }
  /// Clips to the view rectangle (the node's own size) while clipping to bounds is on.
  [[nodiscard]] bool isClippingChildren() const override { return clippingToBounds_; }

  // --- offset ---------------------------------------------------------------------------------
  /// Moves the container to `offset` (clamped into range when not bounceable). Animated: over
  /// kRelocateSeconds.
  void setContentOffset(const Vec2& offset, bool animated = false);
  [[nodiscard]] Vec2 getContentOffset() const;
  /// Moves the container to `offset` over `seconds`, telling the delegate at each frame.
  void setContentOffsetInDuration(const Vec2& offset, float seconds);
  [[nodiscard]] Vec2 minContainerOffset() const;
  [[nodiscard]] Vec2 maxContainerOffset() const { return Vec2::ZERO; }
  /// Whether `node` (a descendant of the container) overlaps the view rectangle.
  [[nodiscard]] bool isNodeVisible(const Node* node) const;
  /// The view rectangle in scene space.
  [[nodiscard]] Rect getViewRect() const;

  /// Not retained.
  void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }
  [[nodiscard]] ScrollViewDelegate* getDelegate() const { return delegate_; }

  // --- touch ----------------------------------------------------------------------------------
  /// Default on. Turning it off drops the touch being tracked.
  virtual void setTouchEnabled(bool enabled);
  [[nodiscard]] bool isTouchEnabled() const;
  /// A touch is down on the view.
  [[nodiscard]] bool isDragging() const { return trackedTouch_ != nullptr; }
  /// The tracked touch has moved far enough to scroll.
  [[nodiscard]] bool isTouchMoved() const { return touchMoved_; }
  virtual bool onTouchBegan(Touch* touch, Event* event);
  virtual void onTouchMoved(Touch* touch, Event* event);
  virtual void onTouchEnded(Touch* touch, Event* event);
  virtual void onTouchCancelled(Touch* touch, Event* event);

  // --- children go to the container -----------------------------------------------------------
  using Node::addChild;
  void addChild(Node* child, int localZOrder, int tag) override;
  void addChild(Node* child, int localZOrder, const std::string& name) override;

  void onEnter() override;
  /// Forgets the tracked touch: a listener off the stage never hears its end.
  void onExit() override;
  /// Also ends sliding and animated scrolls (their schedules are gone).
  void cleanup() override;

 protected:
  ScrollView();
  ~ScrollView() override;

  /// The offset changed: tells the delegate. TableView extends it to lay out its cells.
  virtual void onScroll();
  /// Clamps along the scrolled axes; a container smaller than the view keeps its top-left
  /// corner at the view's top-left.
  [[nodiscard]] Vec2 clampOffset(const Vec2& offset) const;
  /// Returns the container into range over kRelocateSeconds (animated) or at once.
  void relocateContainer(bool animated);

 private:
  struct Animation {
    bool active = false;
    Vec2 start;
    Vec2 target;
    float elapsed = 0.f;
    float duration = 0.f;
  };

  /// Makes `container` the container: anchor (0, 0), at offset (0, 0), a child of this view.
  void adoptContainer(Node* container);
  void moveContainer(const Vec2& offset);
  void stopMotion();
  void stepDeceleration(float dt);
  void stepAnimation(float dt);
  void trackTouch(Touch* touch);
  [[nodiscard]] Vec2 alongDirection(const Vec2& delta) const;

  std::unique_ptr<ui::detail::TouchBinding> touch_;
  Node* container_ = nullptr;  // a child of this view
  Size viewSize_;
  Direction direction_ = Direction::BOTH;
  bool bounceable_ = true;
  bool clippingToBounds_ = true;
  ScrollViewDelegate* delegate_ = nullptr;  // not retained
  RefPtr<Touch> trackedTouch_;              // held while tracked
  Vec2 touchPoint_;                         // last location of the tracked touch, view space
  bool touchMoved_ = false;
  Vec2 scrollDistance_;                     // last drag step, kept for sliding
  bool decelerating_ = false;
  Animation animation_;
};

}  // namespace engine::extension
