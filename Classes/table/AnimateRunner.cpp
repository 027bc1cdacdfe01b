/*
 * Shows a looping run animation with a countdown label beneath it. `create` stores the mode, and
 * `onEnter` resets the count, starts the loop, finds or builds the label and schedules `tick`.
 * Each tick lowers the shared `m_iRemaining` and rewrites the label until the count reaches 0.
 */
#include "table/AnimateRunner.h"

#include <cstdio>

#include "core/GameConfig.h"
#include "core/NetworkManager.h"
#include "engine/actions/CompositeActions.h"
#include "engine/base/Color.h"
#include "engine/base/Log.h"
#include "engine/label/Label.h"
#include "engine/sprites/Animate.h"
#include "engine/sprites/Animation.h"
#include "table/TableArt.h"

namespace {

constexpr float kLabelFontSize = 32.f;
const engine::Color3B kLabelColour{252, 236, 207};
const engine::Vec2 kLabelPosition{30.f, -50.f};
constexpr float kTickSeconds = 1.f;
constexpr const char* kTickKey = "AnimateRunner.tick";

std::string countdownText(int seconds) {
  // In UTF-8 the fixed text takes 25 bytes and an int at most 11, so 64 leaves room.
  char text[64];
  std::snprintf(text, sizeof text, "正在速配玩伴... %d秒", seconds);
  return text;
}

}  // namespace

AnimateRunner* AnimateRunner::create(int mode) {
  if (!table_art::requireFrame("AnimateRunner", kFrame)) return nullptr;
  auto* runner = table_art::adoptShowing(new AnimateRunner(), kFrame);
  runner->m_iMode = mode;
  return runner;
}

void AnimateRunner::onEnter() {
  engine::Sprite::onEnter();
  m_iRemaining = kCountdownSeconds;
  engine::Animation* run =
      table_art::frameAnimation("run%01d.png", 1, kFrameCount, kSecondsPerFrame);
  run->setRestoreOriginalFrame(true);
  stopAllActions();  // a second entry starts the run afresh
  runAction(engine::RepeatForever::create(engine::Animate::create(run)));
  // On a second entry the label is still a child, so its text is reset instead of a second label
  // being stacked on it.
  if (auto* label = dynamic_cast<engine::Label*>(getChildByTag(kTagLabel))) {
    label->setString(countdownText(m_iRemaining));
  } else {
    label = engine::Label::createWithTTF(
        countdownText(m_iRemaining), GameConfig::g_sFontChinese, kLabelFontSize, engine::Size::ZERO,
        engine::TextHAlignment::CENTER, engine::TextVAlignment::TOP);
    label->setColor(kLabelColour);
    label->setPosition(kLabelPosition);
    addChild(label, 1, kTagLabel);
  }
  schedule([this](float delta) { tick(delta); }, kTickSeconds, kTickKey);
}

void AnimateRunner::tick(float) {
  if (m_iRemaining <= 0) return;
  --m_iRemaining;
  if (auto* label = dynamic_cast<engine::Label*>(getChildByTag(kTagLabel)))
    label->setString(countdownText(m_iRemaining));
  if (m_iRemaining > 0) return;
  unschedule(kTickKey);  // the figure stays at 0 until the table removes it
  // Reached once per countdown: only the tick that takes 1 to 0 passes both checks above.
  if (m_iMode == kModeQuitAtEnd) NetworkManager::sharedNetworkManager()->quitRoom();
}
