// The table layer's frame, labels, seat arithmetic and the helpers every step of a hand shares.
#include "table/BaseGameLayer.h"

#include <cstdio>

#include "RoomMessage.pb.h"
#include "core/DataManager.h"
#include "core/GameConfig.h"
#include "core/NetworkManager.h"
#include "core/VisibleRect.h"
#include "engine/base/Log.h"
#include "engine/label/Label.h"
#include "engine/label/LabelAtlas.h"
#include "engine/menu/Menu.h"
#include "engine/sprites/Sprite.h"
#include "platform/analytics/MtaServiceCC.h"
#include "table/ClockSprite.h"
#include "zvk/ZVKDirector.h"

namespace {

constexpr const char* kBottomLayout = "layout/game_bottom.zvk";
// The z values below order the layer's children: avatars 1, table pictures 2, layout and labels 3,
// player names 10, cards 100, coin icon 830, markers 840, buttons 850, top bar 860.
constexpr int kBottomLayoutZ = 3;
constexpr int kLabelZ = 3;
constexpr int kContainerZ = 100;
constexpr int kCoinIconZ = 830;
constexpr int kMenuZ = 850;
constexpr int kPlayerNodeZ = 10;
constexpr int kAvatarMenuZ = 1;
constexpr int kGameBarZ = 860;
constexpr int kTableZ = 2;
constexpr int kMarkerZ = 840;

constexpr const char* kTicketFormat = "本场次每局收取门票%d土豪金";
constexpr float kTicketFontSize = 32.f;
const engine::Color3B kTicketColour{88, 23, 7};

}  // namespace

BaseGameLayer::BaseGameLayer() = default;

BaseGameLayer::~BaseGameLayer() = default;

bool BaseGameLayer::initWithRoom(int roomId) {
  if (!engine::Layer::init()) return false;
  m_iRoomId = roomId;
  // Without an installed factory m_pPlayers stays null, which is why the forwarding methods test
  // it. It must be set before the first onEnter, since buildFrame calls createSelf.
  if (const auto& create = getTableParts().createPlayers) m_pPlayers = create(*this);
  return true;
}

// --- stage ----------------------------------------------------------------------------------

void BaseGameLayer::onEnter() {
  engine::Layer::onEnter();
  // The frame is built once: a layer that leaves and comes back keeps its table.
  if (m_bFrameBuilt) return;
  // Set before building, so the flag already holds while buildFrame calls the virtual steps.
  m_bFrameBuilt = true;
  buildFrame();
}

void BaseGameLayer::onExit() {
  engine::Layer::onExit();
  // onEnter does not build the frame again, so a timer stopped here is not started anew by a
  // return to the stage.
  unscheduleAllCallbacks();
}

