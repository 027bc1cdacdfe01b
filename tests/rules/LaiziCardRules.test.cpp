// Wildcard classification, substitute ids, comparison and validation. Plays are written in rank
// notation (CardWorkload.h); unless a row says otherwise the laizi card is the 9 of the first
// suit (id 9), so every 9 in a play is a wildcard.
#include "rules/LaiziCardRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "tests/workloads/CardWorkload.h"
#include "rules/CardRules.h"

namespace {

using cardtest::ids;

constexpr int kLaiziNine = 9;  // the 9 of the first suit

// ---- Card values and substitute ids -------------------------------------------------------------

TEST(LaiziCardRulesValue, MapsIdsLikeTheClassicPoint) {
  struct Row {
    int id;
    int point;
  };
  const Row rows[] = {
      {3, 3},   {12, 12}, {13, 13}, {26, 13},           // rank digit 0 is the king
      {1, 14},  {40, 14}, {2, 15},  {15, 15},           // digits 1 and 2: ace and two
      {53, 16}, {54, 17}, {0, 0},   {55, 0},  {-1, 0},  // not cards
  };
  for (const Row& row : rows)
    EXPECT_EQ(LaiziCardRules::caclValue(row.id), row.point) << "id " << row.id;
}

TEST(LaiziCardRulesTrueCard, GivesTheRankInTheIndexedSuit) {
  struct Row {
    int value;
    int index;
    int id;
  };
  const Row rows[] = {
      {17, 2, 54}, {16, 0, 53},  // jokers ignore the index
      {5, 0, 5},   {5, 3, 44},   // 5 + 13 * 3
      {13, 1, 26},               // king of the second suit: 13 + 13
      {14, 0, 1},  {14, 3, 40},  // ace: 14 - 13 + 39
      {15, 2, 28},               // two: 15 - 13 + 26
      {1, 1, 14},  {2, 0, 2},    // rank ids 1 (ace) and 2 (two) stay below 14
      {0, 0, 0},   {18, 0, 0},  {5, 4, 0}, {5, -1, 0},  // no such card
  };
  for (const Row& row : rows) {
    EXPECT_EQ(LaiziCardRules::caclTrueCard(row.value, row.index), row.id)
        << "value " << row.value << " index " << row.index;
  }
}

// ---- Splitting off the wildcards ----------------------------------------------------------------

TEST(LaiziCardRulesSplit, KeepsNaturalsInOrderAndAddsToTheCount) {
  std::vector<int> normals = {99};
  int count = 1;
  LaiziCardRules::splitLaiziAndNormal(ids("5 9 9 Q"), kLaiziNine, normals, count);
  EXPECT_EQ(normals, (std::vector<int>{99, 5, 12}));  // appended after what was there
  EXPECT_EQ(count, 3);                                // 1 + two wildcards
}

TEST(LaiziCardRulesSplit, EmptyInputChangesNothing) {
  std::vector<int> normals = {7};
  int count = 2;
  LaiziCardRules::splitLaiziAndNormal({}, kLaiziNine, normals, count);
  EXPECT_EQ(normals, std::vector<int>{7});
  EXPECT_EQ(count, 2);
}

TEST(LaiziCardRulesSplit, NoWildcardIdMakesEveryCardNatural) {
  // 0 must not read as a king (id 0 has rank digit 0); garbage above 54 names no rank either.
  for (int laizi : {0, -1, 55}) {
    std::vector<int> normals;
    int count = 0;
    LaiziCardRules::splitLaiziAndNormal(ids("K K 5"), laizi, normals, count);
    EXPECT_EQ(normals, ids("K K 5")) << "laizi " << laizi;
    EXPECT_EQ(count, 0) << "laizi " << laizi;
  }
}

TEST(LaiziCardRulesSplit, AFifthCardOfTheWildPointStandsAsItself) {
  // Five 9s: the fifth repeats id 9 (malformed input).
  std::vector<int> normals;
  int count = 0;
  LaiziCardRules::splitLaiziAndNormal({9, 22, 35, 48, 9}, kLaiziNine, normals, count);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(normals, std::vector<int>{9});
}

// ---- Choosing between readings --------------------------------------------------------------------

TEST(LaiziCardRulesIsOverType, RanksReadingsByTypeThenPoint) {
  struct Row {
    SPaiType best;
    SPaiType candidate;
    int preferred;
    bool replaces;
    const char* why;
  };
  const Row rows[] = {
      {{}, {1, 3, 1, 0}, -1, true, "any valid reading beats none"},
      {{6, 5, 1, 1}, {6, 6, 1, 1}, -1, true, "same type, higher point"},
      {{6, 6, 1, 1}, {6, 5, 1, 1}, -1, false, "same type, lower point"},
      {{6, 5, 1, 1}, {6, 5, 1, 1}, -1, false, "a tie keeps the first reading"},
      {{3, 7, 5, 0}, {4, 3, 3, 0}, -1, true, "higher type code wins over a higher point"},
      {{10, 4, 1, 1}, {9, 14, 2, 1}, -1, false, "lower type code loses"},
      {{1, 3, 1, 0}, {}, 0, false, "type 0 is no preference: an invalid reading never wins"},
      {{10, 4, 1, 1}, {4, 5, 3, 0}, 4, true, "the preferred type beats a higher code"},
      {{4, 5, 3, 0},
       {10, 4, 1, 1},
       4,
       false,
       "a preferred reading is never replaced by another type"},
      {{4, 5, 3, 0}, {4, 6, 3, 0}, 4, true, "among preferred readings the higher point wins"},
      {{4, 6, 3, 0}, {4, 5, 3, 0}, 4, false, "a later lower preferred reading does not win"},
      {{4, 5, 3, 0}, {4, 5, 3, 0}, 4, false, "a preferred tie keeps the first"},
      {{6, 5, 1, 1}, {7, 3, 1, 2}, 4, true, "neither preferred: the usual order"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(LaiziCardRules::isOverType(row.best, row.candidate, row.preferred), row.replaces)
        << row.why;
  }
}

// ---- Classification ---------------------------------------------------------------------------------

struct TypeRow {
  const char* play;
  int laizi;
  SPaiType type;
  std::vector<int> trueCards;
  const char* working;
};

void expectTypes(const std::vector<TypeRow>& rows, int preferred) {
  for (const TypeRow& row : rows) {
    SPaiType out{7, 7, 7, 7};
    std::vector<int> trueCards = {99};  // cleared at entry
    LaiziCardRules::getType(ids(row.play), row.laizi, out, trueCards, preferred);
    EXPECT_EQ(out, row.type) << row.play << ": " << row.working;
    EXPECT_EQ(trueCards, row.trueCards) << row.play << ": " << row.working;
  }
}

TEST(LaiziCardRulesGetType, ReadsNaturalsWithWildcards) {
  expectTypes(
      {
          {"5 5 5 9",
           kLaiziNine,
           {12, 5, 1, 0},
           {5, 18, 31, 5},
           "the wildcard as a 5 makes four 5s, a soft bomb (code 12) above three with one (6); "
           "the substitute is the 5 of the first suit"},
          {"5 5 9", kLaiziNine, {5, 5, 1, 0}, {5, 18, 5}, "only a third 5 gives a play"},
          {"3 4 5 6 9",
           kLaiziNine,
           {3, 7, 5, 0},
           {3, 4, 5, 6, 7},
           "only a 7 completes the straight"},
          {"K A 9 9",
           kLaiziNine,
           {6, 14, 1, 1},
           {13, 1, 1, 14},
           "three aces and the king beat three kings and the ace; aces of suits 1 and 2 (ids 1, "
           "14)"},
          {"8 8 8 8 9",
           kLaiziNine,
           {7, 8, 1, 2},
           {8, 21, 34, 47, 8},
           "a fifth 8 gives three 8s with a pair of 8s; any other rank beside four 8s is no play"},
          {"3 3 4 9 9 9",
           kLaiziNine,
           {10, 4, 1, 1},
           {3, 16, 4, 4, 17, 30},
           "four 4s with the two 3s (code 10) beats the pairs run 3-5 (4) and the plane 3-4 (8); "
           "four 3s would only reach point 3"},
          {"3 3 3 4 4 4 9 9",
           kLaiziNine,
           {9, 4, 2, 1},
           {3, 16, 29, 4, 17, 30, 1, 14},
           "every pair of wings gives the plane 3-4; the first reading in search order (two aces) "
           "stands"},
          {"SJ 9", kLaiziNine, {}, {}, "a wildcard never stands for a joker"},
      },
      -1);
}

TEST(LaiziCardRulesGetType, AFifthCardOfTheWildPointIsNatural) {
  // Five 9s (the fifth repeats id 9, malformed input): four wildcards beside a natural 9. Three
  // twos with the pair of 9s (wildcards 2, 2, 2, 9) is the best five-card reading: a straight
  // reaches only code 3, and three 9s with a pair tops out at point 9.
  SPaiType out;
  std::vector<int> trueCards;
  LaiziCardRules::getType({9, 22, 35, 48, 9}, kLaiziNine, out, trueCards, -1);
  EXPECT_EQ(out, (SPaiType{7, 15, 1, 2}));
  EXPECT_EQ(trueCards, (std::vector<int>{9, 2, 15, 28, 48}));
}

TEST(LaiziCardRulesGetType, ReadsWildcardsAloneAsTheirOwnRank) {
  expectTypes(
      {
          {"9", kLaiziNine, {1, 9, 1, 0}, {9}, "one wildcard: the laizi id itself"},
          {"9", 35, {1, 9, 1, 0}, {35}, "the laizi id, not the played card's id"},
          {"9 9", kLaiziNine, {2, 9, 1, 0}, {9, 22}, "substitutes (9, 0) and (9, 1)"},
          {"9 9 9", kLaiziNine, {5, 9, 1, 0}, {9, 22, 35}, "a triple of 9s"},
          {"9 9 9 9", kLaiziNine, {14, 9, 1, 0}, {9, 22, 35, 48}, "the four-wildcard bomb"},
          {"A A", 14, {2, 14, 1, 0}, {1, 14}, "aces wild: a pair of aces, substitutes 1 and 14"},
      },
      -1);
}

TEST(LaiziCardRulesGetType, WithoutAWildcardReadsClassically) {
  expectTypes(
      {
          {"K K K K", 0, {13, 13, 1, 0}, {13, 26, 39, 52}, "laizi 0 does not make kings wild"},
          {"K K K K", -1, {13, 13, 1, 0}, {13, 26, 39, 52}, "-1: no wildcard"},
          {"5 5 5 5",
           kLaiziNine,
           {13, 5, 1, 0},
           {5, 18, 31, 44},
           "no 9 in the play: a natural bomb"},
          {"3 4",
           kLaiziNine,
           {},
           {3, 4},
           "no wildcard and no play: the naturals are still reported"},
          {"SJ BJ", kLaiziNine, {15, 16, 1, 0}, {53, 54}, "the rocket"},
      },
      -1);
}

TEST(LaiziCardRulesGetType, PreferredTypeTakesItsHighestReading) {
  expectTypes(
      {
          {"3 3 4 9 9 9",
           kLaiziNine,
           {4, 5, 3, 0},
           {3, 16, 4, 4, 18, 31},
           "pairs run: 3 3 4 4 5 5 is the only one (wildcards 4, 5, 5), preferred over four 4s"},
      },
      kPaiFlowerPair);
  expectTypes(
      {
          {"5 5 5 9",
           kLaiziNine,
           {6, 5, 1, 1},
           {5, 18, 31, 1},
           "three 5s with any card: every reading but the 5 ties, so the first (an ace) stands"},
      },
      kPaiThreeAndOne);
  expectTypes(
      {
          {"5 5 5 9",
           kLaiziNine,
           {12, 5, 1, 0},
           {5, 18, 31, 5},
           "no single reading: the usual best"},
      },
      kPaiSingle);
}

TEST(LaiziCardRulesGetType, RefusesWhatIsNoPlay) {
  struct Row {
    std::vector<int> cards;
    const char* why;
  };
  const Row rows[] = {
      {{}, "empty"},
      {{5, 55}, "id above 54"},
      {{0, 5}, "an empty slot id"},
      {{-3}, "negative id"},
      {std::vector<int>(21, 5), "more than 20 cards"},
  };
  for (const Row& row : rows) {
    SPaiType out{1, 1, 1, 1};
    std::vector<int> trueCards = {1, 2};
    LaiziCardRules::getType(row.cards, kLaiziNine, out, trueCards, -1);
    EXPECT_EQ(out, SPaiType{}) << row.why;
    EXPECT_TRUE(trueCards.empty()) << row.why;
  }
  // A good call afterwards still works.
  SPaiType out;
  std::vector<int> trueCards;
  LaiziCardRules::getType(ids("5 9"), kLaiziNine, out, trueCards, -1);
  EXPECT_EQ(out, (SPaiType{2, 5, 1, 0}));
}

TEST(LaiziCardRulesLaiziN, SearchesTheGivenNumberOfWildcards) {
  std::vector<int> trueCards = {42};
  // 3 4 5 6 with one wildcard: only the 7 (rank id 7, suit 1) makes a play.
  EXPECT_EQ(LaiziCardRules::laizi1(ids("3 4 5 6"), trueCards, -1), (SPaiType{3, 7, 5, 0}));
  EXPECT_EQ(trueCards, (std::vector<int>{3, 4, 5, 6, 7}));
  // 3 4 5 with two: three different naturals allow only a straight, and they fix it at 3-7
  // (wildcards 6 and 7).
  EXPECT_EQ(LaiziCardRules::laizi2(ids("3 4 5"), trueCards, -1), (SPaiType{3, 7, 5, 0}));
  EXPECT_EQ(trueCards, (std::vector<int>{3, 4, 5, 6, 20}));  // (6, 0) = 6, (7, 1) = 20
  // A joker with three wildcards: four cards can be a bomb or three with one only; the three
  // wildcards as twos with the joker (3 x 15 + 16) is the highest three with one.
  EXPECT_EQ(LaiziCardRules::laizi3(ids("SJ"), trueCards, -1), (SPaiType{6, 15, 1, 1}));
  EXPECT_EQ(trueCards, (std::vector<int>{53, 2, 15, 28}));
  // Four wildcards with both jokers: four of any rank with the jokers, the twos highest.
  EXPECT_EQ(LaiziCardRules::laizi4(ids("SJ BJ"), trueCards, -1), (SPaiType{10, 15, 1, 1}));
  // No reading at all leaves trueCards as passed: seven cards can only be a straight, and no
  // straight holds a joker.
  trueCards = {42};
  EXPECT_EQ(LaiziCardRules::laizi4(ids("SJ BJ 3"), trueCards, -1), SPaiType{});
  EXPECT_EQ(trueCards, std::vector<int>{42});
}

// The search written out as the plain nested loops over all 13^n ordered rank tuples (outermost
// wildcard first), keeping a reading only when it is strictly better by type, then point.
SPaiType fullTupleSearch(const std::vector<int>& naturals, int wildCount,
                         std::vector<int>& trueCards) {
  SPaiType best{};
  int tuple[4] = {1, 1, 1, 1};
  for (;;) {
    std::vector<int> cards = naturals;
    for (int k = 0; k < wildCount; ++k) cards.push_back(tuple[k]);  // rank id = a card of it
    SPaiType reading = CardRules::getType(cards);
    if (reading.type == kPaiBomb) reading.type = kPaiSoftBomb;
    if (reading.type > best.type || (reading.type == best.type && reading.point > best.point)) {
      best = reading;
      trueCards = naturals;
      for (int k = 0; k < wildCount; ++k) trueCards.push_back(tuple[k] + 13 * k);
    }
    int k = wildCount - 1;
    while (k >= 0 && tuple[k] == 13) tuple[k--] = 1;
    if (k < 0) break;
    ++tuple[k];
  }
  return best;
}

TEST(LaiziCardRulesGetType, MultisetSearchMatchesTheFullTupleSearch) {
  // Random plays of 1..12 naturals with 1..4 wildcards (laizi 9): the walk over multisets must
  // give the same reading and the same substitutes as trying every ordered tuple.
  std::mt19937 rng(20240611);
  std::vector<int> deck;
  for (int id = 1; id <= 54; ++id) {
    if (LaiziCardRules::caclValue(id) != 9) deck.push_back(id);
  }
  const int wildIds[4] = {9, 22, 35, 48};
  int compared = 0;
  for (int round = 0; round < 120; ++round) {
    std::shuffle(deck.begin(), deck.end(), rng);
    const int wildCount = 1 + round % 4;
    const int naturalCount = 1 + static_cast<int>(rng() % (wildCount == 4 ? 6 : 12));
    // Few distinct points make plays likelier: draw from a narrow band of the shuffled deck.
    std::vector<int> naturals;
    const int low = 3 + static_cast<int>(rng() % 8);
    for (int id : deck) {
      const int point = LaiziCardRules::caclValue(id);
      if (point >= low && point < low + 4 && static_cast<int>(naturals.size()) < naturalCount) {
        naturals.push_back(id);
      }
    }
    std::vector<int> play = naturals;
    play.insert(play.end(), wildIds, wildIds + wildCount);
    std::vector<int> expectedTrue;
    const SPaiType expected = fullTupleSearch(naturals, wildCount, expectedTrue);
    SPaiType out;
    std::vector<int> trueCards;
    LaiziCardRules::getType(play, kLaiziNine, out, trueCards, -1);
    EXPECT_EQ(out, expected) << "round " << round;
    if (expected.type != kPaiNone) {
      EXPECT_EQ(trueCards, expectedTrue) << "round " << round;
      ++compared;
    }
  }
  EXPECT_GT(compared, 40);  // the corpus really exercises valid readings
}

// ---- Validation --------------------------------------------------------------------------------------

TEST(LaiziCardRulesCanChu, AcceptsValidLeadsOnly) {
  struct Row {
    std::vector<int> cards;
    int laizi;
    bool ok;
  };
  const Row rows[] = {
      {{}, kLaiziNine, false},          {ids("5"), kLaiziNine, true},
      {ids("3 4"), kLaiziNine, false},  {ids("3 9"), kLaiziNine, true},  // a pair of 3s
      {ids("SJ 9"), kLaiziNine, false}, {ids("9 9 9 9"), kLaiziNine, true},
      {{5, 60}, kLaiziNine, false},     {ids("K 3"), 0, false},  // kings are not wild with laizi 0
  };
  for (const Row& row : rows) EXPECT_EQ(LaiziCardRules::canChu(row.cards, row.laizi), row.ok);
}

TEST(LaiziCardRulesCanDayu, ComparesTheLastPlayWithAnyReadingOfTheNext) {
  struct Row {
    const char* prev;
    const char* next;
    int laizi;
    bool beats;
    const char* why;
  };
  const Row rows[] = {
      {"", "3 4", kLaiziNine, true, "a lead: the caller checks canChu"},
      {"5 5", "", kLaiziNine, false, "nothing played"},
      {"6 6", "7 9", kLaiziNine, true, "a pair of 7s"},
      {"6 6", "6 9", kLaiziNine, false, "a pair of 6s does not beat 6s"},
      {"3 4 5 6 7", "7 8 9 9 9", kLaiziNine, true,
       "best reading 8 8 8 7 7 (three with pair) does not match, but 7-J is a higher straight"},
      {"3 4 5 6 7", "3 4 5 6 9", kLaiziNine, false, "only the straight 3-7, not above 3-7"},
      {"5 5 5 9", "6 6 6 6", kLaiziNine, true, "a natural bomb beats a soft bomb"},
      {"5 5 5 9", "5 9 9 9", kLaiziNine, true, "an equal soft bomb beats a soft bomb"},
      {"5 5 5 9", "3 3 3 9", kLaiziNine, false, "a lower soft bomb does not"},
      {"6 6 6 6", "K K K 9", kLaiziNine, false, "no soft bomb beats a natural bomb"},
      {"9 9 9 9", "2 2 2 2", kLaiziNine, false, "no natural bomb beats the four wildcards"},
      {"9 9 9 9", "SJ BJ", kLaiziNine, true, "the rocket beats the four wildcards"},
      {"2 2 2 2", "9 9 9 9", kLaiziNine, true, "the four wildcards beat a bomb of twos"},
      {"SJ BJ", "9 9 9 9", kLaiziNine, false, "nothing beats the rocket"},
      {"6 6", "9 9", kLaiziNine, true, "two wildcards alone are a pair of 9s"},
      {"K K", "9 9", kLaiziNine, false, "... which does not beat kings"},
      {"3 3 3 4", "8 8 8 9", kLaiziNine, true, "a soft bomb beats three with one"},
      {"Q Q", "K K", 0, true, "classic with laizi 0"},
      {"3 3", "K 4", 0, false, "kings are not wild with laizi 0"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(LaiziCardRules::canDayu(ids(row.prev), ids(row.next), row.laizi), row.beats)
        << row.why;
  }
}

TEST(LaiziCardRulesCanDayu, RefusesMalformedNextPlays) {
  EXPECT_FALSE(LaiziCardRules::canDayu(ids("3"), {55}, kLaiziNine));
  EXPECT_FALSE(LaiziCardRules::canDayu(ids("3"), {0}, kLaiziNine));
  EXPECT_FALSE(LaiziCardRules::canDayu(ids("3"), std::vector<int>(21, 9), kLaiziNine));
  EXPECT_TRUE(LaiziCardRules::canDayu(ids("3"), ids("4"), kLaiziNine));
}

}  // namespace
