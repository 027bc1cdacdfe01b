// The players at the table as the hand flow sees them (seat ids and sexes, the rest handed to
// the players' part), the common part of a reconnection, auto-play and the welfare grant.
#include <cstdio>

#include "MasterMessage.pb.h"
#include "RoomMessage.pb.h"
#include "core/DataManager.h"
#include "core/MessageLayer.h"
#include "core/NetworkManager.h"
#include "core/ScreenRegistry.h"
#include "core/VisibleRect.h"
#include "engine/base/Log.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuItem.h"
#include "engine/sprites/Sprite.h"
#include "table/BaseGameLayer.h"

namespace {

// Keeps the table in step with who sits at it and with the state the server reports. Joins, leaves
// and reconnections go through createOtherPlayer and deleteOtherPlayer, which hold the seat ids
// and sexes here and hand the rest to m_pPlayers. A reconnection is first checked as a whole by
// acceptReconnect and then applied by restoreTable, in that order, because the second uses the
// seats unchecked. Auto-play is tracked by the presence of its cancel button in the menu. The rest
// covers changing tables, the goods popup and the welfare coins.
constexpr int kCancelAutoZ = 5;
constexpr int kGoodsPopupZ = 890;
// The amount is also written out in the text below, so the two have to be changed together.
constexpr int64_t kWelfareCoins = 1000;
constexpr const char* kWelfareFormat =
    "您的土豪金已不足1000，系统第%d次赠送您1000土豪金（每次最多4次）！";

// True as soon as one listed player has a seat outside 0..2. An empty list has no bad seat.
bool hasBadSeat(const protocol::ROtherPlayer& players) {
  for (const protocol::RPlayerJoin& player : players.player()) {
    if (!TableSeats::readSeat(player.positionid())) return true;
  }
  return false;
}

// Tells the server to switch auto-play on or off; the button and the bar are left to the callers.
void sendRobotRequest(bool enter) {
  auto* envelope = new protocol::RMessageWrapper();
  envelope->set_messagetype(protocol::RMessageWrapper_RMessageType_RRobotRequest);
  envelope->mutable_robotrequest()->set_enter(enter);
  NetworkManager::sharedNetworkManager()->sendRoom(envelope);
}

}  // namespace

// --- players --------------------------------------------------------------------------------

std::unique_ptr<SPlayerinfo> BaseGameLayer::makePlayerInfo(const protocol::RPlayerJoin& player) {
  auto info = std::make_unique<SPlayerinfo>();
  info->userid = player.userid();
  info->score = player.score();
  info->nickname = player.nickname();
  info->sex = player.sex();
  info->wincount = player.wincount();
  info->runcount = player.runcount();
  info->totalcount = player.totalcount();
  return info;
}

// Records a player at a seat. An invalid seat or empty info is ignored, and the own seat is
// refused so that a message cannot overwrite the player's own entry. Takes ownership of info.
void BaseGameLayer::createOtherPlayer(int seat, std::unique_ptr<SPlayerinfo> info) {
  if (!TableSeats::isValidSeat(seat) || !info) return;
  if (seat == m_iPosition) {
    engine::log("createOtherPlayer: seat %d is the own seat, dropped", seat);
    return;
  }
  // Both values are read before info is moved away; afterwards the pointer is empty.
  m_iUserId[seat] = info->userid;
  m_bMale[seat] = info->sex != 1;
  if (m_pPlayers) m_pPlayers->createOtherPlayer(seat, std::move(info));
}

// Empties an opponent's seat. The own seat and invalid ones are ignored, so callers need not
// check, and emptying a free seat again gives the same result.
void BaseGameLayer::deleteOtherPlayer(int seat) {
  if (!TableSeats::isValidSeat(seat) || seat == m_iPosition) return;
  // Only that seat empties: the other opponent stays as it is.
  m_iUserId[seat] = 0;
  m_bMale[seat] = true;
  if (m_pPlayers) m_pPlayers->deleteOtherPlayer(seat);
}

void BaseGameLayer::avatarCallback(engine::Ref* sender) {
  if (m_pPlayers) m_pPlayers->avatarCallback(sender);
}

void BaseGameLayer::updateOtherPlayerBeforeRob(int seat) {
  if (m_pPlayers && TableSeats::isValidSeat(seat)) m_pPlayers->updateOtherPlayerBeforeRob(seat);
}

void BaseGameLayer::updateSelfBeforeStart() {
  if (m_pPlayers) m_pPlayers->updateSelfBeforeStart();
}

void BaseGameLayer::updateSelfBeforeRob() {
  if (m_pPlayers) m_pPlayers->updateSelfBeforeRob();
}

