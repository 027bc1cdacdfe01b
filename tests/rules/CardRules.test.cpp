// Classic classification, comparison and validation, one row per rule, plays in rank notation.
#include "rules/CardRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/workloads/CardWorkload.h"

namespace {

using cardtest::ids;
using cardtest::points;

struct TypeCase {
  const char* play;
  SPaiType expected;
};

// Expected values worked out from the check order for each card count.
const TypeCase kTypeCases[] = {
    // Counts that never form a play.
    {"", {0, 0, 0, 0}},
    {"3 3 3 4 4 4 5 5 5 6 6 6 7", {0, 0, 0, 0}},                    // 13
    {"3 3 3 4 4 4 5 5 5 6 6 6 7 7 7 8 8", {0, 0, 0, 0}},            // 17
    {"3 3 3 4 4 4 5 5 5 6 6 6 7 7 7 8 8 8 9", {0, 0, 0, 0}},        // 19
    {"3 3 4 4 5 5 6 6 7 7 8 8 9 9 10 10 J J Q Q K", {0, 0, 0, 0}},  // 21

    // One and two cards.
    {"3", {1, 3, 1, 0}},
    {"2", {1, 15, 1, 0}},
    {"BJ", {1, 17, 1, 0}},
    {"SJ BJ", {15, 16, 1, 0}},  // rocket, point of the small joker
    {"BJ SJ", {15, 16, 1, 0}},
    {"5 5", {2, 5, 1, 0}},
    {"SJ 5", {0, 0, 0, 0}},  // a joker is no pair with anything
    {"BJ 2", {0, 0, 0, 0}},
    {"3 4", {0, 0, 0, 0}},

    // Three and four.
    {"7 7 7", {5, 7, 1, 0}},
    {"7 7 8", {0, 0, 0, 0}},
    {"9 9 9 9", {13, 9, 1, 0}},
    {"9 9 9 4", {6, 9, 1, 1}},  // sorted 4 9 9 9: p1 = p3, the three is 9
    {"3 3 3 K", {6, 3, 1, 1}},  // p0 = p2
    {"2 2 2 BJ", {6, 15, 1, 1}},
    {"3 3 4 4", {0, 0, 0, 0}},  // two pairs are no play

    // Five.
    {"10 J Q K A", {3, 14, 5, 0}},
    {"J Q K A 2", {0, 0, 0, 0}},  // no chain reaches the two
    {"3 4 5 6 8", {0, 0, 0, 0}},
    {"3 3 5 5 5", {7, 5, 1, 2}},    // p0 = p1, p2 = p4
    {"5 5 5 K K", {7, 5, 1, 2}},    // p0 = p2, p3 = p4
    {"5 5 5 SJ BJ", {0, 0, 0, 0}},  // the jokers are no pair
    {"5 5 5 5 6", {0, 0, 0, 0}},

    // Six.
    {"3 4 5 6 7 8", {3, 8, 6, 0}},
    {"3 3 4 4 5 5", {4, 5, 3, 0}},
    {"K K A A 2 2", {0, 0, 0, 0}},
    {"6 6 6 7 7 7", {8, 7, 2, 0}},
    {"A A A 2 2 2", {0, 0, 0, 0}},
    {"5 5 5 5 SJ BJ", {10, 5, 1, 1}},
    {"5 5 5 5 3 4", {10, 5, 1, 1}},  // sorted 3 4 5 5 5 5: the four at position 2
    {"5 5 5 5 9 9", {10, 5, 1, 1}},
    {"3 3 3 3 4 4", {10, 3, 1, 1}},  // 33 33 44 is no pairs run (p2 = 3, not 4)

    // Seven and eleven: straights only.
    {"3 4 5 6 7 8 9", {3, 9, 7, 0}},
    {"3 3 3 4 4 4 5", {0, 0, 0, 0}},
    {"3 4 5 6 7 8 9 10 J Q K", {3, 13, 11, 0}},

    // Eight.
    {"3 4 5 6 7 8 9 10", {3, 10, 8, 0}},
    {"3 3 4 4 5 5 6 6", {4, 6, 4, 0}},
    {"3 3 3 4 4 4 5 6", {9, 4, 2, 1}},  // the triples of 3 and 4 with 5 and 6
    {"3 4 4 4 5 5 5 6", {9, 5, 2, 1}},  // run at position 1
    {"3 3 4 4 4 5 5 5", {9, 5, 2, 1}},  // run at position 2, the 3s as wings
    {"3 3 3 3 4 4 4 4", {9, 4, 2, 1}},  // run 333 444 at position 1 comes before the fours
    {"5 5 5 5 6 6 6 6", {9, 6, 2, 1}},
    {"6 6 6 7 7 7 SJ BJ", {9, 7, 2, 1}},  // both jokers may be wings
    {"5 5 5 5 6 6 7 7", {11, 5, 1, 2}},   // no triple run; four at 0, rest 66 77
    {"3 3 3 3 5 5 5 5", {11, 3, 1, 2}},   // the lower four is the point
    {"A A A A 2 2 2 2", {0, 0, 0, 0}},    // run A-2 found first, topped by the two
    {"3 4 A A A 2 2 2", {0, 0, 0, 0}},
    {"5 5 5 5 6 6 7 8", {0, 0, 0, 0}},  // 7 8 are no pair

    // Nine.
    {"3 3 3 4 4 4 5 5 5", {8, 5, 3, 0}},
    {"3 4 5 6 7 8 9 10 J", {3, 11, 9, 0}},
    {"K K K A A A 2 2 2", {0, 0, 0, 0}},

    // Ten.
    {"3 4 5 6 7 8 9 10 J Q", {3, 12, 10, 0}},
    {"5 5 6 6 7 7 8 8 9 9", {4, 9, 5, 0}},
    {"3 3 5 5 5 6 6 6 9 9", {9, 6, 2, 2}},
    {"5 5 5 6 6 6 7 7 7 7", {9, 6, 2, 2}},  // four equal wings are two pairs
    {"5 5 5 6 6 6 3 3 SJ BJ", {0, 0, 0, 0}},
    {"A A A 2 2 2 3 3 4 4", {0, 0, 0, 0}},  // the only run tops at the two

    // Twelve.
    {"3 4 5 6 7 8 9 10 J Q K A", {3, 14, 12, 0}},
    {"3 3 4 4 5 5 6 6 7 7 8 8", {4, 8, 6, 0}},
    {"4 4 4 5 5 5 6 6 6 7 7 7", {8, 7, 4, 0}},    // plain plane, not three with wings
    {"3 3 3 3 4 4 4 5 5 5 6 7", {9, 5, 3, 1}},    // the fourth 3 is a wing
    {"3 3 4 4 4 5 5 5 5 6 6 6", {0, 0, 0, 0}},    // the fourth 5 splits the run
    {"Q Q Q K K K A A A 2 2 2", {9, 14, 3, 1}},   // queen to ace, the twos as wings
    {"K K K A A A 2 2 2 2 SJ BJ", {0, 0, 0, 0}},  // run K-2 tops at the two

    // Fourteen to twenty.
    {"3 3 4 4 5 5 6 6 7 7 8 8 9 9", {4, 9, 7, 0}},
    {"3 3 3 4 4 4 5 5 5 6 6 6 7 7 7", {8, 7, 5, 0}},  // plain plane, not three with pairs
    {"3 3 3 4 4 4 5 5 5 8 8 9 9 10 10", {9, 5, 3, 2}},
    {"3 3 4 4 5 5 6 6 7 7 8 8 9 9 10 10", {4, 10, 8, 0}},
    {"3 3 3 4 4 4 5 5 5 6 6 6 9 10 J Q", {9, 6, 4, 1}},
    {"3 3 4 4 5 5 6 6 7 7 8 8 9 9 10 10 J J", {4, 11, 9, 0}},
    {"3 3 3 4 4 4 5 5 5 6 6 6 7 7 7 8 8 8", {8, 8, 6, 0}},
    {"3 3 4 4 5 5 6 6 7 7 8 8 9 9 10 10 J J Q Q", {4, 12, 10, 0}},
    {"3 3 3 4 4 4 5 5 5 6 6 6 8 8 9 9 10 10 J J", {9, 6, 4, 2}},
    {"3 3 3 4 4 4 5 5 5 6 6 6 7 7 7 9 10 J Q K", {9, 7, 5, 1}},
    // Both readings possible: 444..777 with the four 3s, 9 9 and 10 10 as pairs comes first
    // (the run at position 1, 333..666, leaves 3 777 ... which do not pair).
    {"3 3 3 3 4 4 4 5 5 5 6 6 6 7 7 7 9 9 10 10", {9, 7, 4, 2}},
};

TEST(CardRulesType, ClassifiesEveryPatternInCheckOrder) {
  for (const TypeCase& c : kTypeCases) {
    const std::vector<int> cards = ids(c.play);
    EXPECT_EQ(CardRules::getType(cards), c.expected) << '"' << c.play << '"';
    // The order of the ids does not matter.
    std::vector<int> reversed(cards.rbegin(), cards.rend());
    EXPECT_EQ(CardRules::getType(reversed), c.expected) << "reversed \"" << c.play << '"';
    // checkCards on the sorted points gives the same.
    std::vector<int> sorted = points(c.play);
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(CardRules::checkCards(sorted), c.expected) << "points of \"" << c.play << '"';
  }
}

TEST(CardRulesType, RefusesIdsOutsideTheDeck) {
  const std::vector<std::vector<int>> bad{{0}, {55}, {-1}, {3, 60}, {5, 18, 0}, {53, 54, 0}};
  for (const auto& cards : bad) {
    EXPECT_EQ(CardRules::getType(cards).type, kPaiNone);
    EXPECT_FALSE(CardRules::canChu(cards));
  }
  // A good call still works afterwards.
  EXPECT_EQ(CardRules::getType(ids("5 5")), (SPaiType{2, 5, 1, 0}));
}

TEST(CardRulesType, CheckCardsRefusesMalformedPointLists) {
  EXPECT_EQ(CardRules::checkCards(std::vector<int>{}).type, kPaiNone);
  EXPECT_EQ(CardRules::checkCards(std::vector<int>{0, 5}).type, kPaiNone);  // invalid id's point
  EXPECT_EQ(CardRules::checkCards(std::vector<int>{2}).type, kPaiNone);     // below the 3
  EXPECT_EQ(CardRules::checkCards(std::vector<int>{18}).type, kPaiNone);    // above the big joker
  EXPECT_EQ(CardRules::checkCards(std::vector<int>{7, 5, 6, 4, 3}).type, kPaiNone);  // not sorted
  EXPECT_EQ(CardRules::checkCards(std::vector<int>(21, 5)).type, kPaiNone);
  EXPECT_EQ(CardRules::checkCards(nullptr, 3).type, kPaiNone);
  const int five[] = {3, 4, 5, 6, 7};
  EXPECT_EQ(CardRules::checkCards(five, 5), (SPaiType{3, 7, 5, 0}));
  EXPECT_EQ(CardRules::checkCards(five, -1).type, kPaiNone);
  EXPECT_EQ(CardRules::getType(nullptr, 1).type, kPaiNone);
}

TEST(CardRulesType, ReadingsThatTheWildcardSearchReliesOn) {
  // Points that no natural play holds (a wildcard standing for a rank held four times) still
  // follow the positional checks: five 8s are three 8s with a pair of 8s.
  EXPECT_EQ(CardRules::checkCards(std::vector<int>{8, 8, 8, 8, 8}), (SPaiType{7, 8, 1, 2}));
  EXPECT_EQ(CardRules::checkCards(std::vector<int>{8, 8, 8, 8, 8, 8}), (SPaiType{10, 8, 1, 1}));
}

TEST(CardRulesSort, SortValueCardsReplacesOutWithSortedPoints) {
  std::vector<int> out{99, 98};
  CardRules::sortValueCards({54, 53, 13, 1, 2, 3}, out);
  EXPECT_EQ(out, (std::vector<int>{3, 13, 14, 15, 16, 17}));
  CardRules::sortValueCards({7, 0}, out);  // an empty slot's id reads as point 0
  EXPECT_EQ(out, (std::vector<int>{0, 7}));
  CardRules::sortValueCards({}, out);
  EXPECT_TRUE(out.empty());
}

TEST(CardRulesSort, IsShunzi) {
  EXPECT_FALSE(CardRules::isShunzi({}));
  EXPECT_TRUE(CardRules::isShunzi({3, 4, 5, 6, 7}));
  EXPECT_TRUE(CardRules::isShunzi({10, 11, 12, 13, 14}));
  EXPECT_FALSE(CardRules::isShunzi({11, 12, 13, 14, 15}));
  EXPECT_FALSE(CardRules::isShunzi({3, 5}));
  EXPECT_FALSE(CardRules::isShunzi({3, 3, 4}));
  EXPECT_TRUE(CardRules::isShunzi({9}));
}

struct BeatCase {
  SPaiType prev;
  SPaiType next;
  bool beats;
  const char* why;
};

constexpr SPaiType kNone{0, 0, 0, 0};
constexpr SPaiType kRocket{15, 16, 1, 0};

const BeatCase kBeatCases[] = {
    {{2, 6, 1, 0}, {2, 7, 1, 0}, true, "pair of 7s over pair of 6s"},
    {{2, 6, 1, 0}, {2, 6, 1, 0}, false, "equal pairs"},
    {{1, 6, 1, 0}, {2, 7, 1, 0}, false, "pair over single"},
    {{2, 6, 1, 0}, {5, 9, 1, 0}, false, "three over pair"},
    {{3, 7, 5, 0}, {3, 8, 5, 0}, true, "straight 4-8 over 3-7"},
    {{3, 7, 5, 0}, {3, 9, 6, 0}, false, "straight of 6 over straight of 5"},
    {{4, 5, 3, 0}, {4, 6, 3, 0}, true, "pairs run, same length, higher"},
    {{8, 5, 2, 0}, {8, 9, 3, 0}, false, "planes of different length"},
    {{9, 7, 2, 2}, {9, 5, 2, 1}, false, "plane with singles over plane with pairs, lower"},
    {{9, 5, 2, 2}, {9, 7, 2, 1}, false, "plane with singles over plane with pairs, higher"},
    {{9, 5, 2, 1}, {9, 7, 2, 1}, true, "plane with singles, same length, higher"},
    {{6, 9, 1, 1}, {6, 10, 1, 1}, true, "three with one"},
    {{11, 9, 1, 2}, {11, 3, 1, 2}, false, "four with pairs, lower"},
    {{10, 15, 1, 1}, {13, 3, 1, 0}, true, "bomb of 3s over four 2s with two"},
    {{13, 15, 1, 0}, {13, 3, 1, 0}, false, "bomb of 3s over bomb of 2s"},
    {{13, 9, 1, 0}, {13, 5, 1, 0}, false, "a lower bomb never beats a higher one"},
    {{13, 9, 1, 0}, {13, 9, 1, 0}, true, "equal bombs beat"},
    {{13, 9, 1, 0}, {13, 10, 1, 0}, true, "higher bomb"},
    {kRocket, {13, 15, 1, 0}, false, "bomb over rocket"},
    {kRocket, {14, 9, 1, 0}, false, "four-wildcard bomb over rocket"},
    {kRocket, kRocket, true, "rocket over rocket (rocket as next comes first)"},
    {kNone, kRocket, true, "rocket over an invalid play"},
    {{13, 15, 1, 0}, kRocket, true, "rocket over bomb of 2s"},
    {kRocket, {1, 17, 1, 0}, false, "single over rocket"},
    {{12, 9, 1, 0}, {12, 9, 1, 0}, true, "equal soft bombs beat"},
    {{12, 9, 1, 0}, {12, 8, 1, 0}, false, "lower soft bomb"},
    {{13, 3, 1, 0}, {12, 9, 1, 0}, false, "soft bomb over natural bomb"},
    {{14, 9, 1, 0}, {12, 15, 1, 0}, false, "soft bomb over four-wildcard bomb"},
    {{8, 14, 6, 0}, {12, 3, 1, 0}, true, "soft bomb over a long plane"},
    {{12, 15, 1, 0}, {13, 3, 1, 0}, true, "natural bomb over soft bomb"},
    {{14, 9, 1, 0}, {13, 15, 1, 0}, false, "natural bomb over four-wildcard bomb"},
    {{13, 15, 1, 0}, {14, 3, 1, 0}, true, "four-wildcard bomb over bomb of 2s"},
    {{14, 9, 1, 0}, {14, 3, 1, 0}, true, "four-wildcard bomb over four-wildcard bomb"},
    {{1, 3, 1, 0}, kNone, false, "invalid next"},
    {kNone, {1, 3, 1, 0}, false, "single over an invalid prev"},
    {kNone, {13, 3, 1, 0}, false, "bomb over an invalid prev"},
    {{1, 3, 1, 0}, {99, 17, 1, 0}, false, "unknown type code"},
};

TEST(CardRulesCompare, IsBigType) {
  for (const BeatCase& c : kBeatCases) {
    EXPECT_EQ(CardRules::isBigType(c.prev, c.next), c.beats) << c.why;
  }
}

TEST(CardRulesValidate, CanChu) {
  EXPECT_FALSE(CardRules::canChu({}));
  EXPECT_TRUE(CardRules::canChu(ids("9")));
  EXPECT_FALSE(CardRules::canChu(ids("3 4")));
  EXPECT_TRUE(CardRules::canChu(ids("3 3 3 4 4 4 5 6")));
}

struct DayuCase {
  const char* prev;
  const char* next;
  bool allowed;
};

const DayuCase kDayuCases[] = {
    {"", "3 4", true},  // a lead; canChu decides separately
    {"", "", true},
    {"5", "", false},
    {"6 6", "7 7", true},
    {"7 7", "6 6", false},
    {"2 2 2 2", "SJ BJ", true},
    {"3 4 5 6 7", "4 5 6 7 8 9", false},
    {"9 9 9 3", "3 3 3 3", true},  // any bomb over three with one
    {"3 4", "5 5", false},         // an invalid last play is beaten by nothing but the rocket
    {"3 4", "SJ BJ", true},
};

TEST(CardRulesValidate, CanDayu) {
  for (const DayuCase& c : kDayuCases) {
    EXPECT_EQ(CardRules::canDayu(ids(c.prev), ids(c.next)), c.allowed)
        << '"' << c.next << "\" over \"" << c.prev << '"';
  }
}

// Seeded: classification does not depend on the order of the ids, and what it gives is a
// well-formed record (the classic game never gives the wildcard codes).
TEST(CardRulesProperty, RandomPlaysAreOrderFreeAndWellFormed) {
  cardtest::Rng rng(20240611);
  for (int round = 0; round < 4000; ++round) {
    const std::vector<int> deck = cardtest::shuffledDeck(rng);
    std::vector<int> play;
    if (round % 2 == 0) {
      play = cardtest::randomPlay(rng, deck,
                                  static_cast<cardtest::Shape>(round / 2 % cardtest::kShapeCount));
    } else {
      play = cardtest::randomSubset(rng, deck, 1 + cardtest::pick(rng, 20));
    }
    const SPaiType t = CardRules::getType(play);
    std::vector<int> shuffled = cardtest::randomSubset(rng, play, static_cast<int>(play.size()));
    ASSERT_EQ(CardRules::getType(shuffled), t);
    if (t.type == kPaiNone) {
      ASSERT_EQ(t, kNone);
      continue;
    }
    ASSERT_NE(t.type, kPaiSoftBomb);
    ASSERT_NE(t.type, kPaiLaiziBomb);
    ASSERT_GE(t.point, 3);
    ASSERT_LE(t.point, 17);
    ASSERT_GE(t.count, 1);
    // A valid play beats nothing of another non-bomb type and never beats itself unless it
    // is a bomb or the rocket.
    const bool bombLike = t.type == kPaiBomb || t.type == kPaiRocket;
    ASSERT_EQ(CardRules::isBigType(t, t), bombLike);
  }
}

}  // namespace
