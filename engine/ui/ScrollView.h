// The scrolling container widget: a view rectangle over a larger inner container that the user
// drags (vertically, horizontally or both), with optional bounce at the edges and jumps or timed
// scrolls to the edges and to percentages. Engine thread only.
#pragma once

#include <functional>

#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"
#include "engine/ui/Layout.h"

namespace engine::ui {

/// Children added to a scroll view go into its inner container (getInnerContainer), which is at
/// least as large as the view; getChildren of the scroll view itself lists only that container.
/// The inner container's position is its bottom-left corner in the view: y = view height - inner
/// height shows the top, y = 0 the bottom; x = 0 shows the left edge, x = view width - inner
/// width the right edge. A new scroll view shows the top left.
///
/// Touches: touch-enabled, swallowing, and clipping by default. A touch that begins on the view
/// or on a widget inside it becomes a drag once it has moved more than kDragThreshold points
/// from where it began; from then on the widget it began on is no longer highlighted, so its
/// release is a CANCELED rather than a click. Without bounce the container never leaves its
/// range; with bounce it follows the finger past an edge and returns over kBounceSeconds after
/// the release. There is no inertia: the container stops where the finger leaves it.
class ScrollView : public Layout {
 public:
  enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
  enum class EventType {
    SCROLL_TO_TOP,     // the top edge came into view
    SCROLL_TO_BOTTOM,
    SCROLL_TO_LEFT,
    SCROLL_TO_RIGHT,
    SCROLLING,         // the container moved
    BOUNCE_TOP,        // returning from past the top edge after a release
    BOUNCE_BOTTOM,
    BOUNCE_LEFT,
    BOUNCE_RIGHT,
    AUTOSCROLL_ENDED,  // a timed scroll (or bounce) reached its target
  };
  using ccScrollViewCallback = std::function<void(Ref* sender, EventType type)>;

  /// Distance in points a touch must move before it scrolls.
  static constexpr float kDragThreshold = 10.f;
  /// Seconds the container takes to return inside its range after a release past an edge.
  static constexpr float kBounceSeconds = 0.3f;

  /// A vertical scroll view of size 0 x 0. Never null.
  static ScrollView* create();
  bool init() override;

  /// NONE: the user cannot drag it (jumps and timed scrolls still work). Default VERTICAL.
  virtual void setDirection(Direction direction);
  [[nodiscard]] Direction getDirection() const { return direction_; }
  /// Default off.
  void setBounceEnabled(bool enabled) { bounceEnabled_ = enabled; }
  [[nodiscard]] bool isBounceEnabled() const { return bounceEnabled_; }

  /// The container that holds the scrolled children. Owned by the scroll view.
  [[nodiscard]] Layout* getInnerContainer() const { return inner_; }
  /// Each side is raised to at least the view's size. The top edge stays where it was in the
  /// view, then the position is brought back into range.
  void setInnerContainerSize(const Size& size);
  [[nodiscard]] const Size& getInnerContainerSize() const;
  /// Clamped into range.
  void setInnerContainerPosition(const Vec2& position);
  [[nodiscard]] const Vec2& getInnerContainerPosition() const;

  // --- jumps (immediate) and timed scrolls ----------------------------------------------------
  void jumpToTop();
  void jumpToBottom();
  void jumpToLeft();
  void jumpToRight();
  void jumpToTopLeft();
  void jumpToBottomRight();
  /// 0 shows the top, 100 the bottom.
  void jumpToPercentVertical(float percent);
  /// 0 shows the left edge, 100 the right edge.
  void jumpToPercentHorizontal(float percent);
  /// x as jumpToPercentHorizontal, y as jumpToPercentVertical.
  void jumpToPercentBothDirection(const Vec2& percent);
  /// Moves there over `seconds` (0 or less: at once); `attenuated` slows down towards the end.
  void scrollToTop(float seconds, bool attenuated);
  void scrollToBottom(float seconds, bool attenuated);
  void scrollToLeft(float seconds, bool attenuated);
  void scrollToRight(float seconds, bool attenuated);
  void scrollToPercentVertical(float percent, float seconds, bool attenuated);
  void scrollToPercentHorizontal(float percent, float seconds, bool attenuated);
  void scrollToPercentBothDirection(const Vec2& percent, float seconds, bool attenuated);
  [[nodiscard]] bool isAutoScrolling() const { return auto_.active; }
  void stopAutoScroll();

