/*
 * Fills the loading screen when it enters the stage and moves its bar afterwards. Creation only
 * fixes the z order and tag; the pictures, the tip and the spinner are added on entering. The bar
 * is not kept in a field: it is stored as a tagged child and looked up by that tag whenever the
 * percentage changes.
 */
#include "core/LoadingLayer.h"

#include <array>
#include <cstdlib>  // srand48, lrand48: the process generator the ad commands draw from too
#include <ctime>
#include <utility>

#include "core/AnimateLoading.h"
#include "core/DialogSupport.h"
#include "core/GameConfig.h"
#include "core/VisibleRect.h"
#include "engine/base/Color.h"
#include "engine/label/Label.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/sprites/Sprite.h"

namespace {

constexpr std::array<const char*, LoadingLayer::kTipCount> kTips = {
    "地主说：纯癞子牌炸弹大于非癞子炸弹",
    "地主说：癞子场对决，冲击更高倍数",
    "地主说：非癞子炸弹大于癞子和非癞子组合炸弹",
    "地主说：给好友送金不会消耗自己的土豪金",
    "地主说：抢地主、加倍、明牌，倍数更高",
    "地主说：打出春天倍数翻倍",
    "地主说：每出一个炸弹，倍数翻倍",
    "地主说：双击桌面取消已选择的牌",
    "地主说：网络顺畅时打牌，体验更好",
    "地主说：断线后重新选择之前的场次可以重回",
    "地主说：打开“帮忙”页面给我们提意见",
    "地主说：进入高倍场，对局输赢更刺激",
    "地主说：游戏中离开，会由笨笨的机器人代打哦",
    "地主说：癞子牌可当任意牌(大小王除外)打出",
    "地主说：豆子不够啦，邀请好友来送豆吧",
    "地主说：活动中心里有精彩活动等你来呦",
    "地主说：微信登录豆豆再也不会掉了",
    "地主说：打牌的时候可以发表情动画啦",
};

constexpr float kBarDrop = 31.f;
constexpr float kTipFontSize = 28.f;
constexpr float kTipBoxHeight = 50.f;
const engine::Color3B kTipColour{252, 236, 207};

/// The first tip after shuffling the list with the process generator, freshly seeded from the
/// clock: for each position from the second to the last, swap with position lrand48() % (i + 1).
const char* pickTip() {
  // The generator is shared by the whole process, so seeding it here also restarts the sequence
  // that other lrand48 callers draw from.
  srand48(static_cast<long>(std::time(nullptr)));
  std::array<const char*, LoadingLayer::kTipCount> tips = kTips;
  for (std::size_t i = 1; i < tips.size(); ++i) {
    // At i = 1 the modulus is 2, so position 1 swaps with 0 or stays; at i = 17 any of the 18
    // positions can come up. lrand48 never returns a negative number, so the index stays in range.
    std::swap(tips[i], tips[static_cast<std::size_t>(lrand48()) % (i + 1)]);
  }
  return tips[0];
}

}  // namespace

LoadingLayer* LoadingLayer::create() {
  auto* layer = new LoadingLayer();
  return engine::autoreleaseIfInitialised(layer, layer->init());
}

bool LoadingLayer::init() {
  if (!engine::Layer::init()) return false;
  setLocalZOrder(kZOrder);
  setTag(kTag);
  return true;
}

void LoadingLayer::onEnter() {
  engine::Layer::onEnter();
  engine::Sprite* frame = engine::Sprite::createWithSpriteFrameName("loading.png");
  frame->setPosition(dialog::fromCentre(0.f, -120.f));
  addChild(frame, 0);

  engine::ProgressTimer* bar =
      engine::ProgressTimer::create(engine::Sprite::createWithSpriteFrameName("loading_inner.png"));
  bar->setType(engine::ProgressTimer::Type::BAR);
  bar->setMidpoint(engine::Vec2(0.f, 0.f));
  bar->setBarChangeRate(engine::Vec2(1.f, 0.f));
  bar->setPercentage(kStartPercent);
  // The bar is a sibling of the frame, not its child, so its place is worked out in the layer's
  // coordinates from the frame's.
  bar->setPosition(engine::Vec2(frame->getPosition().x, frame->getPosition().y - kBarDrop));
  addChild(bar, 1, kProgressTag);

  engine::Label* tip =
      engine::Label::createWithTTF(pickTip(), GameConfig::g_sFontChinese, kTipFontSize,
                                   engine::Size(VisibleRect::getVisibleSize().width, kTipBoxHeight),
                                   engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
  tip->setColor(kTipColour);
  tip->setPosition(dialog::fromCentre(0.f, -240.f));
  addChild(tip, 2);

  AnimateLoading* spinner = AnimateLoading::create();
  spinner->setPosition(dialog::fromCentre(0.f, 70.f));
  addChild(spinner, 10);
}

void LoadingLayer::switchProgress(int percent) {
  // The cast gives null both for a missing child and for one of another type, so a call before
  // onEnter changes nothing.
  if (auto* bar = dynamic_cast<engine::ProgressTimer*>(getChildByTag(kProgressTag))) {
    bar->setPercentage(static_cast<float>(percent));
  }
}