void BaseGameLayer::initTime() {
  if (m_pPlayers) m_pPlayers->initTime();
}

// The seat is read through readServerSeat, and a join without a valid seat changes nothing.
void BaseGameLayer::onPlayerEnter(const protocol::RPlayerJoin& player) {
  if (const std::optional<int> seat = readServerSeat("onPlayerEnter", player.positionid())) {
    createOtherPlayer(*seat, makePlayerInfo(player));
  }
}

void BaseGameLayer::onPlayerLeave(const protocol::RPlayerLeave& player) {
  if (const std::optional<int> seat = readServerSeat("onPlayerLeave", player.positionid()))
    deleteOtherPlayer(*seat);
}

// --- reconnection ---------------------------------------------------------------------------

bool BaseGameLayer::checkReconnectSeats(const protocol::RReconnectResult& result) const {
  // An optional field counts as good when it is absent. A present one must name a seat in 0..2: a
  // last card action from seat 3 fails the check, a missing one passes.
  const auto seatOk = [](bool present, int seat) {
    return !present || TableSeats::readSeat(seat).has_value();
  };
  if (!TableSeats::readSeat(result.positionid())) return false;
  if (hasBadSeat(result.otherplayer())) return false;
  if (!seatOk(result.has_lastrobaction(), result.lastrobaction().positionid())) return false;
  if (!seatOk(result.has_lastprevrobaction(), result.lastprevrobaction().positionid()))
    return false;
  if (!seatOk(result.has_lastcardaction(), result.lastcardaction().positionid())) return false;
  if (!seatOk(result.has_lastprevcardaction(), result.lastprevcardaction().positionid()))
    return false;
  if (!seatOk(result.has_waitactionpositionid(), result.waitactionpositionid())) return false;
  if (!seatOk(result.has_dzpositionid(), result.dzpositionid())) return false;
  // The list of remaining cards has no presence flag, so each entry is checked, and an empty list
  // passes.
  for (const auto& leave : result.othercardleave()) {
    if (!TableSeats::readSeat(leave.positionid())) return false;
  }
  return true;
}

// Decides whether a reconnection can be used, without changing the table: seats first, then the
// own cards. A false result means nothing may be restored from the message.
bool BaseGameLayer::acceptReconnect(const protocol::RReconnectResult& result) {
  if (!checkReconnectSeats(result)) {
    engine::log("onReconnectResult: a seat outside 0..2, dropped");
    return false;
  }
  const CardListCheck check = OwnHand::checkRestore(result.mycards().card());
  if (!check.ok()) {
    if (check.badIndex >= 0) engine::log("card error at %d", check.badIndex);
    reportCardException(check.error);
    return false;
  }
  return true;
}

void BaseGameLayer::restoreTable(const protocol::RReconnectResult& result) {
  // From here on the old table is taken down. The message must have passed acceptReconnect, since
  // its seats are used directly as indexes below.
  removeLoading();
  // Whoever the table showed before goes: the message lists the players as they sit now.
  deleteOtherPlayer(caclPrevPosition(m_iPosition));
  // Both neighbours are worked out from the old m_iPosition, so this has to come before the new
  // seat is stored.
  deleteOtherPlayer(caclNextPosition(m_iPosition));
  initPlayerAndCard();
  m_pShangjiaNode->removeAllChildren();
  m_pXiajiaNode->removeAllChildren();
  m_pCardNode->removeAllChildren();

  m_iTableId = result.tableid();
  // Stored before the players are created, because createOtherPlayer refuses the own seat. After a
  // move from seat 0 to seat 2, an opponent now at 0 would be dropped if the old value were still
  // here.
  m_iPosition = result.positionid();
  m_bMale[m_iPosition] = isSelfMale();
  for (const protocol::RPlayerJoin& player : result.otherplayer().player()) {
    createOtherPlayer(player.positionid(), makePlayerInfo(player));
  }

  m_bPlaying = true;
  if (TableBar* bar = getGameBar()) bar->doPlaying();
  m_oLastCards.clear();

  // A refused multiplier is logged and the restore goes on with the one m_oBet holds.
  if (!m_oBet.onReconnect(result)) {
    engine::log("onReconnectResult: a multiplier below 1 left out, the shown multiplier is %d",
                m_oBet.getBet());
  }
  refreshBet();
  refreshTicket(false);
}

void BaseGameLayer::onReconnectResult(const protocol::RReconnectResult& result) {
  if (acceptReconnect(result)) restoreTable(result);
}

// --- auto-play ------------------------------------------------------------------------------

