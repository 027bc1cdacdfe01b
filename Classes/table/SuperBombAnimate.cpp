/*
 * Plays the rocket's 14 frames once, 14 * 0.12 = 1.68 s in all, starting when the sprite enters
 * the stage.
 */
#include "table/SuperBombAnimate.h"

#include "table/TableArt.h"

namespace {

constexpr float kSecondsPerFrame = 0.12f;

}  // namespace

SuperBombAnimate* SuperBombAnimate::create() {
  if (!table_art::requireFrame("SuperBombAnimate", kFirstFrame)) return nullptr;
  return table_art::adoptShowing(new SuperBombAnimate(), kFirstFrame);
}

void SuperBombAnimate::onEnter() {
  engine::Sprite::onEnter();
  table_art::runFrames(this, "super%02d.png", 6, 19, kSecondsPerFrame, false);
}
