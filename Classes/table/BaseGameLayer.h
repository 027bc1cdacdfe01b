// The table layer shared by the classic and the wildcard game: the table's state for one hand,
// the frame built when the layer enters the stage, the buttons and labels, and every step of a
// hand that does not depend on the rules (entering, matching and dealing; calling, robbing and
// doubling; the pieces of a turn; the settlement and the records; the common part of a
// reconnection). The mode layers derive from it and supply the rule-dependent steps through
// its virtual operations. The top bar and the players' displays are reached through the
// interfaces of TableParts.h.
//
// Sources, one per concern: BaseGameLayer.cpp (frame, labels, seats), BaseGameLayerDeal.cpp
// (entering, matching, dealing), BaseGameLayerRob.cpp (calling, robbing, doubling),
// BaseGameLayerTurn.cpp (turn pieces, voices, card backs), BaseGameLayerSettle.cpp (settlement,
// records, sharing), BaseGameLayerRestore.cpp (players, reconnection, auto-play, welfare).
//
// Every seat number a server message carries is read through TableSeats::readSeat; a message
// with a bad seat is logged and dropped whole. Engine thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "table/CardSpriteHost.h"
#include "table/TableParts.h"
#include "table/model/LastPlays.h"
#include "table/model/OwnHand.h"
#include "table/model/TableMultiplier.h"
#include "table/model/TableRecords.h"
#include "table/model/TableSeats.h"

namespace engine {
class Menu;
class MenuItemSprite;
class Ref;
class Sprite;
}  // namespace engine

namespace protocol {
class MFuliResult;
class RBeginCardResult;
class RCardActionResult;
class RCardEndResult;
class RCardTypeSelect;
class RCards;
class RDizhuChupai;
class RDoubleResult;
class RDuboResult;
class REnterResult;
class RGameMessage;
class RMessageWrapper;
class RPlayerJoin;
class RPlayerLeave;
class RReconnectResult;
class RRobActionResult;
class RRobEndResult;
class RRobotNotify;
}  // namespace protocol

class BaseGameLayer : public engine::Layer, public CardSpriteHost {
 public:
  // --- node tags (children of the layer unless noted) -----------------------------------------
  static constexpr int kTagCoinIcon = 1;
  static constexpr int kTagCoinLabel = 401;
  static constexpr int kTagCharge = 402;  // in m_pMenu, when a charge button is offered
  static constexpr int kTagBetLabel = 403;
  static constexpr int kTagBetSprite = 404;
  static constexpr int kTagTicket = 405;
  static constexpr int kTagGameBar = 406;
  static constexpr int kTagSelf = 408;  // the own figure
  static constexpr int kTagSelfName = 409;
  static constexpr int kTagMingpaiStart = 410;  // in m_pMenu
  static constexpr int kTagStart = 411;         // in m_pMenu
  static constexpr int kTagRunner = 412;
  static constexpr int kTagSelfReady = 413;
  static constexpr int kTagAvatarShangjia = 414;  // in m_pAvatarMenu
  static constexpr int kTagAvatarXiajia = 415;    // in m_pAvatarMenu
  static constexpr int kTagAnchorShangjia = 416;
  static constexpr int kTagAnchorXiajia = 417;
  static constexpr int kTagNameShangjia = 418;  // 418..425 in m_pPlayerNode
  static constexpr int kTagNameXiajia = 419;
  static constexpr int kTagCoinIconShangjia = 420;
  static constexpr int kTagCoinIconXiajia = 421;
  static constexpr int kTagCoinLabelShangjia = 424;
  static constexpr int kTagCoinLabelXiajia = 425;
  static constexpr int kTagDubo = 426;       // in m_pMenu
  static constexpr int kTagDuboDigit = 428;  // child of the dubo button
  static constexpr int kTagRobNo = 430;      // in m_pMenu
  static constexpr int kTagRobYes = 431;     // in m_pMenu
  static constexpr int kTagClock = 433;
  static constexpr int kTagMarkerSelf = 434;
  static constexpr int kTagMarkerShangjia = 435;
  static constexpr int kTagMarkerXiajia = 436;
  static constexpr int kTagBottomCard = 437;  // 437, 438, 439
  static constexpr int kTagChu = 440;         // in m_pMenu
  static constexpr int kTagPass = 441;        // in m_pMenu
  static constexpr int kTagTishi = 442;       // in m_pMenu
  static constexpr int kTagNoOverCard = 443;
  static constexpr int kTagNoRules = 444;
  static constexpr int kTagRowBase = 445;     // a seat's played cards: 445 + EPosition
  static constexpr int kTagNoDouble = 447;    // in m_pMenu
  static constexpr int kTagDouble = 448;      // in m_pMenu
  static constexpr int kTagCancelAuto = 449;  // in m_pMenu (the own row is 449 on the layer)
  static constexpr int kTagLeftoverXiajia = 450;
  static constexpr int kTagLeftoverShangjia = 451;
  static constexpr int kTagLaizi = 452;
  /// The bottom-card multiplier badge. Its own tag: 446 is the left seat's row, and removing
  /// that row must never take the badge with it.
  static constexpr int kTagBottomBadge = 453;
  static constexpr int kTagRecordPopup = 454;
  static constexpr int kTagChatBubble = 455;
  static constexpr int kTagCounterXiajia = 630;
  static constexpr int kTagCounterShangjia = 730;
  static constexpr int kTagBackXiajia = 600;    // 600 + k in m_pXiajiaNode
  static constexpr int kTagBackShangjia = 700;  // 700 + k in m_pShangjiaNode
  static constexpr int kTagCard = 800;          // 800 + slot in m_pCardNode
  static constexpr int kTagGoodsPopup = 231;

