/*
 * Loops the smoke pictures on this sprite and hangs the plane on it as a child, so that moving the
 * sprite moves both.
 */
#include "table/PlaneSmokeAnimate.h"

#include "engine/base/Geometry.h"
#include "table/TableArt.h"

namespace {

constexpr float kSecondsPerFrame = 0.12f;

}  // namespace

PlaneSmokeAnimate* PlaneSmokeAnimate::create() {
  if (!table_art::requireFrame("PlaneSmokeAnimate", kFirstFrame)) return nullptr;
  return table_art::adoptShowing(new PlaneSmokeAnimate(), kFirstFrame);
}

void PlaneSmokeAnimate::onEnter() {
  engine::Sprite::onEnter();
  if (getChildByTag(kTagPlane) == nullptr) {
    // The plane flies leftwards, so it goes ahead of the smoke on its left.
    engine::Sprite* plane =
        table_art::addFramePicture(this, kPlaneFrame, engine::Vec2::ZERO, 1, kTagPlane);
    // Half its width left of the origin, a centre-anchored plane ends where the smoke begins: 200
    // points wide, it spans -200 to 0.
    if (plane != nullptr) plane->setPositionX(-plane->getContentSize().width / 2.f);
  }
  table_art::runFrames(this, "plane_smoke%02d.png", 1, 3, kSecondsPerFrame, true);
}
