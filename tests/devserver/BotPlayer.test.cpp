// The bots' strategy: when they call, rob and double, what they lead and how they answer.
#include "devserver/table/BotPlayer.h"

#include "HandFixtures.h"

#include "rules/CardRules.h"

#include <gtest/gtest.h>

#include <array>

namespace devserver_test {
namespace {

using devserver::BotPlayer;

std::array<int, kHandSlots> handOf(std::string_view ranks) {
  std::array<int, kHandSlots> hand{};
  const std::vector<int> ids = cardsOf(ranks);
  std::copy(ids.begin(), ids.end(), hand.begin());
  return hand;
}

TEST(BotPlayerTest, StrengthDecidesCallRobAndDouble) {
  struct Case {
    const char* hand;
    int strength;  // 1 per two, 1 small joker, 2 big joker, 2 per four of a kind
    bool calls, robs, doubles;
  };
  const Case cases[] = {
      {"3456789TJQKA", 0, false, false, false}, {"22345", 2, false, false, false},
      {"2W345", 3, true, false, false},         {"22w4444", 5, true, true, true},
      {"2222wW", 9, true, true, true},  // four twos: 4, a bomb: 2, jokers: 3
  };
  for (const Case& c : cases) {
    const auto hand = handOf(c.hand);
    EXPECT_EQ(BotPlayer::getStrength(hand.data()), c.strength) << c.hand;
    EXPECT_EQ(BotPlayer::wantsLandlord(hand.data(), false), c.calls) << c.hand;
    EXPECT_EQ(BotPlayer::wantsLandlord(hand.data(), true), c.robs) << c.hand;
    EXPECT_EQ(BotPlayer::wantsDouble(hand.data()), c.doubles) << c.hand;
  }
}

TEST(BotPlayerTest, LeadsEveryCardOfItsLowestPoint) {
  struct Case {
    const char* hand;
    const char* lead;
  };
  const Case cases[] = {
      {"K9A45", "4"}, {"55T5Q", "555"}, {"2A77K", "77"}, {"6666J", "6666"}, {"Ww", "w"}, {"", ""},
  };
  for (const Case& c : cases) {
    const auto hand = handOf(c.hand);
    const std::vector<int> lead = BotPlayer::chooseLead(hand.data());
    EXPECT_EQ(ranksOf(lead), c.lead) << c.hand;
    if (!lead.empty()) {
      EXPECT_TRUE(CardRules::canChu(lead)) << c.hand;
    }
  }
}

TEST(BotPlayerTest, AnswersWithTheFirstCandidateThatBeats) {
  struct Case {
    const char* hand;
    const char* toBeat;
    const char* answer;  // empty: a pass
  };
  const Case cases[] = {
      {"34682", "5", "6"},            // the lowest single above a five
      {"33TTK", "99", "TT"},          // the lowest pair above nines
      {"33TTK", "KK", ""},            // nothing beats: a pass
      {"345wW", "AAAA", "wW"},        // only the rocket beats a bomb
      {"55556", "K", "5555"},         // a bomb when the pattern cannot be followed
      {"3456789", "34567", "45678"},  // the lowest higher straight of the same length
  };
  for (const Case& c : cases) {
    const auto hand = handOf(c.hand);
    const SPaiType toBeat = CardRules::getType(cardsOf(c.toBeat));
    const std::vector<int> answer = BotPlayer::chooseAnswer(hand.data(), toBeat);
    EXPECT_EQ(ranksOf(answer), c.answer) << c.hand << " over " << c.toBeat;
  }
}

}  // namespace
}  // namespace devserver_test