  // --- texts of a table-connection loss (see getLossText) -------------------------------------
  static constexpr const char* kTextConnectionLost =
      "对不起，与游戏服务器失去连接，请确认网络环境！";
  static constexpr const char* kTextMatchingFailed = "配对玩伴失败，请重试！";
  static constexpr const char* kTextCardError = "牌局数据有误，请重新进入游戏场！";

  // --- times (seconds) ------------------------------------------------------------------------
  static constexpr float kDealStepSeconds = 0.23f;
  static constexpr float kBackMoveSeconds = 0.15f;
  static constexpr float kAlertDelaySeconds = 0.8f;
  static constexpr float kExcitingSeconds = 31.5f;
  static constexpr float kSelfRestoreSeconds = 3.4f;
  static constexpr float kRestartSeconds = 1.f;  // after the own figure came back
  static constexpr int kTurnSeconds = 30;
  static constexpr int kDoubleSeconds = 3;

  ~BaseGameLayer() override;

  // --- stage ----------------------------------------------------------------------------------
  /// Builds the frame the first time the layer enters the stage.
  void onEnter() override;
  /// Every timer of the layer stops.
  void onExit() override;

  // --- virtual operations, in slot order ------------------------------------------------------
  /// Ticket label 405: `show` creates it when missing, otherwise it is removed when present.
  virtual void refreshTicket(bool show);
  /// The own figure, name and ready sign (the players' part).
  virtual void createSelf();
  /// The settlement of a hand.
  virtual void onEndGame(const protocol::RCardEndResult& result);
  /// The landlord is fixed, or nobody called (a redeal).
  virtual void onRobEndResult(const protocol::RRobEndResult& result);
  /// Gives `seat` its turn; the mode layers decide the buttons.
  virtual void doCardAction(int seat, bool lead);
  /// Shows a seat's play or pass; the mode layers do it.
  virtual void onCardActionResult(const protocol::RCardActionResult& result);
  /// The common part of a reconnection; the mode layers call it first, then rebuild the hands.
  virtual void onReconnectResult(const protocol::RReconnectResult& result);
  /// A chat message (shown by the players' part).
  virtual void onGameMessage(const protocol::RGameMessage& message);
  /// The play button (mode layers).
  virtual void chuCallback(engine::Ref* sender);
  /// Passes the own turn.
  virtual void passCallback(engine::Ref* sender);
  /// The hint button (mode layers).
  virtual void tishiCallback(engine::Ref* sender);
  /// Seat arithmetic: the next and previous server seat (0 for a value outside 0..2).
  virtual int caclNextPosition(int seat);
  virtual int caclPrevPosition(int seat);
  /// Lays out the own hand (mode layers).
  virtual void sortAllCards(int mode);
  /// The top bar, tag 406, z 860.
  virtual void initGameBar();
  /// Sends the enter request with the open-hand multiplier `dubo` (1 or 5).
  virtual void startGame(int dubo);
  /// Back to the waiting table after a hand.
  virtual void restart();
  /// A choice among the readings of a wildcard play; only the wildcard layer takes it.
  virtual void onSelectCardType(const protocol::RCardTypeSelect& select);

