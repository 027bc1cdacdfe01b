// The table layer of the classic game (screen 113): the steps of a hand that depend on the
// classic rules. It lays out the own hand, joins the bottom cards to the landlord's hand, gives
// each seat its turn with the play, hint and pass buttons, checks the own play with the rules
// library before sending it, shows every seat's play or pass, and rebuilds a running hand after
// a reconnection. Engine thread only.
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

 protected:
  NormalGameLayer() = default;

 private:
  void showOwnPlay(const protocol::RCardActionResult& result);
  void showOtherPlay(const protocol::RCardActionResult& result, int seat, EPosition position);
  // A seat's played cards as its row 445 + position (any earlier row of that seat goes first).
  void showPlayRow(const std::vector<int>& cards, EPosition position);
  void restoreHands(const protocol::RReconnectResult& result);
  void restoreBacks(const protocol::RReconnectResult& result);
  void restoreCalling(const protocol::RReconnectResult& result);
  void restorePlaying(const protocol::RReconnectResult& result);
};
