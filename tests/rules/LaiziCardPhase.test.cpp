// Wildcard hints: candidate lists, bombs and fallbacks, cycling, the turn-start test, and a seeded
// property run. Hands are written in rank notation (CardWorkload.h) and fill slots 0, 1, ...
// in the order written; unless a case says otherwise the laizi card is the 9 of the first suit.
#include "rules/LaiziCardPhase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/workloads/CardWorkload.h"
#include "rules/CardPhase.h"
#include "rules/LaiziCardRules.h"

namespace {

using cardtest::candidateIds;
using cardtest::Hand;
using cardtest::hand;
using cardtest::ids;
using Candidates = std::vector<std::vector<int>>;

constexpr int kLaiziNine = 9;

class LaiziCardPhaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LaiziCardPhase::counted = 0;
    LaiziCardPhase::lastothervaluecards.clear();
    CardPhase::counted = 0;
    CardPhase::lastothervaluecards.clear();
  }

  static Candidates all(const Hand& h, const std::string& prev, int laizi = kLaiziNine) {
    Candidates out = {{99}};  // cleared at entry
    LaiziCardPhase::getAllOverCards(h.slots, ids(prev), out, laizi);
    return out;
  }

  static std::vector<int> press(const Hand& h, const std::string& prev, int laizi = kLaiziNine) {
    std::vector<int> out = {99};
    LaiziCardPhase::getOverCards(h.slots, ids(prev), out, laizi);
    return out;
  }
};

// ---- Candidate lists -------------------------------------------------------------------------------

struct ListRow {
  const char* hand;
  const char* prev;
  int laizi;
  Candidates expected;
  const char* working;
};

template <size_t N>
void expectLists(const ListRow (&rows)[N]) {
  for (const ListRow& row : rows) {
    Candidates out = {{99}};  // cleared at entry
    LaiziCardPhase::getAllOverCards(hand(row.hand).slots, ids(row.prev), out, row.laizi);
    EXPECT_EQ(out, row.expected) << row.hand << " / " << row.prev << ": " << row.working;
  }
}

TEST_F(LaiziCardPhaseTest, ListsEachDistinctPlayOnceInSearchOrder) {
  const ListRow rows[] = {
      {"3 9 Q",
       "K",
       kLaiziNine,
       {{1}},
       "only the wildcard as an ace or a two tops the king; both readings use slot 1, kept once"},
      {"3 9 Q",
       "5",
       kLaiziNine,
       {{2}, {1}},
       "first reading (wildcard = ace): lone cards above 5 are Q then the ace; later readings "
       "repeat"},
      {"3 4 9 9 Q",
       "5 5",
       kLaiziNine,
       {{2, 3}, {4, 3}, {4, 2}},
       "wildcards (A, A): their pair; (A, Q): Q with the second wildcard; (Q, Q): three Qs, whose "
       "first two are the natural Q and the first wildcard"},
      {"K 3 3 3 3 9",
       "Q Q",
       kLaiziNine,
       {{0, 5}},
       "the wildcard as a king pairs the king; the first reading (an ace) finds no pair, yet no "
       "bomb is listed, because a pair exists"},
      {"4 5 6 7 9 9",
       "3 4 5 6 7",
       kLaiziNine,
       {{0, 1, 2, 3, 5}, {0, 1, 2, 3, 4}, {1, 2, 3, 4, 5}},
       "(A, 8): 4-8 with the second wildcard; every (x, 8) below repeats it; (8, 8): 4-8 with "
       "the first wildcard; (8, 9): 4-8 again and 5-9"},
      {"K 4", "3", 0, {{1}, {0}}, "laizi 0: no wildcard, the classic singles 4 and K"},
  };
  expectLists(rows);
}