  // --- seats and state ------------------------------------------------------------------------
  /// Screen position of server seat `seat` seen from the own seat; kPosNone for a bad seat.
  [[nodiscard]] EPosition caclPosition(int seat) const;
  /// The per-hand state back to a fresh table: no players known, no cards, multiplier 15.
  void initPlayerAndCard();
  [[nodiscard]] int getRoomId() const { return m_iRoomId; }
  /// The own server seat 0..2 (m_iPosition).
  [[nodiscard]] int getOwnSeat() const { return m_iPosition; }
  [[nodiscard]] int getTableId() const { return m_iTableId; }
  [[nodiscard]] int getBet() const { return m_oBet.getBet(); }
  [[nodiscard]] bool isJiaodizhu() const { return m_oBet.hasCalled(); }
  [[nodiscard]] int getDizhuPosition() const { return m_iDizhuPosition; }
  [[nodiscard]] bool isPlaying() const { return m_bPlaying; }
  [[nodiscard]] bool isDubo() const { return m_bDubo; }
  [[nodiscard]] bool isMingpaiStart() const { return m_bMingpaiStart; }
  [[nodiscard]] bool isExciting() const { return m_bExciting; }
  [[nodiscard]] bool isLeaving() const { return m_bLeaving; }
  /// The player chose to leave: a table-connection loss then returns to the lobby at once.
  void setLeaving(bool leaving) { m_bLeaving = leaving; }
  /// Sets the leaving flag and asks the host to close the table connection: what the bar's
  /// quit does, whether or not a hand runs.
  void leaveTable();
  /// Per server seat 0..2: the seated player's user id and whether that player is male.
  [[nodiscard]] int64_t getUserId(int seat) const;
  [[nodiscard]] bool isMale(int seat) const;
  [[nodiscard]] const OwnHand& getHand() const { return m_oCards; }
  [[nodiscard]] const LastPlays& getLastPlays() const { return m_oLastCards; }
  [[nodiscard]] PendingRecord getPendingRecord() const { return m_oRecord; }
  [[nodiscard]] engine::Node* getCardNode() const { return m_pCardNode; }
  [[nodiscard]] engine::Node* getShangjiaNode() const { return m_pShangjiaNode; }
  [[nodiscard]] engine::Node* getXiajiaNode() const { return m_pXiajiaNode; }
  [[nodiscard]] engine::Menu* getMenu() const { return m_pMenu; }
  [[nodiscard]] engine::Menu* getAvatarMenu() const { return m_pAvatarMenu; }
  [[nodiscard]] engine::Node* getPlayerNode() const { return m_pPlayerNode; }
  [[nodiscard]] engine::Sprite* getTableCenter() const { return m_pTableCenter; }
  [[nodiscard]] engine::Node* getExpNode() const { return m_pExpNode; }
  /// The bar of tag 406, or null.
  [[nodiscard]] TableBar* getGameBar() const;
  /// What a table-connection loss shows when the player did not choose to leave: the matching
  /// failure while the matching runner is up, the card error after a refused deal, else the
  /// network loss.
  [[nodiscard]] const char* getLossText() const;

  // --- labels and buttons ---------------------------------------------------------------------
  /// Own coin label 401 ("num_coin.png"), built anew; a negative count shows 0.
  void refreshCoin();
  /// The multiplier label 403 and "bet.png" 404.
  void refreshBet();
  /// Hide / show the coin icon 1, coin label 401 and charge button 402 while a charge runs.
  void disableButton();
  void enableButton();

