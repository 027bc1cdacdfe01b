// The drawing primitives: shapes and pictures mapped to pixels and handed to SDL's renderer.
#include "engine/render/detail/Canvas.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine::render::detail {
namespace {

// Turns rectangles, polygons, polylines and pictures given in a node's space into SDL calls in
// target pixels, by way of the view set beforehand. Rectangles and pictures try SDL's direct fill
// or copy first and fall back to triangle fans when the map turns or shears them in a way those
// calls can't show. The vertex, colour and index vectors are scratch that triangle draws refill,
// so nothing in them may be relied on between calls. In coverage mode colours and tints give way
// to opaque white before the alpha tests, so transparent shapes still mark the mask.
static_assert(sizeof(Rgba) == sizeof(SDL_Color), "vertex colours are handed to SDL as SDL_Color");

constexpr float kAxisEpsilon = 1e-4f;
constexpr float kRadiansToDegrees = 57.29577951308232f;
constexpr Rgba kCoverageWhite{255, 255, 255, 255};

bool isAxisAligned(const AffineTransform& t) {
  return std::fabs(t.b) < kAxisEpsilon && std::fabs(t.c) < kAxisEpsilon;
}

// The corners of a rectangle in fan order: bottom left, bottom right, top right, top left.
void cornersOf(const Rect& r, Vec2 out[4]) {
  out[0] = {r.getMinX(), r.getMinY()};
  out[1] = {r.getMaxX(), r.getMinY()};
  out[2] = {r.getMaxX(), r.getMaxY()};
  out[3] = {r.getMinX(), r.getMaxY()};
}

// Rounds the edges instead of origin and size, so that neighbouring cells share a border: 10.4 to
// 20.6 becomes 10 to 21, width 11, and the next cell starts at 21. A rectangle thinner than a
// texel can come out empty, which the caller checks.
SDL_Rect toSourceRect(const Rect& texels) {
  const int x0 = static_cast<int>(std::lround(texels.getMinX()));
  const int y0 = static_cast<int>(std::lround(texels.getMinY()));
  const int x1 = static_cast<int>(std::lround(texels.getMaxX()));
  const int y1 = static_cast<int>(std::lround(texels.getMaxY()));
  return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

float Canvas::getPixelScale() const {
  // A view that turns y up into y down has a negative d, hence the absolute value. Scaling in a
  // node's own transform is not included.
  return std::fabs(view_.d);
}

void Canvas::setClip(const SDL_Rect* rect) {
  SDL_RenderSetClipRect(sdl_, rect);
}

void Canvas::fillRect(const Rect& local, const AffineTransform& localToWorld, Rgba colour) {
  if (coverage_) colour = kCoverageWhite;
  if (colour.a == 0 || local.size.width <= 0.f || local.size.height <= 0.f) return;
  const AffineTransform toPixel = view_.concat(localToWorld);
  if (!isAxisAligned(toPixel)) {
    Vec2 corners[4];
    cornersOf(local, corners);
    fillPolygon(corners, 4, localToWorld, colour);
    return;
  }
  const Rect r = toPixel.applyToRect(local);
  SDL_SetRenderDrawBlendMode(sdl_, colour.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(sdl_, colour.r, colour.g, colour.b, colour.a);
  const SDL_FRect f{r.origin.x, r.origin.y, r.size.width, r.size.height};
  SDL_RenderFillRectF(sdl_, &f);
}

void Canvas::fillPolygon(const Vec2* local, int count, const AffineTransform& localToWorld,
                         Rgba colour) {
  if (count < 3) return;
  colours_.assign(static_cast<std::size_t>(count), coverage_ ? kCoverageWhite : colour);
  fillPolygon(local, colours_.data(), count, localToWorld);
}

void Canvas::fillPolygon(const Vec2* local, const Rgba* colours, int count,
                         const AffineTransform& localToWorld) {
  if (count < 3) return;
  const AffineTransform toPixel = view_.concat(localToWorld);
  xy_.resize(static_cast<std::size_t>(count) * 2);
  // The single-colour overload has already filled colours_ and passes its own data; assigning a
  // vector from its own range is undefined, so the copy is skipped then.
  if (colours != colours_.data()) colours_.assign(colours, colours + count);
  if (coverage_) std::fill(colours_.begin(), colours_.end(), kCoverageWhite);
  for (int i = 0; i < count; ++i) {
    const Vec2 p = toPixel.apply(local[i]);
    xy_[2 * i] = p.x;
    xy_[2 * i + 1] = p.y;
  }
  indices_.clear();
  // A fan around vertex 0 with count - 2 triangles: five points give 0 1 2, 0 2 3 and 0 3 4. A
  // concave outline would be filled outside its border.
  for (int i = 1; i + 1 < count; ++i) indices_.insert(indices_.end(), {0, i, i + 1});
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometryRaw(sdl_, nullptr, xy_.data(), 2 * sizeof(float),
                        reinterpret_cast<const SDL_Color*>(colours_.data()), sizeof(SDL_Color),
                        nullptr, 0, count, indices_.data(), static_cast<int>(indices_.size()),
                        sizeof(int));
}

void Canvas::strokePolyline(const Vec2* local, int count, bool closed, float width,
                            const AffineTransform& localToWorld, Rgba colour) {
  if (count < 2) return;
  if (coverage_) colour = kCoverageWhite;
  if (colour.a == 0) return;
  const AffineTransform toPixel = view_.concat(localToWorld);
  const float pixels = width * getPixelScale();
  // Closing adds the edge from the last point to the first, reached by the modulo below: four
  // points give four segments. Two points have one edge, which closing would draw twice.
  const int segments = closed && count > 2 ? count : count - 1;
  SDL_SetRenderDrawBlendMode(sdl_, colour.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(sdl_, colour.r, colour.g, colour.b, colour.a);
  // Up to 1.5 pixels SDL's one-pixel line is used, so a width of 0 still draws a line.
  if (pixels <= 1.5f) {
    for (int i = 0; i < segments; ++i) {
      const Vec2 a = toPixel.apply(local[i]);
      const Vec2 b = toPixel.apply(local[(i + 1) % count]);
      SDL_RenderDrawLineF(sdl_, a.x, a.y, b.x, b.y);
    }
    return;
  }
  // Wide lines: one quad per segment, built in pixel space.
  const float half = pixels / 2.f;
  xy_.clear();
  indices_.clear();
  for (int i = 0; i < segments; ++i) {
    const Vec2 a = toPixel.apply(local[i]);
    const Vec2 b = toPixel.apply(local[(i + 1) % count]);
    const Vec2 d = b - a;
    const float length = d.length();
    // Repeated points have no direction, and the normal below would divide by zero.
    if (length <= 0.f) continue;
    // The normal is half the line's width long: from (0,0) to (10,0) at 4 pixels it is (0,2),
    // giving corners (0,2), (10,2), (10,-2) and (0,-2).
    const Vec2 n{-d.y / length * half, d.x / length * half};
    // Counted from the vertices stored so far, not from i, because skipped segments add none.
    const int base = static_cast<int>(xy_.size() / 2);
    for (const Vec2& p : {a + n, b + n, b - n, a - n}) xy_.insert(xy_.end(), {p.x, p.y});
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  const int vertices = static_cast<int>(xy_.size() / 2);
  if (vertices == 0) return;
  colours_.assign(static_cast<std::size_t>(vertices), colour);
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometryRaw(sdl_, nullptr, xy_.data(), 2 * sizeof(float),
                        reinterpret_cast<const SDL_Color*>(colours_.data()), sizeof(SDL_Color),
                        nullptr, 0, vertices, indices_.data(), static_cast<int>(indices_.size()),
                        sizeof(int));
}

// Blend mode and modulation stay on the SDL texture after a draw, so this runs before each copy or
// triangle call; otherwise settings from the texture's previous draw would carry over.
void Canvas::prepareTexture(const TextureRef& texture, Rgba tint, Blend blend, bool forGeometry) {
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  if (blend == Blend::Additive) {
    mode = SDL_BLENDMODE_ADD;
  } else if (texture.opaque && tint.a == 255) {
    mode = SDL_BLENDMODE_NONE;  // SDL's plain copy: the fastest path it has
  }
  SDL_SetTextureBlendMode(texture.texture, mode);
  // Triangles carry the tint in their vertex colours; copies take it from the texture.
  if (forGeometry) tint = Rgba{};
  SDL_SetTextureColorMod(texture.texture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(texture.texture, tint.a);
}

// Returns false, with nothing drawn, when a copy can't show the map, and the caller then draws
// triangles. True means handled, even when there was nothing to draw. The texel map must be
// invertible.
bool Canvas::drawUprightTexture(const TextureRef& texture, const Rect& local,
                                const AffineTransform& toTexel, const AffineTransform& toPixel,
                                Rgba tint, Blend blend) {
  // SDL copies a texel rectangle scaled, flipped and turned about its centre; that covers every
  // map from texels to pixels whose columns are perpendicular (no shear). The map is the local
  // rectangle's way to pixels after undoing its way to texels.
  const bool quarterTurn =
      std::fabs(toTexel.a) < kAxisEpsilon && std::fabs(toTexel.d) < kAxisEpsilon;
  // A quarter turn is let through because pictures stored on their side still occupy an upright
  // texel rectangle.
  if (!isAxisAligned(toTexel) && !quarterTurn) return false;
  const Rect texels = toTexel.applyToRect(local);
  const SDL_Rect source = toSourceRect(texels);
  if (source.w <= 0 || source.h <= 0) return true;
  // With 2 texels per point and 2 pixels per point, n.a is 1: one texel per pixel. For an
  // unmirrored picture both maps turn y over, so n.d comes out positive.
  const AffineTransform n = toPixel.concat(toTexel.invert());
  int flip = SDL_FLIP_NONE;
  if (isAxisAligned(n)) {
    const Rect r = n.applyToRect(texels);
    if (n.a < 0.f) flip |= SDL_FLIP_HORIZONTAL;
    if (n.d < 0.f) flip |= SDL_FLIP_VERTICAL;
    const SDL_FRect target{r.origin.x, r.origin.y, r.size.width, r.size.height};
    prepareTexture(texture, tint, blend, false);
    if (flip == SDL_FLIP_NONE) {
      SDL_RenderCopyF(sdl_, texture.texture, &source, &target);
    } else {
      SDL_RenderCopyExF(sdl_, texture.texture, &source, &target, 0.0, nullptr,
                        static_cast<SDL_RendererFlip>(flip));
    }
    return true;
  }
  const float columnX = std::hypot(n.a, n.b);
  const float columnY = std::hypot(n.c, n.d);
  // The dot product of the columns against their lengths is the cosine of the angle between them;
  // 1e-3 allows about 0.06 degrees off square.
  if (std::fabs(n.a * n.c + n.b * n.d) > 1e-3f * columnX * columnY) return false;
  // Turned by theta (clockwise on screen: y is down in both spaces); the texel y axis, turned
  // back by theta, points down unless the picture is mirrored.
  const float theta = std::atan2(n.b, n.a);
  // For a quarter turn with a = 0, b = 1, c = -1, d = 0, theta is 90 degrees and scaleY is 1. With
  // c = 1 it is -1, a mirrored picture. Mirroring in x needs no flag of its own here, being a half
  // turn plus a vertical flip.
  const float scaleY = -std::sin(theta) * n.c + std::cos(theta) * n.d;
  if (scaleY < 0.f) flip |= SDL_FLIP_VERTICAL;
  const float w = columnX * texels.size.width;
  const float h = std::fabs(scaleY) * texels.size.height;
  const Vec2 centre = n.apply(Vec2(texels.getMidX(), texels.getMidY()));
  // Laid out unturned around the mapped centre, because SDL turns the target about its middle when
  // no centre is passed.
  const SDL_FRect target{centre.x - w / 2.f, centre.y - h / 2.f, w, h};
  prepareTexture(texture, tint, blend, false);
  SDL_RenderCopyExF(sdl_, texture.texture, &source, &target, theta * kRadiansToDegrees, nullptr,
                    static_cast<SDL_RendererFlip>(flip));
  return true;
}

void Canvas::drawTexture(const TextureRef& texture, const Rect& local,
                         const AffineTransform& localToTexel, const AffineTransform& localToWorld,
                         Rgba tint, Blend blend) {
  if (texture.texture == nullptr || local.size.width <= 0.f || local.size.height <= 0.f) return;
  if (coverage_) {
    fillRect(local, localToWorld, kCoverageWhite);
    return;
  }
  if (tint.a == 0) return;
  if (drawUprightTexture(texture, local, localToTexel, view_.concat(localToWorld), tint, blend))
    return;
  Vec2 corners[4];
  cornersOf(local, corners);
  drawTexture(texture, corners, 4, localToTexel, localToWorld, tint, blend);
}

void Canvas::drawTexture(const TextureRef& texture, const Vec2* local, int count,
                         const AffineTransform& localToTexel, const AffineTransform& localToWorld,
                         Rgba tint, Blend blend) {
  if (texture.texture == nullptr || count < 3) return;
  if (coverage_) {
    fillPolygon(local, count, localToWorld, kCoverageWhite);
    return;
  }
  if (tint.a == 0) return;
  const AffineTransform toPixel = view_.concat(localToWorld);
  xy_.resize(static_cast<std::size_t>(count) * 2);
  uv_.resize(static_cast<std::size_t>(count) * 2);
  for (int i = 0; i < count; ++i) {
    const Vec2 p = toPixel.apply(local[i]);
    const Vec2 t = localToTexel.apply(local[i]);
    xy_[2 * i] = p.x;
    xy_[2 * i + 1] = p.y;
    // SDL takes texture coordinates as fractions of the texture: texel 32 of a picture 64 wide is
    // 0.5.
    uv_[2 * i] = t.x / static_cast<float>(texture.width);
    uv_[2 * i + 1] = t.y / static_cast<float>(texture.height);
  }
  colours_.assign(static_cast<std::size_t>(count), tint);
  indices_.clear();
  for (int i = 1; i + 1 < count; ++i) indices_.insert(indices_.end(), {0, i, i + 1});
  prepareTexture(texture, tint, blend, true);
  SDL_RenderGeometryRaw(sdl_, texture.texture, xy_.data(), 2 * sizeof(float),
                        reinterpret_cast<const SDL_Color*>(colours_.data()), sizeof(SDL_Color),
                        uv_.data(), 2 * sizeof(float), count, indices_.data(),
                        static_cast<int>(indices_.size()), sizeof(int));
}

}  // namespace engine::render::detail