void BaseGameLayer::tuoguanCallback() {
  // The cancel button appears at once, without waiting for an answer to the request.
  enterTuoguan();
  sendRobotRequest(true);
}

void BaseGameLayer::enterTuoguan() {
  // An existing cancel button means auto-play is already shown, so a tap followed by a server
  // notice does not build it twice.
  if (m_pMenu->getChildByTag(kTagCancelAuto) != nullptr) return;
  engine::MenuItemSprite* button =
      addMenuButton(kTagCancelAuto, "game_s_button.png", "game_s_button_hover.png",
                    VisibleRect::bottom() + engine::Vec2(0.f, 110.f), kCancelAutoZ,
                    [this](engine::Ref* sender) { quxiaotuoguanCallback(sender); });
  const engine::Size size = button->getContentSize();
  addButtonPicture(button, "quxiaotuoguan.png",
                   engine::Vec2(size.width * 0.5f, size.height * 0.5f));
  engine::Sprite* robot = engine::Sprite::createWithSpriteFrameName("tuoguanjiqiren.png");
  // The robot stands on the button's upper edge, sunk 2 into it so that no gap shows.
  robot->setPosition(
      engine::Vec2(size.width * 0.5f, size.height + robot->getContentSize().height * 0.5f - 2.f));
  button->addChild(robot, 2);
}

void BaseGameLayer::quxiaotuoguanCallback(engine::Ref* sender) {
  playSound("SpecOk.mp3");
  engine::Node* button = m_pMenu->getChildByTag(kTagCancelAuto);
  // A tap counts when it comes from the cancel button now in the menu, so a late event from a
  // removed one sends nothing.
  if (button == nullptr || sender != button) return;
  m_pMenu->removeChild(button, true);
  // The bar gets the opposite of the auto-play state: true here as auto-play ends, false in
  // onRobotNotify as it begins.
  if (TableBar* bar = getGameBar()) bar->setRobotEnable(true);
  sendRobotRequest(false);
}

void BaseGameLayer::onRobotNotify(const protocol::RRobotNotify& notify) {
  // Auto-play switched on by the server. Notices for other users are dropped, and no request goes
  // back, since the server already knows.
  if (notify.userid() != DataManager::sharedDataManager()->getPlayerinfo()->userid) {
    engine::log("onRobotNotify: for user %lld, not this player, dropped",
                static_cast<long long>(notify.userid()));
    return;
  }
  if (TableBar* bar = getGameBar()) bar->setRobotEnable(false);
  enterTuoguan();
}

// --- table change and the goods popup -------------------------------------------------------

void BaseGameLayer::changetable() {
  restart();
  // Has to follow restart, so that whatever it does to the buttons, they end up hidden.
  updateButtonNone();  // the start buttons stay hidden until the new table seats the player
  auto* envelope = new protocol::RMessageWrapper();
  envelope->set_messagetype(protocol::RMessageWrapper_RMessageType_RChangeTable);
  protocol::RChangeTable* change = envelope->mutable_changetable();
  change->set_userid(DataManager::sharedDataManager()->getPlayerinfo()->userid);
  // Changing tables asks for the plain multiplier of 1, like startCallback.
  change->set_dubo(1);
  sendRoom(envelope);
}

void BaseGameLayer::chargeCallback(engine::Ref* sender) {
  auto* button = dynamic_cast<engine::MenuItemSprite*>(sender);
  // The popup's tag allows one at a time, so repeated taps do not stack it.
  if (button == nullptr || getChildByTag(kTagGoodsPopup) != nullptr) return;
  SPopupRequest request;
  request.callerId = getTag();
  // The position is relative to the button's parent, not to the screen.
  request.origin = button->getPosition();
  request.fromTable = true;
  // No popup may come back, and the table then stays as it is.
  if (engine::Layer* goods =
          ScreenRegistry::getInstance()->createPopup(ScreenRegistry::kPopupGoods, request)) {
    addChild(goods, kGoodsPopupZ, kTagGoodsPopup);
  }
}

// --- welfare grant --------------------------------------------------------------------------

void BaseGameLayer::onFuliResult(const protocol::MFuliResult& result) {
  // The coins are added to the local score first, so that refreshCoin at the end works with the
  // new amount. The message carries the running number of the grant, which fills the %d in the
  // text.
  DataManager::sharedDataManager()->getPlayerinfo()->score += kWelfareCoins;
  char text[256];
  std::snprintf(text, sizeof text, kWelfareFormat, result.count());
  MessageLayer* box = MessageLayer::create();
  box->setMessage(text, nullptr, nullptr, nullptr);
  addChild(box);
  refreshCoin();
}
