// How a Layout places one child widget: margins and, in linear layouts, the gravity across the
// layout's direction. Engine thread only.
#pragma once

#include "engine/base/Ref.h"

namespace engine::ui {

/// Space kept free around a widget, in points.
struct Margin {
  float left = 0.f;
  float top = 0.f;
  float right = 0.f;
  float bottom = 0.f;

  constexpr Margin() = default;
  constexpr Margin(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
  constexpr bool operator==(const Margin& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
};

/// The plain parameter: margins only (absolute layouts ignore it).
class LayoutParameter : public Ref {
 public:
  /// Never null.
  static LayoutParameter* create();

  void setMargin(const Margin& margin) { margin_ = margin; }
  [[nodiscard]] const Margin& getMargin() const { return margin_; }

 protected:
  LayoutParameter() = default;

 private:
  Margin margin_;
};

/// Margins plus the gravity across the direction of a vertical or horizontal layout.
class LinearLayoutParameter : public LayoutParameter {
 public:
  /// NONE is LEFT in a vertical layout and TOP in a horizontal one.
  enum class LinearGravity { NONE, LEFT, TOP, RIGHT, BOTTOM, CENTER_VERTICAL, CENTER_HORIZONTAL };

  /// Never null.
  static LinearLayoutParameter* create();

  void setGravity(LinearGravity gravity) { gravity_ = gravity; }
  [[nodiscard]] LinearGravity getGravity() const { return gravity_; }

 protected:
  LinearLayoutParameter() = default;

 private:
  LinearGravity gravity_ = LinearGravity::NONE;
};

}  // namespace engine::ui