// Builds from the back to the front and ends with the steps that fill the frame. The containers
// and menus must exist before those steps, as the buttons go into m_pMenu.
void BaseGameLayer::buildFrame() {
  m_bExciting = false;
  const engine::Size visible = VisibleRect::getVisibleSize();

  engine::Node* anchor = engine::Node::create();
  anchor->setPosition(VisibleRect::left() + engine::Vec2(60.f, -60.f));
  addChild(anchor, 0, kTagAnchorShangjia);
  anchor = engine::Node::create();
  anchor->setPosition(VisibleRect::right() + engine::Vec2(-60.f, -60.f));
  addChild(anchor, 0, kTagAnchorXiajia);

  engine::Sprite* bottom = engine::Sprite::createWithSpriteFrameName("game_table_bottom.png");
  const engine::Size bottomSize = bottom->getContentSize();
  // Only the width is stretched, so the height used for the position below stays the unscaled one.
  // The test avoids a division by zero for an empty picture.
  if (bottomSize.width > 0.f) bottom->setScaleX(visible.width / bottomSize.width);
  bottom->setPosition(VisibleRect::bottom() + engine::Vec2(0.f, bottomSize.height * 0.5f));
  addChild(bottom, kTableZ);

  m_pTableCenter = engine::Sprite::createWithSpriteFrameName("game_table_center.png");
  const engine::Size centerSize = m_pTableCenter->getContentSize();
  // This picture is scaled both ways, so its height counts times the scale. With a visible width
  // of 1280 and a picture of 640 x 300 the scale is 2, and the centre lies 300 above the upper
  // edge of the bottom picture, which its lower edge just meets.
  const float centerScale = centerSize.width > 0.f ? visible.width / centerSize.width : 1.f;
  m_pTableCenter->setScale(centerScale);
  m_pTableCenter->setPosition(
      VisibleRect::bottom() +
      engine::Vec2(0.f, bottomSize.height + centerSize.height * 0.5f * centerScale));
  addChild(m_pTableCenter, kTableZ);
  m_pExpNode = engine::Node::create();
  m_pTableCenter->addChild(m_pExpNode);

  // When the layout yields no root, only the z order is skipped and the rest of the frame is still
  // built.
  if (engine::Node* root = zvk::ZVKDirector::addNode(this, kBottomLayout, nullptr)) {
    root->setLocalZOrder(kBottomLayoutZ);
  }

  m_pCardNode = engine::Node::create();
  m_pShangjiaNode = engine::Node::create();
  m_pXiajiaNode = engine::Node::create();
  for (engine::Node* container : {m_pCardNode, m_pShangjiaNode, m_pXiajiaNode})
    addChild(container, kContainerZ);

  engine::Sprite* coin = engine::Sprite::createWithSpriteFrameName("gamecoin.png");
  coin->setPosition(VisibleRect::rightBottom() + engine::Vec2(-40.f, 35.f));
  addChild(coin, kCoinIconZ, kTagCoinIcon);

  m_pMenu = engine::Menu::create();
  // With the menu at the origin, item positions are the layer's own coordinates.
  m_pMenu->setPosition(engine::Vec2::ZERO);
  addChild(m_pMenu, kMenuZ);
  m_pPlayerNode = engine::Node::create();
  addChild(m_pPlayerNode, kPlayerNodeZ);
  m_pAvatarMenu = engine::Menu::create();
  m_pAvatarMenu->setPosition(engine::Vec2::ZERO);
  addChild(m_pAvatarMenu, kAvatarMenuZ);

  // The state is reset first because refreshBet reads the multiplier from it.
  initPlayerAndCard();
  initGameBar();
  initTime();
  createButton();
  createSelf();
  refreshCoin();
  refreshBet();
  refreshTicket(true);
  m_bPlaying = false;
}

// --- virtual operations with base behaviour -------------------------------------------------

void BaseGameLayer::refreshTicket(bool show) {
  engine::Node* label = getChildByTag(kTagTicket);
  if (!show) {
    if (label != nullptr) removeChild(label, true);
    return;
  }
  // An existing label is kept as it is; to show a changed ticket, hide it first and show it again.
  if (label != nullptr) return;
  // The fixed text takes 36 bytes in UTF-8 and an int at most 11, so the buffer holds the whole
  // line.
  char text[128];
  std::snprintf(text, sizeof text, kTicketFormat,
                DataManager::sharedDataManager()->getRoominfoById(m_iRoomId)->ticket);
  engine::Label* ticket =
      engine::Label::createWithTTF(text, GameConfig::g_sFontChinese, kTicketFontSize);
  ticket->setColor(kTicketColour);
  const float width = ticket->getContentSize().width;
  // Half the width is taken off so that the right edge stays 33 from the screen's edge whatever
  // the number: a label 200 wide has its centre at -133.
  ticket->setPosition(VisibleRect::rightBottom() + engine::Vec2(-(width * 0.5f + 33.f), 100.f));
  addChild(ticket, kLabelZ, kTagTicket);
}

void BaseGameLayer::createSelf() {
  if (m_pPlayers) m_pPlayers->createSelf();
}

void BaseGameLayer::doCardAction(int, bool) {}

void BaseGameLayer::onCardActionResult(const protocol::RCardActionResult&) {}

void BaseGameLayer::onGameMessage(const protocol::RGameMessage& message) {
  if (m_pPlayers) m_pPlayers->onGameMessage(message);
}

void BaseGameLayer::chuCallback(engine::Ref*) {}

void BaseGameLayer::tishiCallback(engine::Ref*) {}

int BaseGameLayer::caclNextPosition(int seat) {
  return TableSeats::caclNextPosition(seat);
}

int BaseGameLayer::caclPrevPosition(int seat) {
  return TableSeats::caclPrevPosition(seat);
}

void BaseGameLayer::sortAllCards(int) {}

void BaseGameLayer::initGameBar() {
  const auto& create = getTableParts().createGameBar;
  engine::Node* bar = create ? create() : nullptr;
  if (bar == nullptr) return;
  addChild(bar, kGameBarZ, kTagGameBar);
  // The bar is looked up by its tag, so it must have been added before. A node that is no TableBar
  // stays on the layer but gets no call.
  if (TableBar* table = getGameBar()) table->doEnterRoom();
}

