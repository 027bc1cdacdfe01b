#include "table/SuperBombAnimate.h"

#include "table/TableArt.h"

namespace {

constexpr float kSecondsPerFrame = 0.12f;

}  // namespace

SuperBombAnimate* SuperBombAnimate::create() {
  if (!table_art::requireFrame("SuperBombAnimate", kFirstFrame)) return nullptr;
  auto* sprite = new SuperBombAnimate();
  sprite->autorelease();
  sprite->init();
  sprite->initWithSpriteFrameName(kFirstFrame);
  return sprite;
}

void SuperBombAnimate::onEnter() {
  engine::Sprite::onEnter();
  table_art::runFrames(this, "super%02d.png", 6, 19, kSecondsPerFrame, false);
}
