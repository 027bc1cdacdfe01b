/*
 * Turns a player record into five captions and shows them over a panel. The static text functions
 * build the captions, and doShow makes a label of each. onEnter supplies the panel and the modal
 * mode. Panel and labels meet only through the screen centre and their z orders, so doShow may run
 * before or after onEnter.
 */
#include "table/PlayerLayer.h"

#include <cstdio>

#include "core/GameConfig.h"
#include "core/GameUtils.h"
#include "core/VisibleRect.h"
#include "engine/label/Label.h"
#include "engine/sprites/Sprite.h"
#include "table/TableArt.h"
#include "table/model/Settlement.h"
#include "zvk/ZVKDirector.h"

namespace {

constexpr int kPanelZ = 1;
constexpr int kLabelZ = 2;
constexpr float kLabelX = -240.f;
const engine::Color3B kTextColour{135, 63, 15};

// Per cent of `part` in `whole`, in single precision; 0 for no hand played.
float percent(int64_t part, int64_t whole) {
  if (whole <= 0) return 0.f;
  // Both counts become floats before the division, since whole numbers would give 0 for 1 of 3;
  // this gives about 33.33.
  return static_cast<float>(part) / static_cast<float>(whole) * 100.f;
}

std::string rateText(const char* format, float rate) {
  char text[96];
  std::snprintf(text, sizeof text, format, static_cast<double>(rate));
  return text;
}

}  // namespace

PlayerLayer* PlayerLayer::create() {
  return table_art::adopt(new PlayerLayer());
}

std::string PlayerLayer::nicknameText(const SPlayerinfo& player) {
  return "昵　称：" + player.nickname;
}

std::string PlayerLayer::coinsText(const SPlayerinfo& player) {
  return "土豪金：" + Settlement::formatCoins(player.score);
}

std::string PlayerLayer::levelText(const SPlayerinfo& player) {
  return "级　别：" + GameUtils::caclLevel(player.score);
}

std::string PlayerLayer::winRateText(const SPlayerinfo& player) {
  // The ％ sign here is the full-width character, which snprintf copies as plain text; an ASCII one
  // would have to be doubled.
  return rateText("胜　率：%.2f％", percent(player.wincount, player.totalcount));
}

std::string PlayerLayer::runRateText(const SPlayerinfo& player) {
  return rateText("逃跑率：%.2f％", percent(player.runcount, player.totalcount));
}

void PlayerLayer::onEnter() {
  BaseTouchLayer::onEnter();
  if (m_bBuilt) return;
  m_bBuilt = true;
  engine::Sprite* panel = engine::Sprite::createWithSpriteFrameName("tab_bk.png");
  panel->setPosition(VisibleRect::center());
  panel->setScaleX(0.55f);
  panel->setScaleY(0.45f);
  addChild(panel, kPanelZ);
  // Comes after the position and scales are set, because the bounding box passed on must be that
  // of the panel as shown.
  zvk::ZVKDirector::endableDialogMode(this, panel->getBoundingBox(), true);
}

// Call it once per popup: labels are added without taking earlier ones away.
void PlayerLayer::doShow(const SPlayerinfo& player) {
  struct Row {
    float dy;
    float width;
    std::string text;
  };
  // Rows sit 50 points apart and are 40 high, which leaves a gap of 10.
  const Row rows[] = {
      {100.f, 600.f, nicknameText(player)}, {50.f, 600.f, coinsText(player)},
      {0.f, 300.f, levelText(player)},      {-50.f, 300.f, winRateText(player)},
      {-100.f, 300.f, runRateText(player)},
  };
  for (const Row& row : rows) {
    engine::Label* label = engine::Label::createWithTTF(
        row.text, GameConfig::g_sFontChinese, kFontSize, engine::Size(row.width, 40.f),
        engine::TextHAlignment::LEFT, engine::TextVAlignment::CENTER);
    label->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    label->setColor(kTextColour);
    label->setPosition(VisibleRect::center() + engine::Vec2(kLabelX, row.dy));
    addChild(label, kLabelZ);
  }
}
