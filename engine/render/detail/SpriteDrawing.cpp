// Sprites, nine-slice sprites and progress timers: a sprite's picture mapped onto its content box.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/nodes/ProgressTimer.h"
#include "engine/render/detail/NodeDrawing.h"
#include "engine/render/detail/TextureStore.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "engine/textures/Texture2D.h"

namespace engine::render::detail {
namespace {

constexpr float kPi = 3.14159265358979f;

// Where a sprite's picture lies in its picture box (the untrimmed size), and how points of that
// box map to texels of its texture.
struct PictureMap {
  Rect quad;                // the trimmed rectangle the texture rect covers
  AffineTransform toTexel;  // box points (y up) to texture pixels (y down)
};

PictureMap mapPicture(const Sprite& sprite, const Size& box) {
  const Rect& rect = sprite.getTextureRect();
  const Vec2& offset = sprite.getOffsetPosition();
  const float qx = (box.width - rect.size.width) / 2.f + offset.x;
  const float qy = (box.height - rect.size.height) / 2.f + offset.y;
  PictureMap map;
  map.quad = Rect(qx, qy, rect.size.width, rect.size.height);
  if (sprite.isTextureRectRotated()) {
    // The atlas stores the picture turned a quarter clockwise: the picture's left edge runs along
    // the stored rectangle's top, its bottom edge down the stored rectangle's left side.
    map.toTexel = AffineTransform{0.f, 1.f, 1.f, 0.f, rect.origin.x - qy, rect.origin.y - qx};
  } else {
    map.toTexel = AffineTransform{
        1.f, 0.f, 0.f, -1.f, rect.origin.x - qx, rect.origin.y + rect.size.height + qy};
  }
  return map;
}

// The sprite's flips as a mirror of its box, applied before its transform.
AffineTransform withFlips(const Sprite& sprite, const Size& box, const AffineTransform& toWorld) {
  if (!sprite.isFlippedX() && !sprite.isFlippedY()) return toWorld;
  const float sx = sprite.isFlippedX() ? -1.f : 1.f;
  const float sy = sprite.isFlippedY() ? -1.f : 1.f;
  const AffineTransform mirror{sx,
                               0.f,
                               0.f,
                               sy,
                               sprite.isFlippedX() ? box.width : 0.f,
                               sprite.isFlippedY() ? box.height : 0.f};
  return toWorld.concat(mirror);
}

Rect intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.getMinX(), b.getMinX());
  const float y0 = std::max(a.getMinY(), b.getMinY());
  const float x1 = std::min(a.getMaxX(), b.getMaxX());
  const float y1 = std::min(a.getMaxY(), b.getMaxY());
  return Rect(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0));
}

// The three spans of one axis of a nine-slice: the caps shrink together when the box is smaller
// than both of them.
void nineSpans(float picture, float low, float high, float box, float source[4], float target[4]) {
  // A slice line between texels would have each piece's source rounded its own way, dropping or
  // doubling the texel column it cuts (a seam); the default insets, a third of the picture,
  // rarely fall on a whole texel.
  low = std::round(low);
  high = std::round(high);
  float lowTarget = low;
  float highTarget = high;
  if (low + high > box && low + high > 0.f) {
    lowTarget = low * box / (low + high);
    highTarget = high * box / (low + high);
  }
  source[0] = 0.f;
  source[1] = low;
  source[2] = picture - high;
  source[3] = picture;
  target[0] = 0.f;
  target[1] = lowTarget;
  target[2] = box - highTarget;
  target[3] = box;
}

// The point where a ray from `centre` at `angle` (radians clockwise from straight up) leaves `box`.
Vec2 exitPoint(const Rect& box, const Vec2& centre, float angle) {
  const Vec2 d(std::sin(angle), std::cos(angle));
  float t = 1e9f;
  if (d.x > 1e-6f) t = std::min(t, (box.getMaxX() - centre.x) / d.x);
  if (d.x < -1e-6f) t = std::min(t, (box.getMinX() - centre.x) / d.x);
  if (d.y > 1e-6f) t = std::min(t, (box.getMaxY() - centre.y) / d.y);
  if (d.y < -1e-6f) t = std::min(t, (box.getMinY() - centre.y) / d.y);
  return centre + d * std::max(0.f, t);
}

