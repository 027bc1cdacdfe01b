/*
 * Drops an animated bomb onto the middle of the screen with its sound. The layer sets the path and
 * the total time, while the bomb sprite runs its own pictures.
 */
#include "table/BombLayer.h"

#include "core/VisibleRect.h"
#include "engine/actions/MoveActions.h"
#include "table/BombAnimate.h"
#include "table/TableArt.h"

namespace {

constexpr float kMoveSeconds = 0.5f;
constexpr float kLingerSeconds = 1.5f;
constexpr float kAboveRightMiddle = 400.f;

}  // namespace

BombLayer* BombLayer::create() {
  if (!table_art::requireFrame("BombLayer", BombAnimate::kFirstFrame)) return nullptr;
  return table_art::adopt(new BombLayer());
}

void BombLayer::onEnter() {
  PlayEffectLayer::onEnter();
  BombAnimate* bomb = BombAnimate::create();
  if (bomb == nullptr) return;
  const engine::Vec2 right = VisibleRect::right();
  // Half the bomb's width past the edge keeps the whole picture out of sight at the start.
  const engine::Vec2 start(right.x + bomb->getContentSize().width / 2.f,
                           right.y + kAboveRightMiddle);
  // The time covers 0.5 s of falling and 1.5 s afterwards, 2 s in all.
  startEffect("Special_Bomb.mp3", bomb, start, kMoveSeconds + kLingerSeconds);
  // A jump of height 0 with no hops: a straight fall.
  bomb->runAction(engine::JumpTo::create(kMoveSeconds, VisibleRect::center(), 0.f, 0));
}
