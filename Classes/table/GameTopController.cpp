/*
 * Runs a table's top bar: onEnter() looks the nodes up by name in the layout, binds taps to the
 * private handlers and starts the clock tick. The handlers reach the table layer through the node
 * tree at the moment of the tap, so no pointer to it is kept. The phase methods switch the
 * visibility of the auto-play and chat buttons and nothing else. The node pointers are null until
 * onEnter() has run and stay null for a node the layout lacks, so they are checked before use.
 */
#include "table/GameTopController.h"

#include <cstdio>
#include <ctime>

#include "core/ConfirmLayer.h"
#include "core/ScreenRegistry.h"
#include "engine/base/Log.h"
#include "engine/label/Label.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/Widget.h"
#include "table/BaseGameLayer.h"
#include "table/GameMessageSender.h"
#include "table/GameScene.h"
#include "table/TableClock.h"
#include "zvk/ZVKReader.h"

namespace {

// A null reader, an unknown name and a node of another type end alike: one log line and null. A
// layout without some button still works, with that button left unwired.
template <typename T>
T* lookUp(const zvk::ZVKReader* reader, const char* name) {
  auto* found = reader != nullptr ? dynamic_cast<T*>(reader->getRef(name)) : nullptr;
  if (found == nullptr) engine::log("GameTopController: the layout has no %s", name);
  return found;
}

void setShown(engine::Node* node, bool shown) {
  if (node != nullptr) node->setVisible(shown);
}

}  // namespace

ClassInfo GameTopController::ms_classinfo(GameTopController::kName,
                                          &GameTopController::createObject);

ZVKComponent* GameTopController::createObject() {
  return new GameTopController();
}

GameTopController::~GameTopController() = default;

// Gives null as well when the grandparent is not a BaseGameLayer, so callers have to handle a bar
// that stands somewhere else.
BaseGameLayer* GameTopController::getTableLayer() const {
  engine::Node* root = getOwner();
  engine::Node* bar = root != nullptr ? root->getParent() : nullptr;
  return bar != nullptr ? dynamic_cast<BaseGameLayer*>(bar->getParent()) : nullptr;
}

void GameTopController::onEnter() {
  zvk::ZVKController::onEnter();
  const zvk::ZVKReader* reader = getReader();
  m_pClockLabel = lookUp<engine::Label>(reader, "clockLabel");
  m_pQuitBtn = lookUp<engine::ui::Widget>(reader, "quitBtn");
  m_pRobotBtn = lookUp<engine::ui::Widget>(reader, "robotBtn");
  m_pOptionBtn = lookUp<engine::ui::Widget>(reader, "optionBtn");
  m_pChatBtn = lookUp<engine::ui::Widget>(reader, "chatBtn");
  // The buttons and the label belong to the layout, which holds this controller: the callbacks
  // never outlive it.
  if (m_pQuitBtn != nullptr) m_pQuitBtn->addClickEventListener([this](engine::Ref*) { onQuit(); });
  if (m_pRobotBtn != nullptr)
    m_pRobotBtn->addClickEventListener([this](engine::Ref*) { onRobot(); });
  // This handler needs the sender: the popup request takes the tapped button's position as its
  // origin.
  if (m_pOptionBtn != nullptr)
    m_pOptionBtn->addClickEventListener([this](engine::Ref* sender) { onOption(sender); });
  if (m_pChatBtn != nullptr) m_pChatBtn->addClickEventListener([this](engine::Ref*) { onChat(); });
  // The tick hangs on the label, not on the controller. The direct showClock() at the end of
  // onEnter() fills the label without waiting for a tick.
  if (m_pClockLabel != nullptr)
    m_pClockLabel->schedule([this](float) { showClock(); }, 1.f, kClockKey);

  const BaseGameLayer* table = getTableLayer();
  // The title is looked up inside this check, so other rooms do not log a missing titleSprite.
  if (table != nullptr && GameScene::isLaiziRoom(table->getRoomId())) {
    if (auto* title = lookUp<engine::Sprite>(reader, "titleSprite")) {
      title->setSpriteFrame("gamelaizi.png");
      title->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    }
  }
  showClock();
}

void GameTopController::onExit() {
  zvk::ZVKController::onExit();
}

// --- phases ---------------------------------------------------------------------------------

void GameTopController::showChatAndRobot(bool show) {
  setShown(m_pRobotBtn, show);
  setShown(m_pChatBtn, show);
}

void GameTopController::doEnterRoom() {
  showChatAndRobot(false);
}

void GameTopController::doPlayerFinding() {
  showChatAndRobot(false);
}

void GameTopController::doPlayerWait() {
  showChatAndRobot(false);
}

void GameTopController::doPlaying() {
  showChatAndRobot(true);
}

// Changes the auto-play button alone. The last call wins: the next phase method sets this button
// and the chat button again.
void GameTopController::setRobotEnable(bool enable) {
  setShown(m_pRobotBtn, enable);
}

void GameTopController::showClock() {
  if (m_pClockLabel == nullptr) return;
  const std::tm local = TableClock::localNow();
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", local.tm_hour, local.tm_min);
  m_pClockLabel->setString(text);
}

// --- buttons --------------------------------------------------------------------------------

void GameTopController::onQuit() {
  BaseGameLayer* table = getTableLayer();
  if (table == nullptr) return;
  // Outside play the table is left at once. During play the confirmation comes first and
  // quitGame() does the leaving.
  if (!table->isPlaying()) {
    table->leaveTable();
    return;
  }
  // Not null here: getTableLayer() has just reached the table through this node.
  engine::Node* root = getOwner();
  ConfirmLayer* confirm = ConfirmLayer::create(kConfirmQuit);
  confirm->setMessage(kQuitText, this, static_cast<SEL_CallFuncND>(&GameTopController::quitGame),
                      nullptr, nullptr);
  root->addChild(confirm);
}

// The answer comes later than the tap, so the table is looked up again, and nothing happens when
// the bar no longer stands on one.
void GameTopController::quitGame(engine::Node*, void*) {
  if (BaseGameLayer* table = getTableLayer()) table->leaveTable();
}

// The button hides before the table is told, so it cannot be tapped twice. doPlaying() or
// setRobotEnable(true) brings it back.
void GameTopController::onRobot() {
  setShown(m_pRobotBtn, false);
  if (BaseGameLayer* table = getTableLayer()) table->tuoguanCallback();
}

void GameTopController::onOption(engine::Ref* sender) {
  engine::Node* root = getOwner();
  // The tag doubles as the open check: while a child of the root carries it, further taps are
  // dropped.
  if (root == nullptr || root->getChildByTag(kSettingsTag) != nullptr) return;
  SPopupRequest request;
  request.callerId = BaseGameLayer::kTagGameBar;
  request.fromTable = true;
  if (auto* button = dynamic_cast<engine::Node*>(sender)) request.origin = button->getPosition();
  engine::Layer* settings =
      ScreenRegistry::getInstance()->createPopup(ScreenRegistry::kPopupSettings, request);
  if (settings != nullptr) root->addChild(settings, kSettingsZ, kSettingsTag);
}

void GameTopController::onChat() {
  if (engine::Node* root = getOwner()) root->addChild(GameMessageSender::create());
}
