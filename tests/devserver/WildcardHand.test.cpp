// The wildcard rooms' hand: the wild rank drawn with the deal and revealed with the landlord,
// every reading of a play the server accepts, the choice offered when two readings differ, the
// reading chosen settled with its counted ids, and bots finishing wildcard hands.
#include "devserver/table/HandMachine.h"
#include "devserver/table/WildcardPlays.h"
#include "rules/LaiziCardRules.h"

#include "HandFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace devserver_test {
namespace {

using devserver::HandMachine;
using devserver::HandPhase;
using devserver::HandSetup;
using devserver::WildcardPlays;
using devserver::WildcardReading;
using W = protocol::RMessageWrapper;

constexpr int kNine = 9;  // the wild rank of these tests: every 9 (ids 9, 22, 35, 48) is wild

// ---- readings -----------------------------------------------------------------------------------

struct ReadingCase {
  const char* name;
  std::vector<int> cards;
  std::optional<SPaiType> toBeat;
  // Expected readings, best first: pattern, point and the ids counted (worked by hand).
  std::vector<std::pair<SPaiType, std::vector<int>>> expected;
};

TEST(WildcardPlaysTest, ReadingsAreTheAcceptedPatternsBestFirstWithNameableCountedIds) {
  const ReadingCase cases[] = {
      // Three 5s and a 9: the soft bomb (the 9 as the 5 of the fourth suit) or three with one
      // (the 9 as the first rank tried, the ace of the first suit).
      {"555+9 lead",
       {5, 18, 31, 9},
       std::nullopt,
       {{{kPaiSoftBomb, 5, 1, 0}, {5, 18, 31, 44}}, {{kPaiThreeAndOne, 5, 1, 1}, {5, 18, 31, 1}}}},
      // Over a single only the soft bomb beats.
      {"555+9 over a king",
       {5, 18, 31, 9},
       SPaiType{kPaiSingle, 13, 1, 0},
       {{{kPaiSoftBomb, 5, 1, 0}, {5, 18, 31, 44}}}},
      // 3 4 5 6 and a 9: the straight to the 7, its one reading.
      {"3456+9", {3, 4, 5, 6, 22}, std::nullopt, {{{kPaiFlower, 7, 5, 0}, {3, 4, 5, 6, 7}}}},
      // A 9 with the king of the first suit over a pair of 5s: a pair of kings, the 9 counted
      // as the king of the second suit (the first is in the play).
      {"9+K over 55",
       {9, 13},
       SPaiType{kPaiOnePair, 5, 1, 0},
       {{{kPaiOnePair, 13, 1, 0}, {26, 13}}}},
      // Two 9s alone are a pair of 9s, counted as themselves.
      {"99 alone", {9, 22}, std::nullopt, {{{kPaiOnePair, 9, 1, 0}, {9, 22}}}},
      // 3, 5 and a 9 make no pattern whatever the 9 stands for.
      {"35+9", {3, 5, 9}, std::nullopt, {}},
      // Four 8s and a 9 would read as three 8s with a pair of 8s, a fifth 8 nobody can name.
      {"8888+9", {8, 21, 34, 47, 9}, std::nullopt, {}},
      // Natural cards only: the classic reading.
      {"KK", {13, 26}, std::nullopt, {{{kPaiOnePair, 13, 1, 0}, {13, 26}}}},
  };
  for (const ReadingCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<WildcardReading> readings =
        WildcardPlays::acceptedReadings(c.cards, kNine, c.toBeat ? &*c.toBeat : nullptr);
    ASSERT_EQ(readings.size(), c.expected.size());
    for (std::size_t i = 0; i < readings.size(); ++i) {
      EXPECT_EQ(readings[i].type, c.expected[i].first) << i;
      EXPECT_EQ(readings[i].counted, c.expected[i].second) << i;
      EXPECT_EQ(readings[i].own, c.cards) << i;
    }
  }
}

// The server accepts exactly what the client's rules accept: some reading beats the last play
// (or, leading, some reading is a play). Plays drawn from a fixed stream over small hands.
TEST(WildcardPlaysTest, AReadingIsAcceptedExactlyWhenTheRulesAcceptThePlay) {
  uint64_t state = 12345;
  const auto draw = [&state](int bound) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<int>((state >> 33) % static_cast<uint64_t>(bound));
  };
  const auto someCards = [&](int count) {
    std::vector<int> deck(54);
    for (int i = 0; i < 54; ++i) deck[static_cast<std::size_t>(i)] = i + 1;
    std::vector<int> cards;
    for (int i = 0; i < count; ++i) {
      const int at = draw(static_cast<int>(deck.size()));
      cards.push_back(deck[static_cast<std::size_t>(at)]);
      deck.erase(deck.begin() + at);
    }
    return cards;
  };
  int accepted = 0;
  for (int round = 0; round < 3000; ++round) {
    const int laizi = 1 + draw(13);
    const std::vector<int> next = someCards(1 + draw(6));
    std::vector<int> prev = someCards(1 + draw(5));
    if (draw(3) == 0) prev.clear();  // a lead
    SPaiType prevType;
    std::vector<int> unused;
    LaiziCardRules::getType(prev, laizi, prevType, unused, -1);
    const bool rules = prev.empty() ? LaiziCardRules::canChu(next, laizi)
                                    : LaiziCardRules::canDayu(prev, next, laizi);
    const auto readings =
        WildcardPlays::acceptedReadings(next, laizi, prev.empty() ? nullptr : &prevType);
    EXPECT_EQ(!readings.empty(), rules) << "round " << round;
    accepted += rules ? 1 : 0;
  }
  EXPECT_GT(accepted, 100);  // the stream exercises both answers
}