TEST_F(LaiziCardPhaseTest, BombsAnswerBombsByStrength) {
  const ListRow rows[] = {
      {"9 9 9 9 10 10 10 10 SJ BJ 3",
       "6 6 6 6",
       kLaiziNine,
       {{0, 1, 2, 3}, {4, 5, 6, 7}},
       "a natural bomb: the four wildcards first, then the higher natural bomb, no rocket"},
      {"3 3 3 3 5 6 6 K 9 9 9 SJ BJ",
       "5 5 5 9",
       kLaiziNine,
       {{4, 8, 9, 10}, {5, 6, 8, 9}, {7, 8, 9, 10}, {0, 1, 2, 3}, {11, 12}},
       "a soft bomb of 5s: soft bombs 5 (equal beats), 6 and K lowest first, the natural 3s "
       "(every natural bomb beats it), then the rocket"},
      {"5 5 5 5 SJ BJ 3", "9 9 9 9", kLaiziNine, {{4, 5}}, "the four wildcards: the rocket only"},
      {"5 5 5 5 3", "SJ BJ", kLaiziNine, {}, "nothing beats the rocket"},
      {"4 4 4 4 SJ BJ", "5 5 5 5", kLaiziNine, {{4, 5}}, "no higher bomb: the rocket"},
      {"K 5 5 5", "2", 0, {}, "laizi 0: the king is no wildcard, so there is no bomb"},
      {"K 5 5 5",
       "2",
       13,
       {{1, 2, 3, 0}},
       "kings wild: nothing tops a two, so the fallback offers the soft bomb of 5s"},
  };
  expectLists(rows);
}

TEST_F(LaiziCardPhaseTest, FallsBackToBombsOnlyWhenNoReadingHasThePattern) {
  const ListRow rows[] = {
      {"3 3 3 3 5 9",
       "2 2",
       kLaiziNine,
       {{0, 1, 2, 3}},
       "no pair tops twos (a wildcard is no joker); one wildcard cannot make a soft bomb of 5s"},
      {"3 3 3 9 SJ BJ 4",
       "2 2",
       kLaiziNine,
       {{0, 1, 2, 3}},
       "the soft bomb of 3s; a bomb is offered, so the rocket is not"},
      {"3 4 SJ BJ 9", "2 2", kLaiziNine, {{2, 3}}, "no bomb at all: the rocket"},
      {"3 3 9 9 4 4 4 4 9 9",
       "2 2 2 5",
       kLaiziNine,
       {{0, 1, 2, 3}, {4, 5, 6, 7}, {2, 3, 8, 9}},
       "no triple tops twos, so every bomb by strength: the soft 3s (two naturals and the first "
       "two wildcards), the natural 4s, the four wildcards; no rocket after bombs"},
  };
  expectLists(rows);
}

TEST_F(LaiziCardPhaseTest, FallsBackToBombsWhenNoPatternPlayCanBePlayed) {
  // Against a king only the wildcard, read as an ace or a two, has the pattern; played alone it
  // is a 9. So the bombs are offered after it, and they are what a press shows.
  const Hand h = hand("3 9 5 5 5 5");
  EXPECT_EQ(all(h, "K"), (Candidates{{1}, {2, 3, 4, 5}}));
  EXPECT_EQ(press(h, "K"), (std::vector<int>{2, 3, 4, 5}));
  std::vector<int> out;
  bool found = false;
  LaiziCardPhase::getTipOverCards(h.slots, ids("K"), ids("5"), out, found, kLaiziNine);
  EXPECT_TRUE(found);
  EXPECT_EQ(out, (std::vector<int>{2, 3, 4, 5}));
  // Two wildcards read as aces pair above kings but play as two 9s: with no bomb, the rocket.
  EXPECT_EQ(all(hand("9 9 SJ BJ 3"), "K K"), (Candidates{{0, 1}, {2, 3}}));
  EXPECT_EQ(press(hand("9 9 SJ BJ 3"), "K K"), (std::vector<int>{2, 3}));
  // With neither, nothing can be played.
  LaiziCardPhase::getTipOverCards(hand("3 9 Q").slots, ids("K"), {}, out, found, kLaiziNine);
  EXPECT_FALSE(found);
}

// ---- One hint per press -----------------------------------------------------------------------------

TEST_F(LaiziCardPhaseTest, PressesCycleThroughThePlayableCandidates) {
  const Hand h = hand("3 9 Q");
  // Candidates against a single 5: [Q], [the wildcard]. A lone wildcard plays as a 9, above 5.
  EXPECT_EQ(press(h, "5"), std::vector<int>{2});
  EXPECT_EQ(LaiziCardPhase::counted, 0);
  EXPECT_EQ(LaiziCardPhase::lastothervaluecards, ids("5"));
  EXPECT_EQ(press(h, "5"), std::vector<int>{1});
  EXPECT_EQ(LaiziCardPhase::counted, 1);
  EXPECT_EQ(press(h, "5"), std::vector<int>{2});  // past the end: back to the first
  EXPECT_EQ(LaiziCardPhase::counted, 0);
  // Another last play starts again at its first candidate.
  EXPECT_EQ(press(h, "4"), std::vector<int>{2});
  EXPECT_EQ(LaiziCardPhase::lastothervaluecards, ids("4"));
}