  // --- entering, matching, dealing ------------------------------------------------------------
  void createButton();
  void startCallback(engine::Ref* sender);
  void mingpaiCallback(engine::Ref* sender);
  void updateButtonStart();
  void updateButtonNone();
  /// Removes the matching runner 412 when present.
  void removeLoading();
  void onRoomEnter(const protocol::REnterResult& result);
  void onBeginGame(const protocol::RBeginCardResult& result);
  /// The three deal chains, each with the number `k` of cards already laid out.
  void onCardAnimate(engine::Node* node, int k);
  void onCardAnimateShangjia(engine::Node* node, int k);
  void onCardAnimateXiajia(engine::Node* node, int k);
  /// True from the deal until its own chain has laid out the 17th card.
  [[nodiscard]] bool isDealing() const { return m_bDealing; }
  /// Ends a running deal at once: its chains stop, every dealt card and back lies in its
  /// final place, the counters show 17 and the own hand is sorted. Nothing when no deal runs.
  /// The server does not wait for the animation (auto-play, fast partners), so every message
  /// that moves the hand on calls it first; the message then gives the next call or turn.
  void finishDeal();
  void updateButtonDubo(int type);
  void duboCallback(engine::Ref* sender);
  void onDuboResult(const protocol::RDuboResult& result);

  // --- calling, robbing, doubling -------------------------------------------------------------
  void doRobAction(int seat);
  void robCallback(engine::Ref* sender);
  void onRobResult(const protocol::RRobActionResult& result);
  /// Nobody called: the table is cleared for the next deal.
  void doDraw();
  void onExcitingEnd();
  void nodoubleCallback(engine::Ref* sender);
  void doubleCallback(engine::Ref* sender);
  void onDoubleResult(const protocol::RDoubleResult& result);
  void onDizhuchupai(const protocol::RDizhuChupai& result);

  // --- turn pieces ----------------------------------------------------------------------------
  /// The voice file name of a play by its server card-type code; empty when there is none.
  /// `laizi` is the wildcard's card id 1..13, or 0 in the classic game.
  [[nodiscard]] std::string caclCardTypeEffect(int code, const std::vector<int>& cards, int laizi);
  /// Voice, marker and effect of a seat's play or pass (`leads`: the play opens a trick).
  void checkCardType(int seat, const std::vector<int>& cards, int code, bool leads, int laizi);
  /// Changes a seat's card count by `delta` and lays its backs out again.
  void sortOtherCard(int seat, int delta);
  /// The last-cards alarm: data = (1 for a female seat, else 0) + cards left x 10.
  void alertCallback(engine::Node* node, int data);
  /// End of an own card's move: selectable again and set down.
  void onCardMoveDone(engine::Node* node);
  /// True when hand slot `slot` holds a card.
  [[nodiscard]] bool existCard(int slot) const override;
  /// The boxes (x - w / 2, y - h / 2, w, h) of the own cards present, in slot order.
  [[nodiscard]] std::vector<engine::Rect> getCardVect() const;
  /// Removes "norules.png" (444).
  void deleteNorules() override;

  // --- settlement -----------------------------------------------------------------------------
  void updateOtherPlayerAfterEnd(int seat, int score);
  void updatePlayerScore();
  void updateSelfRestore();
  void showWins(int run);
  void showWeeklyWins(int multiplier);
  void onContinueGame(engine::Ref* sender);
  void shareSnapshot(engine::Ref* sender);

  // --- players (forwarded to the players' part) -----------------------------------------------
  void updateSelfBeforeStart();
  void updateSelfBeforeRob();
  /// Records the seat's user id and sex, then hands `info` to the players' part.
  void createOtherPlayer(int seat, std::unique_ptr<SPlayerinfo> info);
  /// Empties that opponent seat (its id and sex too); the own seat is never emptied.
  void deleteOtherPlayer(int seat);
  void updateOtherPlayerBeforeRob(int seat);
  /// The player-info popup of the tapped avatar item, or of the own player for null.
  void avatarCallback(engine::Ref* sender);
  void initTime();
  void onPlayerEnter(const protocol::RPlayerJoin& player);
  void onPlayerLeave(const protocol::RPlayerLeave& player);