void BaseGameLayer::onSelectCardType(const protocol::RCardTypeSelect&) {
  engine::log("onSelectCardType: not a wildcard table, dropped");
}

// --- seats and state ------------------------------------------------------------------------

EPosition BaseGameLayer::caclPosition(int seat) const {
  return TableSeats::caclPosition(m_iPosition, seat);
}

// Resets data only. The own seat, the table id, the last plays and m_bPlaying keep their values,
// and nodes already on the stage are not removed.
void BaseGameLayer::initPlayerAndCard() {
  m_iUserId.fill(0);
  m_bMale.fill(true);
  m_oCards.clear();
  m_bDubo = false;
  m_bMingpaiStart = false;
  m_oBet.reset();  // 15, and nobody has called
  m_iDizhuPosition = -1;
  m_bDealing = false;  // a deal still animating stops at its next step
}

void BaseGameLayer::leaveTable() {
  // Set before the connection is asked to close, so that a loss reported meanwhile already counts
  // as the player's choice.
  m_bLeaving = true;
  NetworkManager::sharedNetworkManager()->quitRoom();
}

int64_t BaseGameLayer::getUserId(int seat) const {
  // The range test comes before the index; a bad seat reads like an empty one.
  return TableSeats::isValidSeat(seat) ? m_iUserId[seat] : 0;
}

bool BaseGameLayer::isMale(int seat) const {
  // A bad seat counts as male, the same value initPlayerAndCard gives to seats nobody has taken.
  return !TableSeats::isValidSeat(seat) || m_bMale[seat];
}

TableBar* BaseGameLayer::getGameBar() const {
  // Null both when no node has the tag and when the node is of another kind.
  return dynamic_cast<TableBar*>(getChildByTag(kTagGameBar));
}

const char* BaseGameLayer::getLossText() const {
  // Tested first, so a refused card list is reported as such even while the matching runner is
  // still up.
  if (m_bCardError) return kTextCardError;
  if (getChildByTag(kTagRunner) != nullptr) return kTextMatchingFailed;
  return kTextConnectionLost;
}

// --- labels and buttons ---------------------------------------------------------------------

void BaseGameLayer::refreshCoin() {
  removeChildIfAny(this, kTagCoinLabel);
  const int64_t coins = DataManager::sharedDataManager()->getPlayerinfo()->score;
  // The digit sheet has no minus sign: a count below 0 shows as 0.
  engine::LabelAtlas* label = engine::LabelAtlas::create(std::to_string(coins > 0 ? coins : 0),
                                                         "num_coin.png", 28, 50, '0');
  if (label == nullptr) return;
  // Anchored at its lower right corner, the number grows to the left as digits are added and keeps
  // its distance from the coin icon.
  label->setAnchorPoint(engine::Vec2(1.f, 0.f));
  label->setPosition(VisibleRect::rightBottom() + engine::Vec2(-80.f, 2.f));
  addChild(label, kLabelZ, kTagCoinLabel);
}

void BaseGameLayer::refreshBet() {
  const std::string text = std::to_string(m_oBet.getBet());
  // Unlike the coin label, this one is reused and only its text changes.
  auto* label = dynamic_cast<engine::LabelAtlas*>(getChildByTag(kTagBetLabel));
  if (label != nullptr) {
    label->setString(text);
  } else {
    label = engine::LabelAtlas::create(text, "num_bet.png", 30, 50, '0');
    if (label == nullptr) return;
    // The right edge is fixed at the middle of the screen: 15 takes two cells of 30 and runs from
    // -60 to 0, and "bet.png" follows at 5. The picture therefore never needs moving when the
    // number changes.
    label->setAnchorPoint(engine::Vec2(1.f, 0.f));
    label->setPosition(VisibleRect::bottom() + engine::Vec2(0.f, 10.f));
    addChild(label, kLabelZ, kTagBetLabel);
  }
  if (getChildByTag(kTagBetSprite) == nullptr) {
    engine::Sprite* bet = engine::Sprite::createWithSpriteFrameName("bet.png");
    bet->setAnchorPoint(engine::Vec2::ZERO);
    bet->setPosition(label->getPosition() + engine::Vec2(5.f, 0.f));
    addChild(bet, kLabelZ, kTagBetSprite);
  }
}

void BaseGameLayer::disableButton() {
  // The nodes are hidden, not removed, so enableButton can bring back the same ones. Keep the two
  // lists equal. The charge button is not offered at every table, hence the null test.
  for (engine::Node* node : {getChildByTag(kTagCoinIcon), getChildByTag(kTagCoinLabel),
                             m_pMenu->getChildByTag(kTagCharge)}) {
    if (node != nullptr) node->setVisible(false);
  }
}