TEST_F(LaiziCardPhaseTest, PressesSkipWildcardsThatPlayTooLow) {
  // Against a single jack the list is [Q], [the wildcard] (read as an ace it tops the jack), but
  // a lone wildcard plays as a 9, below the jack: every press shows the queen.
  const Hand h = hand("3 9 Q");
  EXPECT_EQ(all(h, "J"), (Candidates{{2}, {1}}));
  LaiziCardPhase::lastothervaluecards.clear();
  EXPECT_EQ(press(h, "J"), std::vector<int>{2});
  EXPECT_EQ(press(h, "J"), std::vector<int>{2});  // index 1 is skipped, wrapping to the queen
  EXPECT_EQ(LaiziCardPhase::counted, 0);
}

TEST_F(LaiziCardPhaseTest, PressWithNothingPlayableShowsNothing) {
  const Hand h = hand("3 9 Q");
  EXPECT_EQ(press(h, "K"), std::vector<int>{});  // the only candidate is the wildcard, a 9
  EXPECT_EQ(LaiziCardPhase::counted, 0);
  EXPECT_EQ(LaiziCardPhase::lastothervaluecards, ids("K"));
}

TEST_F(LaiziCardPhaseTest, PressWithNoCandidateLeavesTheStateAlone) {
  const Hand h = hand("3 4");
  LaiziCardPhase::counted = 3;
  LaiziCardPhase::lastothervaluecards = ids("K K");
  EXPECT_EQ(press(h, "2"), std::vector<int>{});  // nothing tops a two, and there is no bomb
  EXPECT_EQ(LaiziCardPhase::counted, 0);         // the counter rule ran: a different last play
  EXPECT_EQ(LaiziCardPhase::lastothervaluecards, ids("K K"));
}

TEST_F(LaiziCardPhaseTest, ThreeWildcardsAloneAreReadAsTheirRank) {
  // The last play "9 9 5" is three 5s made with two wildcards. Three wildcards alone play as
  // three 9s and top it: the last play's classified point (5) decides, not a point re-read from
  // its first cards (both wildcards). The rules do not check that all cards come from one deck.
  const Hand h = hand("9 9 9 3");
  EXPECT_EQ(press(h, "9 9 5"), (std::vector<int>{0, 1, 2}));
  // Against three 10s they would not, so the bombs are offered: the 3 with the three wildcards.
  EXPECT_EQ(press(h, "10 10 10"), (std::vector<int>{3, 0, 1, 2}));
}

// ---- The turn-start test --------------------------------------------------------------------------

TEST_F(LaiziCardPhaseTest, TipFindsOnlyPlayableCandidates) {
  const Hand h = hand("3 9 Q");
  struct Row {
    const char* prev;
    std::vector<int> pulled;
    bool found;
    std::vector<int> out;
    const char* why;
  };
  const Row rows[] = {
      {"K", {}, false, {}, "the wildcard plays as a 9: nothing tops the king"},
      {"K", ids("9"), false, {}, "pulling the wildcard changes nothing"},
      {"5", {}, true, {}, "something beats 5; nothing pulled, nothing chosen"},
      {"5", {12}, true, {2}, "the queen pulled"},
      {"5", {9}, true, {1}, "the wildcard pulled: it plays as a 9 over a 5"},
      {"5", {3}, true, {}, "no candidate holds the 3"},
      {"", {3}, true, {}, "a free lead"},
  };
  for (const Row& row : rows) {
    std::vector<int> out = {99};
    bool found = !row.found;
    LaiziCardPhase::getTipOverCards(h.slots, ids(row.prev), row.pulled, out, found, kLaiziNine);
    EXPECT_EQ(found, row.found) << row.why;
    EXPECT_EQ(out, row.out) << row.why;
  }
}