TEST(WildcardPlaysTest, WithoutAWildRankEveryCardIsNatural) {
  // A 9 among 5s is just a 9 in a room without wildcards: no pattern.
  EXPECT_TRUE(WildcardPlays::acceptedReadings({5, 18, 31, 9}, 0, nullptr).size() == 1);
  EXPECT_EQ(WildcardPlays::acceptedReadings({5, 18, 31, 9}, 0, nullptr)[0].type.type,
            kPaiThreeAndOne);
  EXPECT_TRUE(WildcardPlays::acceptedReadings({5, 9}, 0, nullptr).empty());
}

// ---- the hand -----------------------------------------------------------------------------------

HandSetup wildcardSetup() {
  HandSetup setup;
  setup.tableId = 3;
  setup.room = {50, 10, 2000};
  setup.wildcard = true;
  for (int seat = 0; seat < 3; ++seat)
    setup.seats[static_cast<std::size_t>(seat)] = {2000001 + seat, 10000, 1};
  return setup;
}

// Seat 0 holds three 5s and the 9 of the first suit (id 9); the bottom brings both jokers.
devserver::Deal nineWildDeal() {
  devserver::Deal deal = makeDeal("555934678TTJJQQKA", "", "", "wW2");
  deal.wildcard = kNine;
  return deal;
}

class WildcardHandTest : public ::testing::Test {
 protected:
  void begin(devserver::Deal deal) {
    deals_.queue(deal);
    host_.coins = {10000, 10000, 10000};
    hand_ = std::make_unique<HandMachine>(wildcardSetup(), deals_, host_);
    hand_->start();
    for (int seat = 0; seat < 3; ++seat) ASSERT_TRUE(hand_->answerCall(seat, seat == 0).accepted());
    for (int seat = 0; seat < 3; ++seat) ASSERT_TRUE(hand_->chooseDouble(seat, false).accepted());
  }
  std::set<int> handOf(int seat) const {
    std::set<int> ids;
    for (int slot = 0; slot < kHandSlots; ++slot) {
      if (hand_->hand(seat).existCard(slot)) ids.insert(hand_->hand(seat).getCard(slot));
    }
    return ids;
  }
  static std::vector<int> cardsOfAction(const W& envelope) {
    const auto& cards = envelope.cardactionresult().cardchu().card();
    return {cards.begin(), cards.end()};
  }

  FixedDeals deals_;
  RecordingHost host_;
  std::unique_ptr<HandMachine> hand_;
};

TEST_F(WildcardHandTest, TheWildRankIsRevealedWithTheLandlordAndSentToAReturningPlayer) {
  begin(nineWildDeal());
  const auto& end = host_.last(W::RRobEndResult).robendresult();
  ASSERT_TRUE(end.has_laizi());
  EXPECT_EQ(end.laizi(), kNine);
  protocol::RReconnectResult back;
  hand_->fillReconnect(1, back);
  ASSERT_TRUE(back.has_laizi());
  EXPECT_EQ(back.laizi(), kNine);
}