// The part of `box` swept from straight up through `sweep` radians (clockwise, or
// counter-clockwise when reversed) around `centre`, as a fan from the centre.
std::vector<Vec2> sweptPolygon(const Rect& box, const Vec2& centre, float sweep, bool reverse) {
  std::vector<Vec2> fan{centre};
  // Angles of the corners, clockwise from straight up (or counter-clockwise when reversed).
  struct Corner {
    float angle;
    Vec2 point;
  };
  std::vector<Corner> corners;
  Vec2 points[4] = {{box.getMaxX(), box.getMaxY()},
                    {box.getMaxX(), box.getMinY()},
                    {box.getMinX(), box.getMinY()},
                    {box.getMinX(), box.getMaxY()}};
  for (const Vec2& p : points) {
    float angle = std::atan2(p.x - centre.x, p.y - centre.y);
    if (reverse) angle = -angle;
    if (angle < 0.f) angle += 2.f * kPi;
    corners.push_back({angle, p});
  }
  std::sort(corners.begin(), corners.end(),
            [](const Corner& a, const Corner& b) { return a.angle < b.angle; });
  const float direction = reverse ? -1.f : 1.f;
  fan.push_back(exitPoint(box, centre, 0.f));
  for (const Corner& corner : corners) {
    if (corner.angle > 0.f && corner.angle < sweep) fan.push_back(corner.point);
  }
  fan.push_back(exitPoint(box, centre, direction * sweep));
  return fan;
}

}  // namespace

void drawSprite(DrawContext& context, const Sprite& sprite, const AffineTransform& toWorld) {
  Texture2D* texture = sprite.getTexture();
  if (texture == nullptr) return;
  const TextureRef ref = context.textures.get(*texture);
  const Size& box = sprite.getContentSize();
  const PictureMap map = mapPicture(sprite, box);
  context.canvas.drawTexture(ref, map.quad, map.toTexel, withFlips(sprite, box, toWorld),
                             displayedTint(sprite));
}

void drawScale9Sprite(DrawContext& context, const Scale9Sprite& sprite,
                      const AffineTransform& toWorld) {
  Texture2D* texture = sprite.getTexture();
  if (texture == nullptr) return;
  const TextureRef ref = context.textures.get(*texture);
  const Size& picture = sprite.getOriginalSize();
  const Size& box = sprite.getContentSize();
  const PictureMap map = mapPicture(sprite, picture);
  const AffineTransform world = withFlips(sprite, box, toWorld);
  const Rgba tint = displayedTint(sprite);
  if (box == picture) {
    // Nothing stretches: one piece, so a scaled picture has no slice edges to round apart.
    context.canvas.drawTexture(ref, map.quad, map.toTexel, world, tint);
    return;
  }
  float sx[4], tx[4], sy[4], ty[4];
  nineSpans(picture.width, sprite.getInsetLeft(), sprite.getInsetRight(), box.width, sx, tx);
  nineSpans(picture.height, sprite.getInsetBottom(), sprite.getInsetTop(), box.height, sy, ty);
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      const float tw = tx[column + 1] - tx[column];
      const float th = ty[row + 1] - ty[row];
      if (tw <= 0.f || th <= 0.f) continue;
      // Box points of this piece to picture points, then to texels.
      const float kx = (sx[column + 1] - sx[column]) / tw;
      const float ky = (sy[row + 1] - sy[row]) / th;
      const AffineTransform toPicture{
          kx, 0.f, 0.f, ky, sx[column] - tx[column] * kx, sy[row] - ty[row] * ky};
      context.canvas.drawTexture(ref, Rect(tx[column], ty[row], tw, th),
                                 map.toTexel.concat(toPicture), world, tint);
    }
  }
}

void drawProgressTimer(DrawContext& context, const ProgressTimer& timer,
                       const AffineTransform& toWorld) {
  const Sprite* sprite = timer.getSprite();
  if (sprite == nullptr || sprite->getTexture() == nullptr) return;
  const float progress = timer.getPercentage() / 100.f;
  if (progress <= 0.f && !timer.isReverseDirection()) return;
  const TextureRef ref = context.textures.get(*sprite->getTexture());
  const Size& box = sprite->getContentSize();
  const PictureMap map = mapPicture(*sprite, box);
  const AffineTransform world = withFlips(*sprite, box, toWorld);
  const Rgba tint = displayedTint(timer);
  const Vec2& midpoint = timer.getMidpoint();
  if (timer.getType() == ProgressTimer::Type::BAR) {
    // Along each axis the shown share grows from the midpoint's side at the change rate.
    const float shown = timer.isReverseDirection() ? 1.f - progress : progress;
    const Vec2& rate = timer.getBarChangeRate();
    const float ex = (1.f - rate.x) + rate.x * shown;
    const float ey = (1.f - rate.y) + rate.y * shown;
    const Rect part(midpoint.x * (1.f - ex) * box.width, midpoint.y * (1.f - ey) * box.height,
                    ex * box.width, ey * box.height);
    context.canvas.drawTexture(ref, intersect(part, map.quad), map.toTexel, world, tint);
    return;
  }
  if (progress >= 1.f) {
    context.canvas.drawTexture(ref, map.quad, map.toTexel, world, tint);
    return;
  }
  const Vec2 centre(midpoint.x * box.width, midpoint.y * box.height);
  const std::vector<Vec2> fan =
      sweptPolygon(map.quad, centre, progress * 2.f * kPi, timer.isReverseDirection());
  context.canvas.drawTexture(ref, fan.data(), static_cast<int>(fan.size()), map.toTexel, world,
                             tint);
}

}  // namespace engine::render::detail