  /// Replaces any earlier listener; empty removes it.
  void addEventListener(const ccScrollViewCallback& callback) { eventCallback_ = callback; }

  /// Whether the current (or last) touch turned into a drag.
  [[nodiscard]] bool isDragged() const { return dragged_; }
  [[nodiscard]] bool isDragging() const { return trackedTouch_ != nullptr && dragged_; }

  // --- children go to the inner container -----------------------------------------------------
  using Layout::addChild;
  void addChild(Node* child, int localZOrder, int tag) override;
  void addChild(Node* child, int localZOrder, const std::string& name) override;
  void removeChild(Node* child, bool cleanup = true) override;
  void removeAllChildrenWithCleanup(bool cleanup) override;

  // --- touch ----------------------------------------------------------------------------------
  bool onTouchBegan(Touch* touch, Event* event) override;
  void onTouchMoved(Touch* touch, Event* event) override;
  void onTouchEnded(Touch* touch, Event* event) override;
  void onTouchCancelled(Touch* touch, Event* event) override;
  void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;
  /// Also ends a timed scroll (its schedule is gone).
  void cleanup() override;

 protected:
  ScrollView() = default;
  ~ScrollView() override;

  /// The touch began (on the view or a widget inside it).
  virtual void handlePressLogic(Touch* touch);
  /// The dragging touch moved by `delta` (in the view's space, already limited to the
  /// direction).
  virtual void handleMoveLogic(Touch* touch, const Vec2& delta);
  /// The tracked touch ended or was cancelled.
  virtual void handleReleaseLogic(Touch* touch);
  /// A widget in the inner container changed size or layout parameter, or a child left it.
  virtual void onInnerChildLayoutChanged() {}
  /// `child` is about to leave the inner container (by whatever call).
  virtual void onInnerChildRemoving(Node* child) { (void)child; }
  /// `child` was added to the scroll view (so to its inner container) through addChild.
  virtual void onInnerChildAdded(Node* child) { (void)child; }
  /// Lists `child` in `entries` before `index` (-1 or beyond: at the end) when it is a widget of
  /// the inner container not listed yet; returns whether it was listed. For the item and page
  /// lists of list and page views.
  bool listInnerWidget(Vector<Widget*>& entries, Node* child, long index);
  /// Adds `widget` to the inner container and lists it as above; refused with a log line naming
  /// `caller` when it is null or already has a parent.
  bool insertInnerWidget(Vector<Widget*>& entries, Widget* widget, long index, const char* caller);
  void onSizeChanged() override;

  /// Range of the inner container's position: min is view - inner (each <= 0), max is (0, 0).
  [[nodiscard]] Vec2 getMinPosition() const;
  [[nodiscard]] Vec2 getMaxPosition() const { return Vec2::ZERO; }
  [[nodiscard]] Vec2 clampPosition(const Vec2& position) const;
  /// Moves the container (no clamping) and reports SCROLLING and edges reached.
  void moveInnerContainer(const Vec2& position);
  /// Timed move to `target` (not clamped).
  void startAutoScroll(const Vec2& target, float seconds, bool attenuated);
  /// Whether `touch` is the touch being tracked.
  [[nodiscard]] bool isTrackingTouch(const Touch* touch) const { return touch == trackedTouch_; }
  void emitEvent(EventType type);

 private:
  class InnerContainer;
  struct AutoScroll {
    bool active = false;
    Vec2 start;
    Vec2 target;
    float elapsed = 0.f;
    float duration = 0.f;
    bool attenuated = false;
  };

  void stepAutoScroll(float dt);
  void trackTouch(Touch* touch);
  void scrollTowards(const Vec2& target, float seconds, bool attenuated);

  Layout* inner_ = nullptr;  // an InnerContainer, a child of this view
  Direction direction_ = Direction::VERTICAL;
  bool bounceEnabled_ = false;
  RefPtr<Touch> trackedTouch_;  // held while tracked, so its address cannot be reused
  Vec2 lastTouchLocation_;         // scene space
  bool dragged_ = false;
  AutoScroll auto_;
  ccScrollViewCallback eventCallback_;
};

}  // namespace engine::ui
