/*
 * Drops a rocket onto the table while the rocket plays its own frames. The layer is given 0.5 +
 * 1.5 = 2 s, which outlasts the 1.68 s of the rocket's animation.
 */
#include "table/SuperBombLayer.h"

#include "core/VisibleRect.h"
#include "engine/actions/MoveActions.h"
#include "table/SuperBombAnimate.h"
#include "table/TableArt.h"

namespace {

constexpr float kMoveSeconds = 0.5f;
constexpr float kLingerSeconds = 1.5f;
constexpr float kRocketScale = 2.f;

}  // namespace

SuperBombLayer* SuperBombLayer::create() {
  if (!table_art::requireFrame("SuperBombLayer", SuperBombAnimate::kFirstFrame)) return nullptr;
  return table_art::adopt(new SuperBombLayer());
}

void SuperBombLayer::onEnter() {
  PlayEffectLayer::onEnter();
  SuperBombAnimate* rocket = SuperBombAnimate::create();
  if (rocket == nullptr) return;
  rocket->setScale(kRocketScale);
  const engine::Vec2 top = VisibleRect::top();
  // At scale 2 half the drawn height equals the unscaled content height, so the centre-anchored
  // rocket starts with its lower edge on the top edge.
  startEffect("Special_Bomb.mp3", rocket,
              engine::Vec2(top.x, top.y + rocket->getContentSize().height),
              kMoveSeconds + kLingerSeconds);
  rocket->runAction(engine::MoveTo::create(kMoveSeconds, VisibleRect::center()));
}
