// The money of a hand: bottom-card multipliers, the hand multiplier and every seat's score,
// each case worked by hand from the rules in HandScoring.h (room 1: base 50, ticket 10, cap 2000).
#include "devserver/table/HandScoring.h"

#include <gtest/gtest.h>

namespace devserver_test {
namespace {

using devserver::bottomCardBet;
using devserver::handMultiplier;
using devserver::HandStakes;
using devserver::scoreHand;

TEST(HandScoringTest, BottomCardBetByPattern) {
  // Ids: suit s (0 spades .. 3 diamonds) and rank digit d (1 ace, 2 two, 3..12, 13 king) give
  // 13 s + d; 53 and 54 are the jokers.
  struct Case {
    std::array<int, 3> bottom;
    int bet;
    const char* what;
  };
  const Case cases[] = {
      {{53, 54, 3}, 3, "both jokers"},
      {{5, 18, 31}, 3, "three fives"},
      {{3, 17, 31}, 2, "3, 4, 5 of three suits: a straight"},
      {{12, 26, 27}, 2, "Q, K, A: a straight up to the ace"},
      {{13, 14, 28}, 1, "K, A, 2: the two ends no straight"},
      {{3, 7, 11}, 2, "three spades"},
      {{3, 20, 50}, 1, "3, 7, J of three suits"},
      {{53, 3, 16}, 1, "small joker and a pair"},
      {{53, 4, 5}, 1, "a joker does not make a straight"},
      {{0, 4, 5}, 1, "an empty entry"},
  };
  for (const Case& c : cases) EXPECT_EQ(bottomCardBet(c.bottom), c.bet) << c.what;
}

TEST(HandScoringTest, MultiplierDoublesPerRobBombAndSpring) {
  EXPECT_EQ(handMultiplier(0, 1, 0, false), 1);
  EXPECT_EQ(handMultiplier(2, 3, 1, true), 48);  // 2 x 2 robs, x3 bottom, x2 bomb, x2 spring
  EXPECT_EQ(handMultiplier(0, 0, 0, false), 1);  // a bottom bet below 1 counts as 1
  EXPECT_EQ(handMultiplier(40, 3, 0, false), devserver::kMaxMultiplier);
}

HandStakes room1(int landlord, bool landlordWon, int64_t multiplier) {
  HandStakes stakes;
  stakes.landlord = landlord;
  stakes.landlordWon = landlordWon;
  stakes.multiplier = multiplier;
  stakes.roomBet = 50;
  stakes.ticket = 10;
  stakes.maxPerScore = 2000;
  for (auto& seat : stakes.seats) seat.coins = 10000;
  return stakes;
}

TEST(HandScoringTest, ScoresByCase) {
  struct Case {
    const char* what;
    HandStakes stakes;
    std::array<int64_t, 3> scores;
  };
  std::vector<Case> cases;
  // 50 x 8 = 400 from each farmer; everybody pays the ticket of 10.
  cases.push_back({"landlord 0 wins at 8", room1(0, true, 8), {790, -410, -410}});
  // 50 x 4 = 200 to each farmer.
  cases.push_back({"landlord 1 loses at 4", room1(1, false, 4), {190, -410, 190}});
  // 50 x 64 = 3200, capped at 2000 a farmer.
  cases.push_back({"the cap", room1(0, true, 64), {3990, -2010, -2010}});
  {
    // Landlord doubled: both stakes x2; farmer 2 doubled too: its stake x2 again.
    HandStakes s = room1(0, true, 2);
    s.seats[0].doubled = true;
    s.seats[2].doubled = true;
    cases.push_back({"doubles", s, {590, -210, -410}});
  }
  {
    // Farmer 1 started with open cards (5): 50 x 5 = 250; farmer 2 plays at 50.
    HandStakes s = room1(0, false, 1);
    s.seats[1].dubo = 5;
    cases.push_back({"open-hand multiplier", s, {-310, 240, 40}});
  }
  {
    // Farmer 1 holds 110: the ticket leaves 100, all it can pay of its 400.
    HandStakes s = room1(0, true, 8);
    s.seats[1].coins = 110;
    cases.push_back({"a short farmer", s, {490, -110, -410}});
  }
  {
    // The landlord owes 800 but holds 300 after the ticket: each farmer gets 400 x 300 / 800.
    HandStakes s = room1(0, false, 8);
    s.seats[0].coins = 310;
    cases.push_back({"a short landlord", s, {-310, 140, 140}});
  }
  {
    // Five coins pay five of the ticket and nothing of the stake.
    HandStakes s = room1(0, true, 1);
    s.seats[2].coins = 5;
    cases.push_back({"coins below the ticket", s, {40, -60, -5}});
  }
  {
    // No room cap: the wire's bound of 10^9 a farmer holds.
    HandStakes s = room1(0, true, devserver::kMaxMultiplier);
    s.maxPerScore = 0;
    for (auto& seat : s.seats) seat.coins = 3000000000;
    cases.push_back({"no cap", s, {1999999990, -1000000010, -1000000010}});
  }
  for (const Case& c : cases) {
    EXPECT_EQ(scoreHand(c.stakes), c.scores) << c.what;
  }
}

}  // namespace
}  // namespace devserver_test
