// The table layer of the classic game (screen 113): the steps of a hand that depend on the
// classic rules. It lays out the own hand, joins the bottom cards to the landlord's hand, gives
// each seat its turn with the play, hint and pass buttons, checks the own play with the rules
// library before sending it, shows every seat's play or pass, and rebuilds a running hand after
// a reconnection. The wildcard layer derives from it and changes the steps that depend on the
// rules through its protected hooks. Engine thread only.
#pragma once

#include "table/BaseGameLayer.h"

class NormalGameLayer : public BaseGameLayer {
 public:
  static constexpr int kScreenId = 113;
  /// Hand layouts of sortAllCards.
  static constexpr int kSortLeftAligned = 0;  // the deal and the bottom cards
  static constexpr int kSortCentred = 1;      // after a play and at a reconnection

  /// Logs "NormalGameLayer %d" and builds the layer of room `roomId` (autoreleased); null when
  /// it cannot be built.
  static NormalGameLayer* create(int roomId);

  void sortAllCards(int mode) override;
  void onRobEndResult(const protocol::RRobEndResult& result) override;
  void doCardAction(int seat, bool lead) override;
  void chuCallback(engine::Ref* sender) override;
  void tishiCallback(engine::Ref* sender) override;
  void onCardActionResult(const protocol::RCardActionResult& result) override;
  void onReconnectResult(const protocol::RReconnectResult& result) override;

  /// The wildcard value handed to the rules and the rows when none is known (and always in the
  /// classic game).
  static constexpr int kNoWildcard = -1;

 protected:
  NormalGameLayer() = default;

  // --- what the wildcard layer changes --------------------------------------------------------
  /// The wildcard card for the rules, the voices and the rows: kNoWildcard in the classic game.
  [[nodiscard]] virtual int getWildcard() const { return kNoWildcard; }
  /// The classic layer's own debug lines are written only in the classic game.
  [[nodiscard]] virtual bool isWildcardGame() const { return false; }
  /// The turn-start check: true when something in the hand beats the last play.
  [[nodiscard]] virtual bool hasOverCards(const std::vector<int>& pulled);
  /// True when the pulled cards may be played now (a lead, or over the last play).
  [[nodiscard]] virtual bool isValidPlay(const std::vector<int>& pulled) const;
  /// The own play the server reports: the cards leave the hand and show as the own row.
  virtual void showOwnPlay(const protocol::RCardActionResult& result);
  /// A reconnection in the playing phase, after the bottom cards were shown.
  virtual void onBottomCardsRestored(const protocol::RReconnectResult& result);

  // --- steps shared with the wildcard layer ---------------------------------------------------
  /// Hand layouts of layOutHand.
  enum class HandRow { kNone, kLeftAligned, kCentred };
  /// Places the cards of `slots` in that order; in the left-aligned row a raised card waits
  /// `raisedWait` seconds, then comes down. Every card then recomputes its visible edge.
  void layOutHand(const std::vector<int>& slots, HandRow row, float raisedWait);
  /// The landlord's bottom cards after the base's handling: the own landlord's three raised new
  /// cards, or three more backs for another landlord. False for a redeal or a bad seat.
  bool joinBottomCards(const protocol::RRobEndResult& result);
  /// Raises exactly the cards of the slots in `candidate` (a hint), the others set down.
  void raiseHint(const std::vector<int>& candidate, bool log);
  /// Sends the own play of `cards` (RCardRequest CARD_CHU).
  void sendPlay(const std::vector<int>& cards);
  /// The "norules.png" tip for 2.5 s.
  void showNoRules();
  void showOtherPlay(const protocol::RCardActionResult& result, int seat, EPosition position);
  // A seat's played cards as its row 445 + position (any earlier row of that seat goes first).
  void showPlayRow(const std::vector<int>& cards, EPosition position);
  void restoreHands(const protocol::RReconnectResult& result);
  void restoreBacks(const protocol::RReconnectResult& result);
  void restoreCalling(const protocol::RReconnectResult& result);
  void restorePlaying(const protocol::RReconnectResult& result);

  static constexpr float kBottomCardsWaitSeconds = 2.f;
};
