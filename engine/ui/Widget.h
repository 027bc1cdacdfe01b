// The base of every ui widget: touches through one swallowing one-by-one listener at the widget's
// scene-graph priority, touch and click listeners, the enabled / bright / highlighted states, a
// content size that follows the widget's picture until one is given, and the layout parameter a
// parent Layout arranges it by. Engine thread only.
#pragma once

#include <functional>
#include <memory>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {
class Event;
class Touch;
}  // namespace engine

namespace engine::ui {

namespace detail {
class TouchBinding;
}
class LayoutParameter;

/// Where a widget's picture comes from: an image file (LOCAL) or a sprite frame of the
/// sprite-frame cache (PLIST).
enum class TextureResType { LOCAL = 0, PLIST = 1 };

/// A widget: anchor (0.5, 0.5), not touch-enabled unless its kind says so.
///
/// Touches: while touch-enabled (and enabled), a touch that begins inside the content rectangle
/// (0, 0, width, height) is claimed — unless the widget or an ancestor is invisible or an
/// ancestor Layout that clips does not contain the point — and, with swallowing on (the
/// default), reaches no listener behind it. The touch listener gets BEGAN, MOVED (the widget is
/// highlighted while the touch is over it), then ENDED when the touch is released over the
/// widget, followed by the click listener, or CANCELED when it is released elsewhere or
/// cancelled. Each phase is first offered to the widget ancestors (interceptTouchEvent), which
/// is how a scroll view turns a drag that starts on a button into a scroll.
class Widget : public Node {
 public:
  enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
  /// sender is the widget.
  using ccWidgetTouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
  using ccWidgetClickCallback = std::function<void(Ref* sender)>;

  /// An empty widget. Never null.
  static Widget* create();
  bool init() override;

  // --- touch ----------------------------------------------------------------------------------
  /// Registers or unregisters the touch listener.
  virtual void setTouchEnabled(bool enabled);
  [[nodiscard]] bool isTouchEnabled() const;
  /// Default on: a claimed touch reaches no listener behind this widget.
  void setSwallowTouches(bool swallow);
  [[nodiscard]] bool isSwallowTouches() const;
  /// Default on: touch phases are offered to the widget ancestors first.
  void setPropagateTouchEvents(bool propagate) { propagateTouchEvents_ = propagate; }
  [[nodiscard]] bool isPropagateTouchEvents() const { return propagateTouchEvents_; }
  /// The touch listener replaces any earlier one; an empty function removes it.
  void addTouchEventListener(const ccWidgetTouchCallback& callback) { touchCallback_ = callback; }
  /// Called after ENDED for a touch released over the widget. Replaces any earlier one.
  void addClickEventListener(const ccWidgetClickCallback& callback) { clickCallback_ = callback; }

  /// Whether `worldPoint` (scene space) lies in the content rectangle.
  [[nodiscard]] virtual bool hitTest(const Vec2& worldPoint) const;
  /// Whether every clipping Layout above this widget contains `worldPoint`.
  [[nodiscard]] bool isClippingParentContainsPoint(const Vec2& worldPoint) const;
  /// Whether `node` and every ancestor of it are visible.
  [[nodiscard]] static bool isNodeAndAncestorsVisible(const Node* node);

  /// Scene-space locations of the current (or last) touch.
  [[nodiscard]] const Vec2& getTouchBeganPosition() const { return touchBeganPosition_; }
  [[nodiscard]] const Vec2& getTouchMovePosition() const { return touchMovePosition_; }
  [[nodiscard]] const Vec2& getTouchEndPosition() const { return touchEndPosition_; }

  /// The listener's handlers; subclasses extend them and call the base.
  virtual bool onTouchBegan(Touch* touch, Event* event);
  virtual void onTouchMoved(Touch* touch, Event* event);
  virtual void onTouchEnded(Touch* touch, Event* event);
  virtual void onTouchCancelled(Touch* touch, Event* event);
  /// A descendant `sender` reports a phase of its touch. The base passes it on to the next
  /// widget ancestor when propagating.
  virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
  /// Offers a phase to the nearest widget ancestor.
  void propagateTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
  /// The nearest ancestor that is a widget (plain nodes in between are skipped), or null.
  [[nodiscard]] Widget* getWidgetParent() const;

  // --- states ---------------------------------------------------------------------------------
  /// A disabled widget ignores touches and shows its disabled look. Default enabled.
  virtual void setEnabled(bool enabled);
  [[nodiscard]] bool isEnabled() const { return enabled_; }
  /// A widget that is not bright shows its disabled look but still takes touches. Default on.
  void setBright(bool bright);
  [[nodiscard]] bool isBright() const { return bright_; }
  /// Pressed look; set while a claimed touch is over the widget.
  void setHighlighted(bool highlighted);
  [[nodiscard]] bool isHighlighted() const { return highlighted_; }

  // --- size -----------------------------------------------------------------------------------
  /// Gives the widget this size; from then on it no longer follows its picture's size.
  void setContentSize(const Size& size) override;
  /// true: the content size follows the picture (getVirtualRendererSize); false: it keeps the
  /// size last given. Default true for picture and text widgets, false for containers.
  virtual void ignoreContentAdaptWithSize(bool ignore);
  [[nodiscard]] bool isIgnoreContentAdaptWithSize() const { return ignoreSize_; }
  /// The natural size of what the widget shows (0 x 0 for a plain widget).
  [[nodiscard]] virtual Size getVirtualRendererSize() const;
  /// The size last given through setContentSize.
  [[nodiscard]] const Size& getCustomSize() const { return customSize_; }

  // --- layout ---------------------------------------------------------------------------------
  /// Retained; null removes it. A Layout parent arranges the widget by it.
  void setLayoutParameter(LayoutParameter* parameter);
  [[nodiscard]] LayoutParameter* getLayoutParameter() const { return layoutParameter_; }

  /// Whether children outside this widget's rectangle are cut off (Layout with clipping on).
  [[nodiscard]] bool isClippingChildren() const override { return false; }

  void onEnter() override;

 protected:
  Widget();
  ~Widget() override;

  /// The picture's size changed: adopts it when adapting, then onSizeChanged.
  void updateContentSizeFromRenderer();
  /// The content size changed (any reason): subclasses lay out their renderers.
  virtual void onSizeChanged() {}
  /// enabled / bright / highlighted changed: subclasses update their look.
  virtual void onPressStateChanged() {}
  /// Sets the content size without turning adapting off.
  void applyContentSize(const Size& size);
  /// The claimed touch was released over the widget: reports ENDED, then the click. Subclasses
  /// that act on a tap (a check box toggles) extend it and call the base first.
  virtual void releaseUpEvent();
  /// The claimed touch was released elsewhere or cancelled: reports CANCELED.
  virtual void cancelUpEvent();
  /// A child widget changed its size or layout parameter (a Layout arranges again).
  virtual void onChildLayoutChanged(Widget* child) { (void)child; }

 private:
  void emitTouchEvent(TouchEventType type);
  void notifyParentLayout();

  std::unique_ptr<detail::TouchBinding> touch_;
  bool enabled_ = true;
  bool bright_ = true;
  bool highlighted_ = false;
  bool propagateTouchEvents_ = true;
  bool ignoreSize_ = true;
  bool claimed_ = false;  // this widget claimed the current touch
  Size customSize_;
  Vec2 touchBeganPosition_;
  Vec2 touchMovePosition_;
  Vec2 touchEndPosition_;
  ccWidgetTouchCallback touchCallback_;
  ccWidgetClickCallback clickCallback_;
  RefPtr<LayoutParameter> layoutParameter_;
};

}  // namespace engine::ui
