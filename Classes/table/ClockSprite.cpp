/*
 * Runs a turn countdown as a sprite that ends its own life. create stores the seconds, onEnter
 * builds the label and schedules tick, and tick lowers the count, rewrites the label and may start
 * the shake. onExit stops the schedule, so the count stands still off stage and goes on at the
 * next onEnter.
 */
#include "table/ClockSprite.h"

#include <string>

#include "core/DataManager.h"
#include "core/GameConfig.h"
#include "engine/base/Color.h"
#include "engine/base/Log.h"
#include "engine/label/Label.h"
#include "table/ShakeMove.h"
#include "table/TableArt.h"

namespace {

constexpr float kLabelFontSize = 28.f;
constexpr float kLabelDrop = 7.f;  // the dial's centre sits a little below the picture's
const engine::Color3B kLabelColour{255, 0, 0};
constexpr const char* kTickKey = "ClockSprite.tick";

}  // namespace

ClockSprite* ClockSprite::create(int seconds, bool shake) {
  if (!table_art::requireFrame("ClockSprite", kFrame)) return nullptr;
  auto* clock = table_art::adoptShowing(new ClockSprite(), kFrame);
  clock->m_iRemaining = seconds;
  clock->m_iStart = seconds;
  clock->m_bShake = shake;
  return clock;
}

void ClockSprite::onEnter() {
  engine::Sprite::onEnter();
  if (getChildByTag(kTagLabel) == nullptr) {
    const engine::Size& size = getContentSize();
    engine::Label* label = engine::Label::createWithTTF(
        std::to_string(m_iRemaining), GameConfig::g_sFontChinese, kLabelFontSize, size,
        engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    label->setColor(kLabelColour);
    label->setPosition(size.width / 2.f, size.height / 2.f - kLabelDrop);
    addChild(label, 1, kTagLabel);
  }
  schedule([this](float delta) { tick(delta); }, kTickSeconds, kTickKey);
}

void ClockSprite::onExit() {
  unscheduleAllCallbacks();
  engine::Sprite::onExit();
}

void ClockSprite::tick(float) {
  // The test comes before the decrement, so 0 stays visible for one tick: a clock of 15 shows 0 at
  // the 15th tick and leaves at the 16th.
  if (m_iRemaining < 1) {
    removeFromParentAndCleanup(true);  // may free the clock: nothing after this
    return;
  }
  --m_iRemaining;
  if (auto* label = dynamic_cast<engine::Label*>(getChildByTag(kTagLabel)))
    label->setString(std::to_string(m_iRemaining));
  // A start of 15 shakes when the count reaches 5; a start of 10 does not, as it must exceed ten.
  if (m_bShake && m_iStart > kShakeAfterSeconds && m_iRemaining == m_iStart - kShakeAfterSeconds) {
    DataManager::sharedDataManager()->doShake();
    runAction(ShakeMove::create(kShakeSeconds, kShakeStrength));
  }
}
