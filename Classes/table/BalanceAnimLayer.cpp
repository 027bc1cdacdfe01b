/*
 * Plays the end-of-hand animation as one layer. create checks the type and the coin's frame and
 * stores the type, and nothing is drawn until the layer enters the stage. onEnter then picks the
 * tune, coin and decorations from that type and hangs the pictures on the coin, so that moving the
 * coin moves them all. A sequence on the layer itself calls onDone after the drop and the hold,
 * which takes the layer out of its parent.
 */
#include "table/BalanceAnimLayer.h"

#include "core/VisibleRect.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/TransformActions.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/sprites/Sprite.h"
#include "table/TableArt.h"

namespace {

constexpr int kCoinZ = 5;
// The wait equals kDropSeconds and the turn equals kHoldSeconds: the shine starts turning as the
// coin lands and stops at 0.6 + 3.4 = 4 s, when onDone is due. Change them together.
constexpr float kShineWaitSeconds = 0.6f;
constexpr float kShineTurnSeconds = 3.4f;
constexpr float kShineDegrees = 180.f;
// Heights in the coin's own coordinates, because these pictures are its children.
constexpr float kCloudY = 220.f;
constexpr float kRainY = 130.f;
constexpr float kWordY = 40.f;

const char* coinPicture(EBalanceType type) {
  return BalanceAnimLayer::isLoss(type) ? "lose_coin.png" : "goodcoin.png";
}

const char* sideWord(EBalanceType type) {
  switch (type) {
    case kBalanceDizhuWin:
      return "dizhu_win.png";
    case kBalanceDizhuLose:
      return "dizhu_lose.png";
    case kBalanceNongminWin:
      return "nongming_win.png";
    case kBalanceNongminLose:
      return "nongming_lose.png";
  }
  return "";
}

}  // namespace

bool BalanceAnimLayer::isLoss(EBalanceType type) {
  return type == kBalanceDizhuLose || type == kBalanceNongminLose;
}

BalanceAnimLayer* BalanceAnimLayer::create(EBalanceType type) {
  if (type < kBalanceDizhuWin || type > kBalanceNongminLose) {
    engine::log("BalanceAnimLayer: unknown balance type %d", static_cast<int>(type));
    return nullptr;
  }
  // Checked here because onEnter uses the coin sprite without a null test.
  if (!table_art::requireFrame("BalanceAnimLayer", coinPicture(type))) return nullptr;
  auto* layer = table_art::adopt(new BalanceAnimLayer());
  layer->m_eType = type;
  return layer;
}

void BalanceAnimLayer::onEnter() {
  engine::Layer::onEnter();
  if (getChildByTag(kTagCoin) != nullptr) return;  // already under way
  const bool loss = isLoss(m_eType);
  engine::SimpleAudioEngine::getInstance()->playEffect(loss ? "MusicEx_Lose.mp3"
                                                            : "MusicEx_Win.mp3");
  engine::Sprite* coin = engine::Sprite::createWithSpriteFrameName(coinPicture(m_eType));
  const engine::Size size = coin->getContentSize();
  const engine::Vec2 top = VisibleRect::top();
  coin->setPosition(top.x, top.y + size.height);
  addChild(coin, kCoinZ, kTagCoin);
  const float middle = size.width / 2.f;
  // The cloud and rain lie at z 0, over the coin; the shine gets z -1 and so is drawn behind it.
  if (loss) {
    table_art::addFramePicture(coin, "lose_cloud.png", engine::Vec2(middle, kCloudY), 0,
                               engine::Node::INVALID_TAG);
    table_art::addFramePicture(coin, "lose_rain.png", engine::Vec2(middle, kRainY), 0,
                               engine::Node::INVALID_TAG);
  } else if (engine::Sprite* shine = table_art::addFramePicture(
                 coin, "winshine.png", engine::Vec2(middle, size.height / 2.f), -1,
                 engine::Node::INVALID_TAG)) {
    shine->runAction(engine::Sequence::create(
        engine::DelayTime::create(kShineWaitSeconds),
        engine::RotateTo::create(kShineTurnSeconds, kShineDegrees), nullptr));
  }
  table_art::addFramePicture(coin, sideWord(m_eType), engine::Vec2(middle, kWordY), 0,
                             engine::Node::INVALID_TAG);
  coin->runAction(engine::MoveTo::create(kDropSeconds, VisibleRect::center()));
  // The sequence runs on the layer whose pointer it captures, so removing the banner early with
  // cleanup also cancels the call.
  runAction(engine::Sequence::create(engine::DelayTime::create(kDropSeconds + kHoldSeconds),
                                     engine::CallFunc::create([this] { onDone(); }), nullptr));
}

void BalanceAnimLayer::onDone() {
  removeFromParentAndCleanup(true);
}