  // --- auto-play and the welfare grant --------------------------------------------------------
  /// Auto-play on: the cancel button, then RRobotRequest enter true.
  void tuoguanCallback();
  /// Shows the cancel-auto-play button 449 (once).
  void enterTuoguan();
  /// Auto-play off.
  void quxiaotuoguanCallback(engine::Ref* sender);
  /// The server put the own seat into auto-play (a notice for another user is dropped).
  void onRobotNotify(const protocol::RRobotNotify& notify);
  /// The lobby granted 1000 coins.
  void onFuliResult(const protocol::MFuliResult& result);
  /// To another table: the table is reset with the start buttons hidden, then RChangeTable.
  void changetable();
  /// The goods popup in its table form (tag 231, z 890), grown from the image button `sender`;
  /// nothing while one is open or for any other sender.
  void chargeCallback(engine::Ref* sender);

 protected:
  BaseGameLayer();
  /// Builds the layer for room `roomId`; the mode layers' create calls it.
  bool initWithRoom(int roomId);

  // --- shared by the mode layers --------------------------------------------------------------
  /// Where a seat's marker (last answer, pass, pattern) goes, and its tag.
  [[nodiscard]] static engine::Vec2 getMarkerPosition(EPosition position);
  [[nodiscard]] static int getMarkerTag(EPosition position);
  /// Replaces the marker of server seat `seat` by the picture `frame` (z 840).
  void showMarker(int seat, const std::string& frame);
  /// "Man_" or "Woman_" for server seat `seat` (the own seat by the own sex).
  [[nodiscard]] std::string getVoicePrefix(int seat) const;
  /// The turn clock 433 (any earlier one goes first), or null when its picture is missing.
  void addTurnClock(int seconds, bool shake, const engine::Vec2& position, int z);
  /// The clock of another seat's turn: left or right of the table, z 840, and that seat's
  /// marker goes.
  void addOtherTurnClock(int seat);
  /// Removes the first child of `parent` tagged `tag`, when there is one.
  static void removeChildIfAny(engine::Node* parent, int tag);
  /// The ids of the pulled own cards, in slot order.
  [[nodiscard]] std::vector<int> getPulledCards() const;
  /// A play's card ids as the table keeps them: only ids 1..54 (others logged and left out).
  [[nodiscard]] static std::vector<int> readPlayCards(const protocol::RCards& cards);
  /// The bottom cards 437..439 (at most three) and, for a multiplier above 1, the badge with
  /// its number. The multiplier itself is the caller's.
  void showBottomCards(const protocol::RCards& dipai, int dipaibet);
  /// The role picture (landlord or farmer) of server seat `seat` on avatar item `itemTag`, with
  /// the cloud over it, or (without) after every other child of the item went. False when the
  /// item is missing.
  bool showAvatarRole(int itemTag, int seat, bool withCloud);
  /// The own figure replaced by its landlord or farmer picture.
  void showSelfRole(bool withCloud);
  /// A card counter (730 left, 630 right) showing `count`, replacing an earlier one.
  void addCardCounter(EPosition position, int count);
  /// The counter of the seat at `position` (730 left, 630 otherwise), or null.
  [[nodiscard]] engine::Node* getCardCounter(EPosition position) const;
  [[nodiscard]] static int getCounterValue(const engine::Node* counter);
  static void setCounterValue(engine::Node* counter, int count);
  /// A seat number read from the server message `handler` handles: the seat when it is 0..2;
  /// otherwise nothing and the log line "<handler>: seat <raw> outside 0..2, dropped" (the
  /// caller drops the message).
  [[nodiscard]] static std::optional<int> readServerSeat(const char* handler, int raw);
  /// Sends a table envelope (ownership passes to the connection).
  static void sendRoom(protocol::RMessageWrapper* envelope);
  /// The deal-check path for a refused card list: analytics "CardException" with `error`, the
  /// card-error text for the coming loss, and the table connection closed.
  void reportCardException(const char* error);
  /// The own player's sex (true unless it is 1) and the own figure 408.
  [[nodiscard]] static bool isSelfMale();
  [[nodiscard]] engine::Node* getSelfSprite() const;
  /// The reconnection checks: every seat 0..2 and the own cards (at most 20 ids 1..54, none
  /// twice, else the deal-check path). False (logged) when the message must be dropped.
  [[nodiscard]] bool acceptReconnect(const protocol::RReconnectResult& result);
  /// The common part of a reconnection, on an accepted message.
  void restoreTable(const protocol::RReconnectResult& result);
  /// A button of the sprite frames `normal` / `pressed` (and `disabled` when given) added to
  /// m_pMenu at `position` with `tag` and `z`; it calls `callback` with itself.
  engine::MenuItemSprite* addMenuButton(int tag, const char* normal, const char* pressed,
                                        const engine::Vec2& position, int z,
                                        std::function<void(engine::Ref*)> callback,
                                        const char* disabled = nullptr);
  /// The picture `frame` inside `button` at `position` (button coordinates), z 1.
  static engine::Sprite* addButtonPicture(engine::Node* button, const char* frame,
                                          const engine::Vec2& position);
  /// Plays `file` once on the effects player; an empty name plays nothing.
  static void playSound(const std::string& file);
  /// A seat's voice line: its prefix and `name`; an empty name plays nothing.
  void playVoice(int seat, const std::string& name) const;
  /// The record of a player from its join message.
  [[nodiscard]] static std::unique_ptr<SPlayerinfo> makePlayerInfo(
      const protocol::RPlayerJoin& player);