TEST_F(LaiziCardPhaseTest, TipAppliesTheCounterRule) {
  const Hand h = hand("3 9 Q");
  EXPECT_EQ(press(h, "5"), std::vector<int>{2});  // counted 0
  std::vector<int> out;
  bool found = false;
  LaiziCardPhase::getTipOverCards(h.slots, ids("5"), {}, out, found, kLaiziNine);
  EXPECT_EQ(LaiziCardPhase::counted, 1);          // the same last play again
  EXPECT_EQ(press(h, "5"), std::vector<int>{2});  // counted 2, past the end: the first again
  // A free lead leaves the statics alone.
  LaiziCardPhase::getTipOverCards(h.slots, {}, {}, out, found, kLaiziNine);
  EXPECT_EQ(LaiziCardPhase::counted, 0);
  EXPECT_EQ(LaiziCardPhase::lastothervaluecards, ids("5"));
}

// ---- Refusals and state -------------------------------------------------------------------------------

TEST_F(LaiziCardPhaseTest, RefusedRequestsLeaveTheStateAlone) {
  Hand bad = hand("3 9 Q");
  bad.slots[5] = 60;  // not a card
  LaiziCardPhase::counted = 3;
  LaiziCardPhase::lastothervaluecards = ids("5");
  EXPECT_EQ(all(bad, "5"), Candidates{});
  EXPECT_EQ(all(hand(""), "5"), Candidates{});      // empty hand
  EXPECT_EQ(all(hand("3 9 Q"), ""), Candidates{});  // nothing to beat
  Candidates out = {{1}};
  LaiziCardPhase::getAllOverCards(nullptr, ids("5"), out, kLaiziNine);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(LaiziCardPhase::counted, 3);
  EXPECT_EQ(LaiziCardPhase::lastothervaluecards, ids("5"));
  // A good request afterwards works and applies the counter rule.
  EXPECT_EQ(all(hand("3 9 Q"), "5"), (Candidates{{2}, {1}}));
  EXPECT_EQ(LaiziCardPhase::counted, 4);
}

TEST_F(LaiziCardPhaseTest, InvalidLastPlayGivesNoCandidates) {
  EXPECT_EQ(all(hand("3 9 Q"), "3 4"), Candidates{});
  Candidates out;
  LaiziCardPhase::getAllOverCards(hand("3 9 Q").slots, {5, 70}, out, kLaiziNine);
  EXPECT_TRUE(out.empty());
}

TEST_F(LaiziCardPhaseTest, CyclingStateIsIndependentOfTheClassicEngine) {
  const Hand h = hand("3 5 7 8 8 9 10 Q");
  std::vector<int> out;
  CardPhase::getOverCards(h.slots, ids("6"), out);
  CardPhase::getOverCards(h.slots, ids("6"), out);
  EXPECT_EQ(CardPhase::counted, 1);
  EXPECT_EQ(LaiziCardPhase::counted, 0);
  EXPECT_TRUE(LaiziCardPhase::lastothervaluecards.empty());
  press(h, "6");
  EXPECT_EQ(CardPhase::counted, 1);
  EXPECT_EQ(LaiziCardPhase::lastothervaluecards, ids("6"));
}

TEST_F(LaiziCardPhaseTest, FirstTipCardsIgnoresTheWildcard) {
  const Hand h = hand("3 4 5 6 7 7 9");
  for (int laizi : {kLaiziNine, 7, 0}) {
    std::vector<int> out;
    EXPECT_TRUE(LaiziCardPhase::getFirstTipCards(h.slots, ids("3 4 5 6 7 7"), out, laizi));
    // One card of each point 3..7; which 7 is taken is the classic engine's choice.
    std::vector<int> expected;
    EXPECT_TRUE(CardPhase::getFirstTipCards(h.slots, ids("3 4 5 6 7 7"), expected));
    EXPECT_EQ(out, expected) << "laizi " << laizi;
    EXPECT_EQ(out.size(), 5u);
  }
}

// ---- Seeded property run ----------------------------------------------------------------------------

// Seeded cases: a laizi card, a hand of 8..20 cards holding 0..4 wildcards (round-robin, so
// every count is well represented), and a valid last play of a random pattern built from the rest
// of the deck, some of its cards then swapped for the wildcards the hand does not hold.
struct PropertyCase {
  int laizi = 0;
  Hand hand;
  std::vector<int> prev;
};

