// Points, sizes, rectangles and 2D affine transforms. Angles are in degrees and rotation is
// clockwise, as on screen; y grows upward (GL coordinates) unless a name says otherwise.
#pragma once

#include <cmath>

namespace engine {

// Small value types for 2D layout, built on one another. Rect pairs a Vec2 origin with a Size and
// stores nothing else: its edges are computed on each call, and the hit tests compare those edges.
// AffineTransform values come from the factories, are combined with concat and map points with
// apply. Equality is exact on floats throughout, so computed positions are better compared with
// fuzzyEquals.
struct Vec2 {
  float x = 0.f;
  float y = 0.f;

  constexpr Vec2() = default;
  constexpr Vec2(float px, float py) : x(px), y(py) {}

  constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(const Vec2& o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vec2& operator-=(const Vec2& o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  Vec2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
  constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

  [[nodiscard]] float length() const { return std::sqrt(x * x + y * y); }
  [[nodiscard]] float distance(const Vec2& o) const { return (*this - o).length(); }
  // Checks each axis on its own, so the tolerance is a square, not a circle: with epsilon 1, (0,0)
  // and (1,1) match although they are about 1.41 apart.
  [[nodiscard]] bool fuzzyEquals(const Vec2& o, float epsilon) const {
    return std::fabs(x - o.x) <= epsilon && std::fabs(y - o.y) <= epsilon;
  }
  static const Vec2 ZERO;
};
inline constexpr Vec2 Vec2::ZERO{0.f, 0.f};

struct Size {
  float width = 0.f;
  float height = 0.f;

  constexpr Size() = default;
  constexpr Size(float w, float h) : width(w), height(h) {}

  constexpr Size operator*(float s) const { return {width * s, height * s}; }
  constexpr Size operator/(float s) const { return {width / s, height / s}; }
  constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
  constexpr bool operator!=(const Size& o) const { return !(*this == o); }
  static const Size ZERO;
};
inline constexpr Size Size::ZERO{0.f, 0.f};

struct Rect {
  Vec2 origin;
  Size size;

  constexpr Rect() = default;
  constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
  constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

  [[nodiscard]] constexpr float getMinX() const { return origin.x; }
  // Sizes are taken as non-negative. With origin.x 10 and width -5 the maximum is 5, below the
  // minimum, and containsPoint is then false for every point.
  [[nodiscard]] constexpr float getMaxX() const { return origin.x + size.width; }
  [[nodiscard]] constexpr float getMidX() const { return origin.x + size.width / 2.f; }
  [[nodiscard]] constexpr float getMinY() const { return origin.y; }
  [[nodiscard]] constexpr float getMaxY() const { return origin.y + size.height; }
  [[nodiscard]] constexpr float getMidY() const { return origin.y + size.height / 2.f; }

  /// Edges included.
  [[nodiscard]] constexpr bool containsPoint(const Vec2& p) const {
    // Because both edges count, a point on the shared edge of two adjacent rectangles is inside
    // both: x = 10 belongs to 0..10 and to 10..20.
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
  }
  /// True when the two rectangles overlap or touch.
  [[nodiscard]] constexpr bool intersectsRect(const Rect& r) const {
    // Negates the four ways to be fully apart. The comparisons are strict, so spans 0..10 and
    // 10..20 are not apart (10 < 10 is false) and count as intersecting.
    return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
             r.getMaxY() < getMinY());
  }
  [[nodiscard]] Rect unionWithRect(const Rect& r) const;
  constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
  constexpr bool operator!=(const Rect& o) const { return !(*this == o); }
  static const Rect ZERO;
};
inline constexpr Rect Rect::ZERO{0.f, 0.f, 0.f, 0.f};

/// x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
  // The defaults form the identity, which IDENTITY relies on with its empty braces. The factories
  // fill the fields by position, so their order must stay a, b, c, d, tx, ty.
  float a = 1.f, b = 0.f, c = 0.f, d = 1.f;
  float tx = 0.f, ty = 0.f;

  static const AffineTransform IDENTITY;

  [[nodiscard]] constexpr Vec2 apply(const Vec2& p) const {
    return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
  }
  /// this · other: applies `other` first, then this.
  [[nodiscard]] constexpr AffineTransform concat(const AffineTransform& o) const {
    // The other transform's offset passes through this one's linear part before this offset is
    // added, so order matters: translation(10, 0).concat(scale(2, 2)) takes (1, 1) to (12, 2),
    // while the reverse order gives (22, 2).
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  [[nodiscard]] AffineTransform invert() const;
  /// The axis-aligned bounds of a rectangle after this transform.
  [[nodiscard]] Rect applyToRect(const Rect& r) const;

  static constexpr AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
  static constexpr AffineTransform scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
  /// Clockwise rotation by `degrees` (y up).
  static AffineTransform rotation(float degrees);
};
inline constexpr AffineTransform AffineTransform::IDENTITY{};

}  // namespace engine