  // --- the table's state (the names say which piece of it they hold) --------------------------
  engine::Node* m_pCardNode = nullptr;      // own CardSprites 800..819, z 100
  engine::Node* m_pShangjiaNode = nullptr;  // left backs 700..719, z 100
  engine::Node* m_pXiajiaNode = nullptr;    // right backs 600..619, z 100
  engine::Menu* m_pMenu = nullptr;          // table buttons, z 850
  engine::Menu* m_pAvatarMenu = nullptr;    // opponents' avatar items 414, 415, z 1
  engine::Node* m_pPlayerNode = nullptr;    // opponents' names, coins, ready signs, z 10
  engine::Sprite* m_pTableCenter = nullptr;
  engine::Node* m_pExpNode = nullptr;  // child of m_pTableCenter: the latest emoticon
  int m_iRoomId = 0;
  bool m_bDubo = false;  // the open-hand multiplier is fixed for this hand
  std::array<int64_t, TableSeats::kSeatCount> m_iUserId{};  // per server seat, 0 = nobody
  std::array<bool, TableSeats::kSeatCount> m_bMale{{true, true, true}};
  OwnHand m_oCards;  // the own 20 slots (m_iCards)
  int m_iTableId = 0;
  int m_iPosition = 0;        // own server seat 0..2
  TableMultiplier m_oBet;     // the shown multiplier (m_iBet), m_bJiaodizhu
  int m_iDizhuPosition = -1;  // landlord's seat, -1 while none is fixed
  bool m_bMingpaiStart = false;
  LastPlays m_oLastCards;    // m_vLastCardsShangjia, m_vLastCardsXiajia
  bool m_bPlaying = false;   // from the deal or a reconnection to the settlement
  bool m_bLeaving = false;   // the player chose to leave
  bool m_bExciting = false;  // the robbing music plays
  PendingRecord m_oRecord;   // m_bShowRecord, m_iRecordType, m_iRecordValue

 private:
  void buildFrame();
  void applyDubo(int dubo, bool pop);
  // Clears the double choice and sends RDouble.
  void sendDouble(bool doubled);
  // The deal chain of the backs of the seat at `position` (left or right).
  void onBackAnimate(EPosition position, int k);
  // Lays out the backs of the seat at `position` for `count` cards with offset `offset`.
  void layoutBacks(EPosition position, int count, float offset, float seconds, int chainFrom);
  // The floating score text of `score` (plus the room's ticket) rising from `start`: it waits
  // `wait` s, fades in while rising, stays `hold` s, fades out while rising and goes.
  void showFloatingScore(int score, const engine::Vec2& start, float wait, float hold);
  void showRecordPopup(const char* frame, int value, bool winRun);
  void endGameForOwnSeat(const protocol::RCardEndResult& result, int index, bool landlord);
  [[nodiscard]] bool checkEndGameSeats(const protocol::RCardEndResult& result) const;
  [[nodiscard]] bool checkReconnectSeats(const protocol::RReconnectResult& result) const;

  std::unique_ptr<TablePlayers> m_pPlayers;  // the players' part, when installed
  bool m_bFrameBuilt = false;
  bool m_bCardError = false;  // a server card list was refused; the connection is closing
  bool m_bDealing = false;    // the deal's chains run
};
