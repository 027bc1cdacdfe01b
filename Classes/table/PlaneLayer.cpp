/*
 * Carries one plane sprite across the screen from right to left. create checks that the sprite's
 * first picture exists before building the layer. On entering, the layer hands the sprite to
 * startEffect, which places it and times the layer's removal, then runs the two-leg flight on the
 * sprite itself.
 */
#include "table/PlaneLayer.h"

#include "core/VisibleRect.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/MoveActions.h"
#include "table/PlaneSmokeAnimate.h"
#include "table/TableArt.h"

namespace {

constexpr float kInSeconds = 0.4f;
constexpr float kOutSeconds = 1.2f;
constexpr float kAboveRightMiddle = 100.f;
constexpr float kPastCentre = 200.f;

}  // namespace

PlaneLayer* PlaneLayer::create() {
  if (!table_art::requireFrame("PlaneLayer", PlaneSmokeAnimate::kFirstFrame)) return nullptr;
  return table_art::adopt(new PlaneLayer());
}

void PlaneLayer::onEnter() {
  PlayEffectLayer::onEnter();
  PlaneSmokeAnimate* plane = PlaneSmokeAnimate::create();
  if (plane == nullptr) return;
  const float w = plane->getContentSize().width;
  const engine::Vec2 right = VisibleRect::right();
  const engine::Vec2 left = VisibleRect::left();
  const engine::Vec2 c = VisibleRect::center();
  startEffect("Special_plane.mp3", plane, engine::Vec2(right.x + w, right.y + kAboveRightMiddle),
              kInSeconds + kOutSeconds);
  // Each MoveTo starts from where the sprite stands, so this must follow startEffect, which sets
  // the starting point.
  plane->runAction(engine::Sequence::create(
      engine::MoveTo::create(kInSeconds, engine::Vec2(c.x + kPastCentre, c.y)),
      engine::MoveTo::create(kOutSeconds, engine::Vec2(left.x - w, left.y)), nullptr));
}