bool makeCase(cardtest::Rng& rng, int wildcards, PropertyCase& c) {
  c.laizi = 1 + cardtest::pick(rng, 52);
  const int rank =
      (c.laizi - 1) % 13 + 1;  // rank id of the laizi card: its four suits are rank + 13 k
  std::vector<int> others;
  for (int id : cardtest::shuffledDeck(rng)) {
    if ((id - 1) % 13 + 1 != rank || id > 52) others.push_back(id);
  }
  const int naturals = 8 - wildcards + cardtest::pick(rng, 13);  // 8..20 cards in all
  std::vector<int> cards(others.begin(), others.begin() + naturals);
  for (int k = 0; k < wildcards; ++k) cards.push_back(rank + 13 * k);
  for (int i = static_cast<int>(cards.size()) - 1; i > 0; --i)
    std::swap(cards[i], cards[cardtest::pick(rng, i + 1)]);
  c.hand = cardtest::handOf(cards);
  const std::vector<int> rest(others.begin() + naturals, others.end());
  const auto shape = static_cast<cardtest::Shape>(cardtest::pick(rng, cardtest::kShapeCount));
  c.prev = cardtest::randomPlay(rng, rest, shape);
  for (int k = wildcards, swaps = cardtest::pick(rng, 3); k < 4 && swaps > 0 && !c.prev.empty();
       ++k, --swaps) {
    c.prev[static_cast<size_t>(cardtest::pick(rng, static_cast<int>(c.prev.size())))] =
        rank + 13 * k;
  }
  return !c.prev.empty() && LaiziCardRules::canChu(c.prev, c.laizi);
}

TEST_F(LaiziCardPhaseTest, EveryShownCandidateCanBePlayed) {
  cardtest::Rng rng(5171);
  int cases = 0;
  int shownTotal = 0;
  for (int round = 0; cases < 150 && round < 3000; ++round) {
    PropertyCase c;
    if (!makeCase(rng, cases % 5, c)) continue;
    ++cases;
    SetUp();
    const Hand& h = c.hand;
    const int wildPoint = LaiziCardRules::caclValue(c.laizi);
    Candidates list;
    LaiziCardPhase::getAllOverCards(h.slots, c.prev, list, c.laizi);

    // No two candidates share a slot set; each is a set of occupied slots, and it can be
    // played over prev unless it is one to three wildcards alone (they play as their rank).
    std::set<std::vector<int>> slotSets;
    std::set<std::vector<int>> playable;
    for (const std::vector<int>& candidate : list) {
      std::vector<int> sorted = candidate;
      std::sort(sorted.begin(), sorted.end());
      EXPECT_TRUE(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end());
      EXPECT_TRUE(slotSets.insert(sorted).second) << "duplicate slot set, round " << round;
      for (int slot : candidate) {
        ASSERT_TRUE(slot >= 0 && slot < kHandSlots);
        EXPECT_NE(h.slots[slot], 0);
      }
      const std::vector<int> cards = candidateIds(h, candidate);
      const bool beats = LaiziCardRules::canDayu(c.prev, cards, c.laizi);
      if (beats) playable.insert(candidate);
      const bool wildOnly = std::all_of(
          cards.begin(), cards.end(), [&](int id) { return cardtest::pointOfId(id) == wildPoint; });
      EXPECT_TRUE(beats || (wildOnly && cards.size() <= 3)) << "round " << round;
    }

    // Pressing as often as there are candidates shows exactly the playable ones.
    std::set<std::vector<int>> shown;
    for (size_t i = 0; i < list.size(); ++i) {
      std::vector<int> out;
      LaiziCardPhase::getOverCards(h.slots, c.prev, out, c.laizi);
      if (!out.empty()) shown.insert(out);
    }
    EXPECT_EQ(shown, playable) << "round " << round;
    shownTotal += static_cast<int>(shown.size());

    bool found = false;
    std::vector<int> tip;
    LaiziCardPhase::getTipOverCards(h.slots, c.prev, {}, tip, found, c.laizi);
    EXPECT_EQ(found, !playable.empty()) << "round " << round;

    // The same request twice gives the same list.
    Candidates again;
    LaiziCardPhase::getAllOverCards(h.slots, c.prev, again, c.laizi);
    EXPECT_EQ(again, list) << "round " << round;
  }
  EXPECT_EQ(cases, 150);
  EXPECT_GT(shownTotal, 300);  // the corpus offers real answers, not only empty lists
}

}  // namespace