TEST_F(WildcardHandTest, APlayWithTwoReadingsIsOfferedAndTheChosenReadingIsSettled) {
  begin(nineWildDeal());
  const std::size_t before = host_.sent.size();
  ASSERT_TRUE(hand_->play(0, std::vector<int>{5, 18, 31, 9}).accepted());
  ASSERT_EQ(host_.sent.size(), before + 1);  // the choice only, to seat 0
  EXPECT_EQ(host_.sent.back().seat, 0);
  const auto& select = host_.last(W::RCardTypeSelect).cardtypeselect();
  EXPECT_EQ(select.positionid(), 0);
  EXPECT_EQ(select.tableid(), 3);
  ASSERT_EQ(select.cardchu_size(), 2);
  const std::vector<int> bomb(select.cardchu(0).card().begin(), select.cardchu(0).card().end());
  const std::vector<int> three(select.cardchu(1).card().begin(), select.cardchu(1).card().end());
  EXPECT_EQ(bomb, (std::vector<int>{5, 5, 18, 18, 31, 31, 44, 9}));
  EXPECT_EQ(three, (std::vector<int>{5, 5, 18, 18, 31, 31, 1, 9}));
  EXPECT_EQ(handOf(0).size(), 20u);  // nothing played yet
  EXPECT_TRUE(hand_->isPending(0));

  // The counted ids of the second reading: three 5s with an ace, the ace being the 9.
  ASSERT_TRUE(hand_->play(0, std::vector<int>{5, 18, 31, 1}).accepted());
  const W& action = host_.last(W::RCardActionResult);
  EXPECT_EQ(cardsOfAction(action), (std::vector<int>{5, 18, 31, 1}));
  EXPECT_EQ(action.cardactionresult().cardtype(), 9);  // the server's three with one
  EXPECT_EQ(action.cardactionresult().tableid(), 16);
  const std::set<int> left = handOf(0);
  EXPECT_EQ(left.size(), 16u);
  for (int gone : {5, 18, 31, 9}) EXPECT_EQ(left.count(gone), 0u) << gone;
  // The bomb was not played: no bomb counted, and seat 1 answers three with one.
  EXPECT_TRUE(hand_->isPending(1));
  EXPECT_TRUE(hand_->offeredReadings().empty());
}

TEST_F(WildcardHandTest, AnotherPlayInsteadOfAReadingIsReadAfreshAndATimeoutTakesTheFirst) {
  begin(nineWildDeal());
  ASSERT_TRUE(hand_->play(0, std::vector<int>{5, 18, 31, 9}).accepted());
  // Counted ids that were never offered are not cards of the hand (44 is seat 2's).
  EXPECT_FALSE(hand_->play(0, std::vector<int>{5, 18, 31, 44, 9}).accepted());
  EXPECT_TRUE(hand_->offeredReadings().empty());
  // Asked again, and then played for: the first reading, the soft bomb.
  ASSERT_TRUE(hand_->play(0, std::vector<int>{5, 18, 31, 9}).accepted());
  ASSERT_TRUE(hand_->actFor(0));
  const W& action = host_.last(W::RCardActionResult);
  EXPECT_EQ(cardsOfAction(action), (std::vector<int>{5, 18, 31, 44}));
  EXPECT_EQ(action.cardactionresult().cardtype(), 6);  // a bomb
  EXPECT_EQ(handOf(0).count(9), 0u);
}

TEST_F(WildcardHandTest, APlayWithOneReadingIsPlayedAsItsOwnIds) {
  begin(nineWildDeal());
  // 3 4 5 6 and the 9: the straight to the 7, no choice; the row shows the ids played.
  const std::vector<int> straight{3, 4, 18, 6, 9};
  ASSERT_TRUE(hand_->play(0, straight).accepted());
  EXPECT_EQ(cardsOfAction(host_.last(W::RCardActionResult)), straight);
  EXPECT_EQ(host_.last(W::RCardActionResult).cardactionresult().cardtype(), 5);
}

TEST(WildcardHandBotsTest, BotsPlayWildcardHandsToASettlement) {
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    devserver::Shuffler shuffler(seed, 5, true);
    RecordingHost host;
    host.coins = {10000, 10000, 10000};
    HandMachine hand(wildcardSetup(), shuffler, host);
    hand.start();
    EXPECT_GE(hand.laizi(), 1);
    EXPECT_LE(hand.laizi(), 13);
    int steps = 0;
    while (hand.phase() != HandPhase::kOver && steps < 1000) {
      bool acted = false;
      for (int seat = 0; seat < 3; ++seat) acted = hand.actFor(seat) || acted;
      ASSERT_TRUE(acted) << "seed " << seed << ": nobody could act";
      ++steps;
    }
    EXPECT_EQ(hand.phase(), HandPhase::kOver) << "seed " << seed;
    ASSERT_EQ(host.outcomes.size(), 1u) << seed;
  }
}

TEST(WildcardDeckTest, WildcardTablesDrawARankAfterTheSameShuffle) {
  devserver::Shuffler classic(11, 2);
  devserver::Shuffler wild(11, 2, true);
  const devserver::Deal a = classic.next();
  const devserver::Deal b = wild.next();
  EXPECT_EQ(a.hands, b.hands);  // the first shuffle is the classic table's
  EXPECT_EQ(a.bottom, b.bottom);
  EXPECT_EQ(a.wildcard, 0);
  std::set<int> ranks{b.wildcard};
  for (int i = 0; i < 400; ++i) ranks.insert(wild.next().wildcard);
  EXPECT_EQ(ranks, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
}

}  // namespace
}  // namespace devserver_test
