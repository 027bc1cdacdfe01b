// Hands written in rank notation, deals made of them, and a HandHost that records what a hand
// sends, for the tests of the table server's hand logic.
//
// Notation: 3..9, T, J, Q, K, A, 2 for the ranks, w for the small joker, W for the big one. Each
// card takes the lowest suit of its rank not yet taken from the pool (spades, hearts, clubs,
// diamonds: ids 1..13, 14..26, 27..39, 40..52), so "33" is ids 3 and 16.
#pragma once

#include "devserver/table/Deck.h"
#include "devserver/table/HandMachine.h"

#include "RoomMessage.pb.h"

#include <array>
#include <bitset>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace devserver_test {

class CardPool {
 public:
  /// The ids of `ranks`, taken from the pool; a rank with no suit left fails the test.
  std::vector<int> take(std::string_view ranks);
  /// The first `count` cards not taken yet, in id order, taken.
  std::vector<int> takeRest(std::size_t count);

 private:
  std::bitset<55> taken_;
};

/// A deal from four specs (seat 0, 1, 2, bottom); an empty spec takes the lowest cards left
/// once every other spec has taken its own. Sizes other than 17, 17, 17, 3 fail the test.
[[nodiscard]] devserver::Deal makeDeal(std::string_view seat0, std::string_view seat1,
                                       std::string_view seat2, std::string_view bottom);
/// Ids of `ranks` as one fresh pool hands them out.
[[nodiscard]] std::vector<int> cardsOf(std::string_view ranks);
/// Ranks of card ids, for messages: the inverse of cardsOf up to suits.
[[nodiscard]] std::string ranksOf(const std::vector<int>& ids);

/// Deals in the order queued; running out fails the test (and deals a fixed shuffle).
class FixedDeals final : public devserver::DealSource {
 public:
  void queue(const devserver::Deal& deal) { deals_.push_back(deal); }
  devserver::Deal next() override;

 private:
  std::deque<devserver::Deal> deals_;
};

/// Records every envelope a hand sends (seat -1: to every seat) and every settlement.
class RecordingHost final : public devserver::HandHost {
 public:
  using W = protocol::RMessageWrapper;
  struct Sent {
    int seat = -1;
    W envelope;
  };

  void sendToSeat(int seat, const W& envelope) override { sent.push_back({seat, envelope}); }
  void sendToAll(const W& envelope) override { sent.push_back({-1, envelope}); }
  /// Returns coins + score for each seat.
  std::array<int64_t, 3> settleHand(const devserver::HandOutcome& outcome) override;

  /// "all RRobActionResult", "seat 0 RBeginCardResult", ... in order.
  [[nodiscard]] std::vector<std::string> kinds() const;
  /// The last envelope of `kind`; fails the test when there is none.
  [[nodiscard]] const W& last(W::RMessageType kind) const;

  std::vector<Sent> sent;
  std::vector<devserver::HandOutcome> outcomes;
  std::array<int64_t, 3> coins{};
};

}  // namespace devserver_test
