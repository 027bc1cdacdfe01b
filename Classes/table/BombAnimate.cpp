/*
 * Plays the bomb's 14 pictures once as soon as the sprite enters the stage, 14 x 0.12 = 1.68 s in
 * all.
 */
#include "table/BombAnimate.h"

#include "table/TableArt.h"

namespace {

constexpr float kSecondsPerFrame = 0.12f;

}  // namespace

BombAnimate* BombAnimate::create() {
  if (!table_art::requireFrame("BombAnimate", kFirstFrame)) return nullptr;
  return table_art::adoptShowing(new BombAnimate(), kFirstFrame);
}

void BombAnimate::onEnter() {
  engine::Sprite::onEnter();
  table_art::runFrames(this, "bomb%02d.png", 1, 14, kSecondsPerFrame, false);
}
