// Cached visible area.
#include "core/VisibleRect.h"

#include "engine/scene/Director.h"

namespace {

// Origin and size; all zero until the first use fills them.
engine::Rect g_oVisibleRect;

const engine::Rect& cached() {
  // Only a size with both sides zero counts as not yet read, so if the Director still reports such
  // a size, the next call asks again.
  if (g_oVisibleRect.size.width == 0.f && g_oVisibleRect.size.height == 0.f) {
    engine::Director* director = engine::Director::getInstance();
    g_oVisibleRect.origin = director->getVisibleOrigin();
    g_oVisibleRect.size = director->getVisibleSize();
  }
  return g_oVisibleRect;
}

// The point at fractions (fx, fy) of the visible rectangle.
engine::Vec2 at(float fx, float fy) {
  // The origin is added after scaling. With origin (0, 60) and size 1280 x 600, center() gives
  // (640, 360) and rightTop() gives (1280, 660).
  const engine::Rect& r = cached();
  return {r.origin.x + r.size.width * fx, r.origin.y + r.size.height * fy};
}

}  // namespace

engine::Rect VisibleRect::getVisibleRect() {
  return cached();
}
engine::Size VisibleRect::getVisibleSize() {
  return cached().size;
}

engine::Vec2 VisibleRect::left() {
  return at(0.f, 0.5f);
}
engine::Vec2 VisibleRect::right() {
  return at(1.f, 0.5f);
}
engine::Vec2 VisibleRect::top() {
  return at(0.5f, 1.f);
}
engine::Vec2 VisibleRect::bottom() {
  return at(0.5f, 0.f);
}
engine::Vec2 VisibleRect::center() {
  return at(0.5f, 0.5f);
}
engine::Vec2 VisibleRect::leftTop() {
  return at(0.f, 1.f);
}
engine::Vec2 VisibleRect::rightTop() {
  return at(1.f, 1.f);
}
engine::Vec2 VisibleRect::leftBottom() {
  return at(0.f, 0.f);
}
engine::Vec2 VisibleRect::rightBottom() {
  return at(1.f, 0.f);
}

void VisibleRect::resetCache() {
  // The zero size is what makes cached() read the Director again; points handed out earlier are
  // copies and keep their old values.
  g_oVisibleRect = engine::Rect();
}
