// Internal to engine/render: the drawing primitives over an SDL 2D renderer. Shapes and pictures
// are given in a node's space with its node-to-world transform; the canvas maps world points to
// the pixels of the current target and picks SDL's fastest call for each shape (a plain copy for
// upright pictures, a rotated copy for turned ones, triangles for anything sheared).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;

namespace engine::render::detail {

/// A colour with straight (not premultiplied) alpha, 0..255 each.
struct Rgba {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  constexpr bool operator==(const Rgba& o) const {
    return r == o.r && g == o.g && b == o.b && a == o.a;
  }
};

/// A picture the canvas can draw: an SDL texture of `width` x `height` pixels.
struct TextureRef {
  SDL_Texture* texture = nullptr;
  int width = 0;
  int height = 0;
  bool opaque = false;  // every pixel has alpha 255: drawn without blending at full opacity
};

enum class Blend { Alpha, Additive };

class Canvas {
 public:
  explicit Canvas(SDL_Renderer* renderer) : sdl_(renderer) {}

  /// World points to the current target's pixels (y down).
  void setView(const AffineTransform& worldToPixel) { view_ = worldToPixel; }
  [[nodiscard]] const AffineTransform& getView() const { return view_; }
  /// Pixels per point on the target's vertical axis (text is rasterised at this scale).
  [[nodiscard]] float getPixelScale() const;

  /// Limits drawing to a pixel rectangle of the current target (null: the whole target).
  void setClip(const SDL_Rect* rect);

  /// Stencil coverage: while on, every shape and picture is drawn as opaque white, so the mask
  /// holds where the stencil's geometry lies whatever its pixels' alpha.
  void setCoverage(bool on) { coverage_ = on; }
  [[nodiscard]] bool isCoverage() const { return coverage_; }

  /// A rectangle of the node's space in one colour.
  void fillRect(const Rect& local, const AffineTransform& localToWorld, Rgba colour);
  /// A convex polygon (a fan from the first vertex), one colour or one colour per vertex.
  void fillPolygon(const Vec2* local, int count, const AffineTransform& localToWorld, Rgba colour);
  void fillPolygon(const Vec2* local, const Rgba* colours, int count,
                   const AffineTransform& localToWorld);
  /// Lines through the points, `width` points wide (at least one pixel).
  void strokePolyline(const Vec2* local, int count, bool closed, float width,
                      const AffineTransform& localToWorld, Rgba colour);

  /// The part of `texture` that `localToTexel` maps the local rectangle onto (texel space: x
  /// right, y down from the texture's top), drawn over that rectangle and modulated by `tint`
  /// (colour multiplies, alpha is the opacity).
  void drawTexture(const TextureRef& texture, const Rect& local,
                   const AffineTransform& localToTexel, const AffineTransform& localToWorld,
                   Rgba tint, Blend blend = Blend::Alpha);
  /// The same over a convex polygon of the node's space.
  void drawTexture(const TextureRef& texture, const Vec2* local, int count,
                   const AffineTransform& localToTexel, const AffineTransform& localToWorld,
                   Rgba tint, Blend blend = Blend::Alpha);

 private:
  bool drawUprightTexture(const TextureRef& texture, const Rect& local,
                          const AffineTransform& toTexel, const AffineTransform& toPixel, Rgba tint,
                          Blend blend);
  void prepareTexture(const TextureRef& texture, Rgba tint, Blend blend, bool forGeometry);

  SDL_Renderer* sdl_ = nullptr;
  AffineTransform view_;
  bool coverage_ = false;
  std::vector<float> xy_;  // per-draw scratch for triangle lists, reused
  std::vector<float> uv_;
  std::vector<Rgba> colours_;  // laid out as SDL_Color
  std::vector<int> indices_;
};

}  // namespace engine::render::detail
