// The container widget: arranges its child widgets absolutely (where they were put), in a column
// from the top or in a row from the left, and optionally clips them to its rectangle (scissor or
// stencil; headless the clip only limits which children take touches). Engine thread only.
#pragma once

#include <vector>

#include "engine/ui/LayoutParameter.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

/// Anchor (0, 0); the content size is always the one given (it never adapts).
///
/// VERTICAL: child widgets in children order, top to bottom, each below the previous one's
/// bottom margin, placed across by its LinearLayoutParameter gravity (left by default).
/// HORIZONTAL: left to right, placed across by gravity (top by default). ABSOLUTE: children stay
/// where they are put. Plain nodes among the children are never moved. The arrangement is
/// applied at once whenever a child widget is added or removed, changes size or layout
/// parameter, and when the layout's size or type changes.
class Layout : public Widget {
 public:
  enum class Type { ABSOLUTE, VERTICAL, HORIZONTAL };
  enum class ClippingType { STENCIL, SCISSOR };

  /// An absolute layout of size 0 x 0 without clipping. Never null.
  static Layout* create();
  bool init() override;

  void setLayoutType(Type type);
  [[nodiscard]] Type getLayoutType() const { return type_; }
  /// Default off.
  void setClippingEnabled(bool enabled) { clippingEnabled_ = enabled; }
  [[nodiscard]] bool isClippingEnabled() const { return clippingEnabled_; }
  /// Default STENCIL.
  void setClippingType(ClippingType type) { clippingType_ = type; }
  [[nodiscard]] ClippingType getClippingType() const { return clippingType_; }
  [[nodiscard]] bool isClippingChildren() const override { return clippingEnabled_; }

  /// Arranges the children again now (after changing a child in a way the layout cannot see).
  void forceDoLayout() { doLayout(); }
  /// Arranges the child widgets by the layout type.
  virtual void doLayout();

  using Widget::addChild;
  void addChild(Node* child, int localZOrder, int tag) override;
  void addChild(Node* child, int localZOrder, const std::string& name) override;
  void removeChild(Node* child, bool cleanup = true) override;
  void removeAllChildrenWithCleanup(bool cleanup) override;

  /// Places `items` in a column from the top of `area` (vertical) or a row from its left, with
  /// `spacing` points between neighbours, and returns the extent they need along the direction
  /// (margins and spacing included). `gravity` NONE places each item by its own parameter;
  /// anything else places every item so. Shared by the linear layouts and the list view.
  static float arrangeLinear(
      const std::vector<Widget*>& items, const Size& area, bool vertical, float spacing,
      LinearLayoutParameter::LinearGravity gravity = LinearLayoutParameter::LinearGravity::NONE);
  /// The extent arrangeLinear would return, without moving anything.
  static float measureLinear(const std::vector<Widget*>& items, bool vertical, float spacing);

 protected:
  Layout() = default;
  void onSizeChanged() override;
  void onChildLayoutChanged(Widget* child) override;
  /// The child widgets in children order.
  [[nodiscard]] std::vector<Widget*> childWidgets() const;

 private:
  Type type_ = Type::ABSOLUTE;
  ClippingType clippingType_ = ClippingType::STENCIL;
  bool clippingEnabled_ = false;
  bool arranging_ = false;  // guards against re-entry while children are moved
};

}  // namespace engine::ui