void BaseGameLayer::enableButton() {
  for (engine::Node* node : {getChildByTag(kTagCoinIcon), getChildByTag(kTagCoinLabel),
                             m_pMenu->getChildByTag(kTagCharge)}) {
    if (node != nullptr) node->setVisible(true);
  }
}

// --- shared helpers -------------------------------------------------------------------------

engine::Vec2 BaseGameLayer::getMarkerPosition(EPosition position) {
  switch (position) {
    case kPosShangjia:
      return VisibleRect::left() + engine::Vec2(300.f, -20.f);
    case kPosXiajia:
      return VisibleRect::right() + engine::Vec2(-300.f, -20.f);
    // The own seat and kPosNone both end here; getMarkerTag groups the positions in the same way,
    // so place and tag agree.
    default:
      return VisibleRect::bottom() + engine::Vec2(0.f, 280.f);
  }
}

int BaseGameLayer::getMarkerTag(EPosition position) {
  switch (position) {
    case kPosShangjia:
      return kTagMarkerShangjia;
    case kPosXiajia:
      return kTagMarkerXiajia;
    default:
      return kTagMarkerSelf;
  }
}

void BaseGameLayer::showMarker(int seat, const std::string& frame) {
  const EPosition position = caclPosition(seat);
  const int tag = getMarkerTag(position);
  // One tag per position means a seat shows at most one marker, and the new one replaces the old.
  removeChildIfAny(this, tag);
  engine::Sprite* marker = engine::Sprite::createWithSpriteFrameName(frame);
  marker->setPosition(getMarkerPosition(position));
  addChild(marker, kMarkerZ, tag);
}

std::string BaseGameLayer::getVoicePrefix(int seat) const {
  // The own sex comes from the player's record in DataManager; m_bMale is consulted for the other
  // seats only.
  if (seat == m_iPosition) return isSelfMale() ? "Man_" : "Woman_";
  return isMale(seat) ? "Man_" : "Woman_";
}

void BaseGameLayer::addTurnClock(int seconds, bool shake, const engine::Vec2& position, int z) {
  // The old clock goes even if the new one cannot be made, so a finished turn's clock never stays
  // behind.
  removeChildIfAny(this, kTagClock);
  ClockSprite* clock = ClockSprite::create(seconds, shake);
  if (clock == nullptr) return;
  clock->setPosition(position);
  addChild(clock, z, kTagClock);
}

void BaseGameLayer::addOtherTurnClock(int seat) {
  const EPosition position = caclPosition(seat);
  // Whatever is not the left position is treated as the right one, so this is not meant for the
  // own seat.
  const bool left = position == kPosShangjia;
  removeChildIfAny(this, left ? kTagMarkerShangjia : kTagMarkerXiajia);
  addTurnClock(kTurnSeconds, false,
               left ? VisibleRect::left() + engine::Vec2(240.f, 20.f)
                    : VisibleRect::right() + engine::Vec2(-240.f, 20.f),
               kMarkerZ);
}

void BaseGameLayer::removeChildIfAny(engine::Node* parent, int tag) {
  if (parent == nullptr) return;
  // Removal with cleanup also stops the child's running actions and timers.
  if (engine::Node* child = parent->getChildByTag(tag)) parent->removeChild(child, true);
}

std::optional<int> BaseGameLayer::readServerSeat(const char* handler, int raw) {
  const std::optional<int> seat = TableSeats::readSeat(raw);
  // The raw number is logged because the optional is empty here.
  if (!seat) engine::log("%s: seat %d outside 0..2, dropped", handler, raw);
  return seat;
}

void BaseGameLayer::sendRoom(protocol::RMessageWrapper* envelope) {
  NetworkManager::sharedNetworkManager()->sendRoom(envelope);
}

void BaseGameLayer::reportCardException(const char* error) {
  Tencent::MtaServiceCC::trackCustomKVEvent("CardException", {{"error", error}});
  // Set before quitRoom so that getLossText already gives the card error when the loss arrives.
  m_bCardError = true;
  NetworkManager::sharedNetworkManager()->quitRoom();
}

bool BaseGameLayer::isSelfMale() {
  // Any value other than 1 counts as male, including an unset 0.
  return DataManager::sharedDataManager()->getPlayerinfo()->sex != 1;
}

engine::Node* BaseGameLayer::getSelfSprite() const {
  return getChildByTag(kTagSelf);
}
