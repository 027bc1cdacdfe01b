// The table workload shared by the table scene's tests, benchmark and fuzz target: every frame
// the table layer and scene draw (each cut from one blank texture, so no file is needed), the
// rooms of the client state, builders of the table messages of a hand, and a table scene played
// to the middle of a hand through the event queue. Engine thread.
#pragma once

#include <string>
#include <vector>

#include "MasterMessage.pb.h"
#include "RoomMessage.pb.h"
#include "tests/workloads/HandWorkload.h"
#include "core/DataManager.h"
#include "core/EventManager.h"
#include "core/GameEvent.h"
#include "core/GameMessage.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "table/BaseGameLayer.h"
#include "table/CardShowSprite.h"
#include "table/GameScene.h"

namespace table_workloads {

// Picture sizes of the table's own frames here (points).
inline constexpr float kBigButtonWidth = 260.f;
inline constexpr float kBigButtonHeight = 90.f;
inline constexpr float kSmallButtonWidth = 140.f;
inline constexpr float kSmallButtonHeight = 60.f;
inline constexpr float kBackWidth = 70.f;
inline constexpr float kBackHeight = 100.f;
inline constexpr float kFrameSeconds = 1.f / 60.f;

/// Room ids and figures the client state knows.
inline constexpr int kClassicRoom = 1;
inline constexpr int kLastClassicRoom = 4;
inline constexpr int kWildcardRoom = 5;
inline constexpr int kAreaTwoRoom = 9;
inline constexpr int kTicket = 100;
inline constexpr int kMaxPerScore = 1000;
inline constexpr int64_t kOwnUserId = 4242;

/// Every frame the table layer, the scene and their buttons draw (besides the card views').
inline void cacheTableLayerFrames() {
  for (const char* name : {"game_big_button.png", "game_big_button_hover.png",
                           "game_big_button_blue.png", "game_big_button_blue_hover.png"}) {
    cacheFrame(name, kBigButtonWidth, kBigButtonHeight);
  }
  for (const char* name :
       {"game_s_button.png", "game_s_button_hover.png", "btn_nodouble.png",
        "btn_nodouble_hover.png", "btn_double.png", "btn_double_hover.png", "gameb_chupai.png",
        "gameb_chupai_hover.png", "gameb_chupai_disable.png", "gameb_tishi.png",
        "gameb_tishi_hover.png", "gameb_buchu.png", "gameb_buchu_hover.png"}) {
    cacheFrame(name, kSmallButtonWidth, kSmallButtonHeight);
  }
  cacheFrame("othercard.png", kBackWidth, kBackHeight);
  cacheFrame("game_table_bottom.png", 512.f, 120.f);
  cacheFrame("game_table_center.png", 512.f, 200.f);
  cacheFrame("main_bk.jpg", 256.f, 192.f);
  for (const char* name : {"gamecoin.png",        "bet.png",           "mingpaistart.png",
                           "chengyi.png",         "startgame.png",     "mingpai.png",
                           "bujiao.png",          "jiaodizhu.png",     "buqiang.png",
                           "qiangdizhu.png",      "a_jiaodizhu.png",   "a_qiangdizhu.png",
                           "a_bujiao.png",        "a_buqiang.png",     "a_double.png",
                           "a_nodouble.png",      "a_buchu.png",       "a_shunzi.png",
                           "a_liandui.png",       "dipaibet.png",      "noovercard.png",
                           "norules.png",         "m_dizhu.png",       "f_dizhu.png",
                           "m_nongming.png",      "f_nongming.png",    "quxiaotuoguan.png",
                           "tuoguanjiqiren.png",  "liansheng.png",     "zuigaobei.png",
                           "guang.png",           "start.png",         "btn_jixuyouxi.png",
                           "btn_jixuyouxi_s.png", "qqshare.png",       "share_goup.png",
                           "share_friend.png",    "loading_point.png", "message_bk.png",
                           "btn_ok.png",          "btn_ok_hover.png",  "loading.png",
                           "loading_inner.png",   "loading1.png"}) {
    cacheFrame(name, 60.f, 40.f);
  }
}

inline void addRoom(protocol::MRoomListResult& list, int id, protocol::MRoomType type) {
  protocol::MRoomListResult_MRoomInfo* room = list.add_roomlist();
  room->set_roomid(id);
  room->set_roomname("room" + std::to_string(id));
  room->set_minscore(0);
  room->set_maxscore(1000000);
  room->set_ticket(kTicket);
  room->set_roomtype(type);
  room->set_bet(5);
  room->set_fenshu("fs");
  room->set_fengding("fd");
  room->set_maxperscore(kMaxPerScore);
  room->set_nowusers(11);
  room->set_roomip("10.0.0." + std::to_string(id));
  room->set_roomport(9000 + id);
}

/// Rooms 1 and 4 (classic), 5 (wildcard) and 9 (kind 2), and the own player: user 4242, male,
/// 5000 coins.
inline void addTableRooms() {
  protocol::MRoomListResult list;
  addRoom(list, kClassicRoom, protocol::AREA_NORMAL);
  addRoom(list, kLastClassicRoom, protocol::AREA_NORMAL);
  addRoom(list, kWildcardRoom, protocol::AREA_LAIZI);
  addRoom(list, kAreaTwoRoom, protocol::AREA_TWO);
  DataManager* data = DataManager::sharedDataManager();
  data->onRoominfo(list);
  SPlayerinfo* own = data->getPlayerinfo();
  own->userid = kOwnUserId;
  own->score = 5000;
  own->sex = 0;
}

// --- the messages of a hand -------------------------------------------------------------------

inline protocol::RMessageWrapper envelope(protocol::RMessageWrapper::RMessageType kind) {
  protocol::RMessageWrapper e;
  e.set_messagetype(kind);
  return e;
}

inline void addPlayer(protocol::ROtherPlayer* players, int seat, const std::string& nickname,
                      int sex, int64_t coins = 8000) {
  protocol::RPlayerJoin* player = players->add_player();
  player->set_positionid(seat);
  player->set_userid(1000 + seat);
  player->set_nickname(nickname);
  player->set_score(coins);
  player->set_sex(sex);
  player->set_wincount(3);
  player->set_runcount(1);
  player->set_totalcount(9);
}

/// Seated at `seat` with the male "right" player after it and the female "left" one before.
inline protocol::REnterResult seating(int seat, int dubo) {
  protocol::REnterResult result;
  result.set_enterresulttype(protocol::REnterResult_REnterResultType_ROOMOK);
  result.set_tableid(17);
  result.set_positionid(seat);
  result.set_userid(kOwnUserId);
  result.set_dubo(dubo);
  addPlayer(result.mutable_otherplayer(), (seat + 1) % 3, "right", 0);
  addPlayer(result.mutable_otherplayer(), (seat + 2) % 3, "left", 1);
  return result;
}

inline protocol::RBeginCardResult deal(const std::vector<int>& cards) {
  protocol::RBeginCardResult result;
  result.set_userid(kOwnUserId);
  result.set_tableid(17);
  result.set_positionid(0);
  for (int card : cards) result.add_cards(card);
  return result;
}

/// 17 distinct cards: 3..K, A and 2 of spades (40..52), and the hearts 3..6 (29..32).
inline std::vector<int> seventeenCards() {
  std::vector<int> cards;
  for (int id = 40; id <= 52; ++id) cards.push_back(id);
  for (int id = 29; id <= 32; ++id) cards.push_back(id);
  return cards;
}

inline protocol::RRobActionResult rob(int seat, bool yes, bool end) {
  protocol::RRobActionResult result;
  result.set_positionid(seat);
  result.set_tableid(17);
  result.set_rob(yes);
  result.set_isend(end);
  return result;
}

inline protocol::RRobEndResult landlordFixed(int seat, const std::vector<int>& dipai,
                                             int dipaibet) {
  protocol::RRobEndResult result;
  result.set_tableid(17);
  result.set_robendtype(protocol::RRobEndResult_RRobEndType_ROB_OK);
  result.set_robpositionid(seat);
  for (int card : dipai) result.mutable_dipai()->add_card(card);
  result.set_dipaibet(dipaibet);
  return result;
}

/// A play of `cards` (a pass when empty) by `seat`, which then holds `left` cards.
inline protocol::RCardActionResult play(int seat, const std::vector<int>& cards, int cardtype,
                                        int left, bool first = false, bool end = false) {
  protocol::RCardActionResult result;
  result.set_positionid(seat);
  result.set_tableid(left);
  result.set_cardactiontype(cards.empty() ? protocol::RCardActionResult_RCardActionType_CARD_PASS
                                          : protocol::RCardActionResult_RCardActionType_CARD_CHU);
  result.set_end(end);
  result.set_isfirstcard(first);
  for (int card : cards) result.mutable_cardchu()->add_card(card);
  if (!cards.empty()) result.set_cardtype(cardtype);
  return result;
}

// --- a table scene through the event queue ----------------------------------------------------

inline void queueRoom(const protocol::RMessageWrapper& e) {
  EventManager::sharedEventManager()->in(new GameEvent(new protocol::RMessageWrapper(e)));
}

inline void queueLocal(EGameMessageType kind) {
  EventManager::sharedEventManager()->in(new GameEvent(new GameMessage(kind)));
}

/// Frames of `seconds` each until `total` seconds have passed.
inline void stepFor(float total, float seconds = kFrameSeconds) {
  for (float t = 0.f; t < total; t += seconds) engine::Director::getInstance()->mainLoop(seconds);
}

/// Queues `e` and runs the frame that dispatches it.
inline void feed(const protocol::RMessageWrapper& e) {
  queueRoom(e);
  engine::Director::getInstance()->mainLoop(kFrameSeconds);
}

/// Runs the table scene of the classic room as the running scene (the view must be set up, the
/// frames and rooms in place), reports the table connection up and steps until the classic
/// layer has slid in. Returns the scene layer.
inline GameScene* runTableScene() {
  engine::Director* director = engine::Director::getInstance();
  engine::Scene* scene = GameScene::scene(kClassicRoom, "socket://127.0.0.1:9001");
  if (director->getRunningScene() == nullptr) {
    director->runWithScene(scene);
  } else {
    director->replaceScene(scene);
  }
  director->mainLoop(kFrameSeconds);
  queueLocal(kMsgRoomConnected);
  stepFor(0.6f);
  return dynamic_cast<GameScene*>(scene->getChildren().at(0));
}

/// The own seat's row (tag 449) of three eights, unless there is one.
inline void addOwnRow(BaseGameLayer* layer) {
  if (layer->getChildByTag(BaseGameLayer::kTagRowBase + kPosSelf) != nullptr) return;
  layer->addChild(CardShowSprite::create({8, 21, 34}, kPosSelf, false, -1, -1), 11,
                  BaseGameLayer::kTagRowBase + kPosSelf);
}

/// Plays the scene's hand to the own landlord's turn: seated at 0, dealt, called and fixed as
/// landlord with the bottom cards (20 own cards), no doubles, then the right seat's straight and
/// the left seat's rocket over it, and a row for the own seat. On the table: 20 own cards, the
/// rows of all three seats, the bottom cards, the own turn clock and buttons, the rocket's
/// effect running. (The own landlord passes its first turn, which no server allows, and its row
/// is placed directly, so that all 20 cards stay in the hand.)
inline void playToMidHand() {
  protocol::RMessageWrapper e = envelope(protocol::RMessageWrapper::REnterResult);
  *e.mutable_enterresult() = seating(0, 1);
  feed(e);
  e = envelope(protocol::RMessageWrapper::RBeginCardResult);
  *e.mutable_begincardresult() = deal(seventeenCards());
  feed(e);
  stepFor(17.f * 0.23f + 0.1f, 0.05f);
  e = envelope(protocol::RMessageWrapper::RRobActionResult);
  *e.mutable_robactionresult() = rob(0, true, true);
  feed(e);
  e = envelope(protocol::RMessageWrapper::RRobEndResult);
  *e.mutable_robendresult() = landlordFixed(0, {1, 14, 27}, 1);
  feed(e);
  stepFor(2.5f, 0.05f);
  for (int seat = 0; seat < 3; ++seat) {
    e = envelope(protocol::RMessageWrapper::RDoubleResult);
    e.mutable_doubleresult()->set_positionid(seat);
    e.mutable_doubleresult()->set_doubled(false);
    feed(e);
  }
  e = envelope(protocol::RMessageWrapper::RDizhuChupai);
  e.mutable_dizhuchupai()->set_positionid(0);
  feed(e);
  e = envelope(protocol::RMessageWrapper::RCardActionResult);
  *e.mutable_cardactionresult() = play(0, {}, 0, 20);
  feed(e);
  e = envelope(protocol::RMessageWrapper::RCardActionResult);
  *e.mutable_cardactionresult() = play(1, {3, 4, 5, 6, 7}, 5, 12, true);
  feed(e);
  e = envelope(protocol::RMessageWrapper::RCardActionResult);
  *e.mutable_cardactionresult() = play(2, {53, 54}, 7, 15);
  feed(e);
  auto* scene = dynamic_cast<GameScene*>(
      engine::Director::getInstance()->getRunningScene()->getChildren().at(0));
  if (BaseGameLayer* layer = scene != nullptr ? scene->getTableLayer() : nullptr) {
    addOwnRow(layer);
    engine::Director::getInstance()->mainLoop(kFrameSeconds);
  }
}

}  // namespace table_workloads
