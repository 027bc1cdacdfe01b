// Classic hints: the candidate lists of every generator and fallback, hint cycling, the pulled-card
// preference, chains from a selection, refusals, and a seeded property test over random deals.
#include "rules/CardPhase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tests/workloads/CardWorkload.h"
#include "rules/CardRules.h"

namespace {

using cardtest::candidatePoints;
using cardtest::Hand;
using cardtest::ids;
using cardtest::pointsList;
using Candidates = std::vector<std::vector<int>>;

// Every test starts from a fresh cycling state, as a new process would.
class CardPhaseTest : public ::testing::Test {
 protected:
  void SetUp() override { resetCycling(); }
  static void resetCycling() {
    CardPhase::counted = 0;
    CardPhase::lastothervaluecards.clear();
  }
};

// The same cards placed backwards from slot 19, so answers must really be slots.
Hand reversedHand(const std::string& notation) {
  const std::vector<int> cards = ids(notation);
  Hand hand;
  for (size_t i = 0; i < cards.size(); ++i) hand.slots[cardtest::kSlots - 1 - i] = cards[i];
  return hand;
}

struct HintCase {
  const char* hand;
  const char* prev;
  std::vector<std::string> expected;  // candidates in order, main group first
};

// Expected lists worked out by hand from the generator rules.
const HintCase kHintCases[] = {
    // Singles: lone cards above 6 (the 8s are a pair), the jokers one by one.
    {"3 5 7 8 8 9 10 Q SJ BJ", "6", {"7", "9", "10", "Q", "SJ", "BJ"}},
    // No lone card above 6: the 8s and 9s one card at a time, no bomb.
    {"3 5 5 8 8 8 9 9 9 9", "6", {"8", "8", "8", "9", "9", "9", "9"}},
    // Nothing above the big joker: the bomb, not the rocket.
    {"3 9 9 9 9 SJ BJ", "BJ", {"9 9 9 9"}},
    // No bomb above 9s: the rocket. Above 3s: the bomb of 4s alone.
    {"4 4 4 4 SJ BJ 7", "9 9 9 9", {"SJ BJ"}},
    {"4 4 4 4 SJ BJ 7", "3 3 3 3", {"4 4 4 4"}},
    {"4 4 4 4 9 9 9 9 SJ BJ", "5 5 5 5", {"9 9 9 9"}},
    // Pairs are taken out of triples and bombs too.
    {"3 5 5 8 8 8 10 10 10 10", "4 4", {"5 5", "8 8", "10 10"}},
    {"3 3 3 3 SJ BJ 5", "2 2", {"3 3 3 3"}},  // nothing above the two: bombs first
    // Threes, with one, with a pair.
    {"SJ BJ 3 3 3", "2 2 2", {"SJ BJ"}},
    {"8 8 8 3 5 5 K", "4 4 4 6", {"8 8 8 3", "8 8 8 K"}},           // lone cards 3 and K
    {"8 8 8 8 5 5", "4 4 4 6", {"8 8 8 5", "8 8 8 5", "8 8 8 8"}},  // no lone card: any other
    {"K K K K 4 4 4 4 7", "A A A 6", {"4 4 4 4", "K K K K"}},       // no triple above A: bombs
    {"9 9 9 3 3 K K K", "5 5 5 4 4", {"9 9 9 3 3", "9 9 9 K K", "K K K 3 3", "K K K 9 9"}},
    // Chains: overlapping runs lowest first, none past the ace.
    {"3 4 5 6 7 8 9 9", "3 4 5 6 7", {"4 5 6 7 8", "5 6 7 8 9"}},
    {"9 10 J Q K A 2", "8 9 10 J Q", {"9 10 J Q K", "10 J Q K A"}},
    {"3 4 5 6 7 8 8 8 8", "10 J Q K A", {"8 8 8 8"}},
    {"4 4 5 5 6 6 7 7 7", "3 3 4 4 5 5", {"4 4 5 5 6 6", "5 5 6 6 7 7"}},
    // Planes: a point held four times takes no part.
    {"5 5 5 6 6 6 7 7 7 7 8 8 8 9 9 9", "3 3 3 4 4 4", {"5 5 5 6 6 6", "8 8 8 9 9 9"}},
    {"4 4 4 5 5 5 5 6 6 6 7 7 7", "3 3 3 4 4 4 8 9", {"6 6 6 7 7 7 4 4"}},  // no lone: first others
    {"4 4 4 5 5 5", "3 3 3 4 4 4 8 9", {}},                                 // no wings at all
    {"6 6 6 7 7 7 3 3 9 9 9 9 K", "3 3 3 4 4 4 5 5 8 8", {"6 6 6 7 7 7 3 3 9 9"}},
    // The wings 5 5 5 would make 5-8 a plain plane, which does not answer a plane with wings:
    // that candidate is not offered, so the bomb is.
    {"5 5 5 5 6 6 6 7 7 7 8 8 8", "3 3 3 4 4 4 5 5 5 9 10 J", {"5 5 5 5"}},
    // Wings A A A would make J-A a plain plane, which is dropped; the next wings keep the plane
    // J-K with singles, so no bomb is offered.
    {"J J J Q Q Q K K K A A A A 2 2 2 2", "5 5 5 6 6 6 7 7 7 3 4 SJ", {"J J J Q Q Q K K K A A 2"}},
    // A four counts as two wing pairs when the other points give too few.
    {"6 6 6 7 7 7 9 9 9 9", "3 3 3 4 4 4 5 5 8 8", {"6 6 6 7 7 7 9 9 9 9"}},
    // Fours with two.
    {"3 4 5 7 7 9 SJ BJ", "6 6 6 6 3 4", {"SJ BJ"}},    // no four above 6, no bomb
    {"7 7 7 7 3 5 5", "6 6 6 6 3 4", {"7 7 7 7 3 5"}},  // one lone card: the first other cards
    {"8 8 8 8 3 4 K K", "6 6 6 6 3 4", {"8 8 8 8 3 4"}},
    {"9 9 9 9 3 3 5 5 5 K", "6 6 6 6 3 3 4 4", {"9 9 9 9 3 3 5 5"}},
    // The 9s are the 5s' two pairs; the same eight cards are not offered again from the 9s' side.
    {"5 5 5 5 9 9 9 9 J Q K A 2 SJ BJ", "3 3 3 3 4 4 6 6", {"5 5 5 5 9 9 9 9"}},
    // Four 9s with four 5s read as four 5s with two pairs, which does not top four 6s.
    {"5 5 5 5 9 9 9 9", "6 6 6 6 3 3 4 4", {"5 5 5 5", "9 9 9 9"}},
    // Nothing beats the rocket or an invalid play.
    {"3 3 3 3 SJ", "SJ BJ", {}},
    {"3 3 3 3 SJ BJ", "3 4", {}},
};

TEST_F(CardPhaseTest, CandidateListsForEveryPattern) {
  for (const HintCase& c : kHintCases) {
    for (const Hand& hand : {cardtest::hand(c.hand), reversedHand(c.hand)}) {
      Candidates out{{99}, {98, 97}};  // stale content must go
      CardPhase::getAllOverCards(hand.slots, ids(c.prev), out);
      EXPECT_EQ(candidatePoints(hand, out), pointsList(c.expected))
          << "hand \"" << c.hand << "\" against \"" << c.prev << '"';
    }
  }
}

TEST_F(CardPhaseTest, ClassifiedFormAnswersWildcardBombs) {
  const Hand hand = cardtest::hand("5 5 5 5 9 9 9 9 SJ BJ 3");
  Candidates out{{1}};
  CardPhase::getAllOverCards(hand.slots, SPaiType{kPaiSoftBomb, 7, 1, 0}, out);
  EXPECT_EQ(candidatePoints(hand, out), pointsList({"9 9 9 9"}));
  CardPhase::getAllOverCards(hand.slots, SPaiType{kPaiLaiziBomb, 3, 1, 0}, out);
  EXPECT_EQ(candidatePoints(hand, out), pointsList({"SJ BJ"}));
  CardPhase::getAllOverCards(hand.slots, SPaiType{kPaiRocket, 16, 1, 0}, out);
  EXPECT_TRUE(out.empty());
  CardPhase::getAllOverCards(hand.slots, SPaiType{}, out);
  EXPECT_TRUE(out.empty());
  CardPhase::getAllOverCards(hand.slots, SPaiType{kPaiSingle, 14, 1, 0}, out);
  EXPECT_EQ(candidatePoints(hand, out), pointsList({"SJ", "BJ"}));
  // The classified form keeps the cycling state as it was.
  EXPECT_EQ(CardPhase::counted, 0);
  EXPECT_TRUE(CardPhase::lastothervaluecards.empty());
}

TEST_F(CardPhaseTest, BuildingBlocksAppendWithoutFallback) {
  const Hand hand = cardtest::hand("3 4 4 4 4 SJ BJ");
  Candidates out{{19}};  // kept: these calls append
  CardPhase::getPatternOverCards(hand.slots, SPaiType{kPaiOnePair, 15, 1, 0}, out);
  ASSERT_EQ(out.size(), 1u);  // no pair above the two, and no fallback
  CardPhase::getPatternOverCards(hand.slots, SPaiType{kPaiBomb, 3, 1, 0}, out);
  CardPhase::getFallbackOverCards(hand.slots, out);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0], std::vector<int>{19});
  EXPECT_EQ(candidatePoints(hand, out[1]), cardtest::points("4 4 4 4"));
  EXPECT_EQ(candidatePoints(hand, out[2]), cardtest::points("4 4 4 4"));
  const Hand noBomb = cardtest::hand("3 SJ BJ");
  CardPhase::getFallbackOverCards(noBomb.slots, out);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(candidatePoints(noBomb, out[3]), cardtest::points("SJ BJ"));
}

TEST_F(CardPhaseTest, GeneratorsOverASortedHand) {
  const Hand hand = cardtest::hand("3 5 5 8 8 8 10 10 10 10");
  std::vector<SCard> sorted;
  ASSERT_TRUE(CardPhase::sortHand(hand.slots, sorted));
  ASSERT_EQ(sorted.size(), 10u);
  for (size_t i = 1; i < sorted.size(); ++i) EXPECT_LE(sorted[i - 1].point, sorted[i].point);

  Candidates out;
  CardPhase::getOnePair(4, sorted, out);
  EXPECT_EQ(candidatePoints(hand, out), pointsList({"5 5", "8 8", "10 10"}));
  out.clear();
  CardPhase::getThreeRepeated(8, sorted, out);
  EXPECT_EQ(candidatePoints(hand, out), pointsList({"10 10 10"}));
  out.clear();
  CardPhase::getBomb(10, sorted, out);  // nothing above 10, no rocket: nothing
  EXPECT_TRUE(out.empty());
  // The fallback looks at the whole list: an earlier entry keeps the bombs out.
  out = {{0}};
  CardPhase::getSingle(15, sorted, out);
  EXPECT_EQ(out.size(), 1u);
  out.clear();
  CardPhase::getSingle(15, sorted, out);
  EXPECT_EQ(candidatePoints(hand, out), pointsList({"10 10 10 10"}));
  out.clear();
  CardPhase::getRocket(sorted, out);
  EXPECT_TRUE(out.empty());

  // A malformed sorted hand (point not matching the id, slot out of range or used twice) gives
  // nothing.
  std::vector<SCard> bad = sorted;
  bad[0].point = 9;
  out.clear();
  CardPhase::getOnePair(4, bad, out);
  EXPECT_TRUE(out.empty());
  bad = sorted;
  bad[0].slot = 20;
  CardPhase::getOnePair(4, bad, out);
  EXPECT_TRUE(out.empty());
  bad = sorted;
  bad[2].slot = bad[1].slot;  // two cards in one slot
  CardPhase::getOnePair(4, bad, out);
  EXPECT_TRUE(out.empty());
  CardPhase::getOnePair(4, sorted, out);  // and a good call still works
  EXPECT_EQ(out.size(), 3u);
}

// The generators that take a pattern with attached cards or a chain, called directly on a sorted
// hand. prevPoint is the last play's key point (a chain's top), prevCount its length.
enum class Generator {
  kThreeAndOne,
  kThreeAndPair,
  kFourAndOne,
  kFourAndPair,
  kFlower,
  kFlowerPair,
  kThreeFlower,
  kPlaneAndOne,
  kPlaneAndPair
};

void runGenerator(Generator g, int prevPoint, int prevCount, const std::vector<SCard>& sorted,
                  Candidates& out) {
  switch (g) {
    case Generator::kThreeAndOne:
      CardPhase::getThreeAndOne(prevPoint, sorted, out);
      break;
    case Generator::kThreeAndPair:
      CardPhase::getThreeAndPair(prevPoint, sorted, out);
      break;
    case Generator::kFourAndOne:
      CardPhase::getFourAndOne(prevPoint, sorted, out);
      break;
    case Generator::kFourAndPair:
      CardPhase::getFourAndPair(prevPoint, sorted, out);
      break;
    case Generator::kFlower:
      CardPhase::getFlower(prevPoint, prevCount, sorted, out);
      break;
    case Generator::kFlowerPair:
      CardPhase::getFlowerPair(prevPoint, prevCount, sorted, out);
      break;
    case Generator::kThreeFlower:
      CardPhase::getThreeFlower(prevPoint, prevCount, sorted, out);
      break;
    case Generator::kPlaneAndOne:
      CardPhase::getPlaneAndOne(prevPoint, prevCount, sorted, out);
      break;
    case Generator::kPlaneAndPair:
      CardPhase::getPlaneAndPair(prevPoint, prevCount, sorted, out);
      break;
  }
}

struct GeneratorCase {
  Generator generator;
  int prevPoint;
  int prevCount;
  const char* hand;
  std::vector<std::string> expected;
  const char* working;
};

// Points: J 11, Q 12, K 13, A 14, 2 15. Expected lists worked out by hand from the generator rules.
const GeneratorCase kGeneratorCases[] = {
    {Generator::kThreeAndOne,
     4,
     1,
     "3 5 5 8 8 8 K",
     {"8 8 8 3", "8 8 8 K"},
     "the triple of 8s with each lone card (3, K), not the paired 5s"},
    {Generator::kThreeAndOne,
     4,
     1,
     "5 5 7 7 7 SJ BJ",
     {"7 7 7 SJ", "7 7 7 BJ"},
     "each joker is lone"},
    {Generator::kThreeAndOne, 8, 1, "3 5 5 8 8 8 K", {}, "no triple above 8, no bomb, no rocket"},
    {Generator::kThreeAndPair,
     5,
     1,
     "9 9 9 3 3 K K K",
     {"9 9 9 3 3", "9 9 9 K K", "K K K 3 3", "K K K 9 9"},
     "each triple above 5 with each pair of another point, a pair taken out of the other triple"},
    {Generator::kThreeAndPair,
     5,
     1,
     "7 7 7 4 4 4 4 SJ BJ",
     {"7 7 7 4 4"},
     "a pair out of the four 4s; the jokers are no pair"},
    {Generator::kThreeAndPair,
     13,
     1,
     "A A A 3 SJ BJ",
     {"SJ BJ"},
     "the aces have no pair to take and there is no bomb: the rocket"},
    {Generator::kFourAndOne,
     6,
     1,
     "7 7 7 7 3 5 5",
     {"7 7 7 7 3 5"},
     "one lone card only (3): the first two other cards, 3 and a 5"},
    {Generator::kFourAndOne, 6, 1, "8 8 8 8 3 4 K K", {"8 8 8 8 3 4"}, "the first two lone cards"},
    {Generator::kFourAndOne,
     6,
     1,
     "5 5 5 5 9 9 9 9 J Q",
     {"9 9 9 9 J Q"},
     "the four 5s are not above 6"},
    {Generator::kFourAndOne,
     9,
     1,
     "5 5 5 5 9 9 9 9 J Q",
     {"5 5 5 5", "9 9 9 9"},
     "no four above 9: every bomb of the hand, lowest first"},
    {Generator::kFourAndPair,
     6,
     1,
     "9 9 9 9 3 3 5 5 5 K",
     {"9 9 9 9 3 3 5 5"},
     "the first two pairs, 3s and 5s"},
    {Generator::kFourAndPair,
     6,
     1,
     "9 9 9 9 3 3 K",
     {"9 9 9 9"},
     "one pair only: no play, so the bomb"},
    {Generator::kFourAndPair,
     3,
     1,
     "5 5 5 5 9 9 9 9 J Q K A 2 SJ BJ",
     {"5 5 5 5 9 9 9 9"},
     "no pair but the four 9s, which count as two; from the 9s' side the 5s would be the same "
     "play"},
    {Generator::kFourAndPair,
     3,
     1,
     "5 5 5 5 6 6 6 6",
     {"5 5 5 5", "6 6 6 6"},
     "four 5s with four 6s read as a plane with singles: the bombs"},
    {Generator::kFlower,
     7,
     5,
     "3 4 5 6 7 8 9 9",
     {"4 5 6 7 8", "5 6 7 8 9"},
     "runs of five points from 4 up, overlapping, lowest first"},
    {Generator::kFlower,
     12,
     5,
     "9 10 J Q K A 2",
     {"9 10 J Q K", "10 J Q K A"},
     "no straight reaches the two"},
    {Generator::kFlower,
     8,
     6,
     "4 5 6 7 8 9 10 10",
     {"4 5 6 7 8 9", "5 6 7 8 9 10"},
     "six cards against six"},
    {Generator::kFlower,
     14,
     5,
     "3 4 5 6 7 8 8 8 8",
     {"8 8 8 8"},
     "nothing tops a straight to the ace"},
    {Generator::kFlowerPair,
     5,
     3,
     "4 4 5 5 6 6 7 7 7",
     {"4 4 5 5 6 6", "5 5 6 6 7 7"},
     "runs of three pairs from 4 up; the 7s give a pair"},
    {Generator::kFlowerPair, 13, 3, "Q Q K K A A 2 2", {"Q Q K K A A"}, "the twos take no part"},
    {Generator::kThreeFlower,
     4,
     2,
     "5 5 5 6 6 6 7 7 7 7 8 8 8 9 9 9",
     {"5 5 5 6 6 6", "8 8 8 9 9 9"},
     "the 7s are held four times and break the run"},
    {Generator::kThreeFlower,
     5,
     3,
     "4 4 4 5 5 5 6 6 6 7 7 7",
     {"4 4 4 5 5 5 6 6 6", "5 5 5 6 6 6 7 7 7"},
     "three triples against three, tops 6 and 7"},
    {Generator::kPlaneAndOne,
     4,
     2,
     "6 6 6 7 7 7 3 9 K",
     {"6 6 6 7 7 7 3 9"},
     "the first two lone cards"},
    {Generator::kPlaneAndOne,
     4,
     2,
     "4 4 4 5 5 5 5 6 6 6 7 7 7",
     {"6 6 6 7 7 7 4 4"},
     "4-5 is no plane (four 5s); no lone card, so the first other cards, two 4s"},
    {Generator::kPlaneAndOne,
     7,
     3,
     "J J J Q Q Q K K K A A A A 2 2 2 2",
     {"J J J Q Q Q K K K A A 2"},
     "the aces, held four times, are no triple of the plane; wings A A A would read as the plain "
     "plane J-A, so the next wings A A 2"},
    {Generator::kPlaneAndPair,
     4,
     2,
     "6 6 6 7 7 7 3 3 9 9 9 9 K",
     {"6 6 6 7 7 7 3 3 9 9"},
     "the first two pairs of other points; the four 9s give one while there are enough"},
    {Generator::kPlaneAndPair,
     4,
     2,
     "6 6 6 7 7 7 9 9 9 9",
     {"6 6 6 7 7 7 9 9 9 9"},
     "no other pair: the four 9s count as two"},
    {Generator::kPlaneAndPair,
     5,
     3,
     "4 4 4 5 5 5 6 6 6 3 3 3 3 8 8",
     {"4 4 4 5 5 5 6 6 6 3 3 3 3 8 8"},
     "pairs 3 and 8 are too few: the four 3s give two, then the 8s"},
    {Generator::kPlaneAndPair,
     4,
     2,
     "6 6 6 7 7 7 3 3 SJ BJ",
     {"SJ BJ"},
     "one pair only and no bomb: the rocket"},
};

TEST_F(CardPhaseTest, GeneratorsForAttachedCardsAndChains) {
  for (const GeneratorCase& c : kGeneratorCases) {
    for (const Hand& hand : {cardtest::hand(c.hand), reversedHand(c.hand)}) {
      std::vector<SCard> sorted;
      ASSERT_TRUE(CardPhase::sortHand(hand.slots, sorted));
      Candidates out;
      runGenerator(c.generator, c.prevPoint, c.prevCount, sorted, out);
      EXPECT_EQ(candidatePoints(hand, out), pointsList(c.expected))
          << '"' << c.hand << "\": " << c.working;
    }
  }
}

TEST_F(CardPhaseTest, AbsHelpersPickLoneCardsAndGroups) {
  // Slots: 3@0 5@1 5@2 8@3 8@4 8@5 J@6 K@7 SJ@8.
  const Hand hand = cardtest::hand("3 5 5 8 8 8 J K SJ");
  std::vector<SCard> sorted;
  ASSERT_TRUE(CardPhase::sortHand(hand.slots, sorted));

  Candidates singles;
  CardPhase::getAbsSingle(3, {7}, sorted, singles);  // lone above 3: J K SJ, K excluded
  EXPECT_EQ(candidatePoints(hand, singles), pointsList({"J", "SJ"}));

  std::vector<int> wings{42};
  CardPhase::getAbsSingle(0, 3, {}, sorted, wings);  // first three lone: 3 J K
  EXPECT_EQ(wings, (std::vector<int>{42, 0, 6, 7}));
  CardPhase::getAbsSingle(10, 4, {}, sorted, wings);  // only J K SJ above 10: nothing added
  EXPECT_EQ(wings.size(), 4u);

  Candidates pairs;
  CardPhase::getAbsPair(0, {1}, sorted, pairs);  // 5s excluded by their first card
  EXPECT_EQ(candidatePoints(hand, pairs), pointsList({"8 8"}));
  std::vector<int> pairSlots;
  CardPhase::getAbsPair(0, 2, {}, sorted, pairSlots);
  EXPECT_EQ(candidatePoints(hand, pairSlots), cardtest::points("5 5 8 8"));
  pairSlots.clear();
  CardPhase::getAbsPair(0, 3, {}, sorted, pairSlots);
  EXPECT_TRUE(pairSlots.empty());

  Candidates threes;
  CardPhase::getAbsThree(5, {}, sorted, threes);
  EXPECT_EQ(candidatePoints(hand, threes), pointsList({"8 8 8"}));
  threes.clear();
  CardPhase::getAbsThree(5, {3}, sorted, threes);
  EXPECT_TRUE(threes.empty());
}

TEST_F(CardPhaseTest, IsIncludeVector) {
  EXPECT_TRUE(CardPhase::isIncludeVector({1, 2, 3}, {}));
  EXPECT_TRUE(CardPhase::isIncludeVector({1, 2, 3}, {3, 1}));
  EXPECT_FALSE(CardPhase::isIncludeVector({1, 2, 3}, {4}));
  EXPECT_FALSE(CardPhase::isIncludeVector({}, {1}));
}

// ---- Cycling ----------------------------------------------------------------------------------

// Presses of the hint button, recording the points shown (empty when nothing is shown).
std::vector<std::vector<int>> press(const Hand& hand, const std::vector<std::string>& prevs) {
  std::vector<std::vector<int>> shown;
  for (const std::string& prev : prevs) {
    std::vector<int> out{77};
    CardPhase::getOverCards(hand.slots, ids(prev), out);
    shown.push_back(candidatePoints(hand, out));
  }
  return shown;
}

TEST_F(CardPhaseTest, RepeatedPressesWalkTheListAndWrap) {
  const Hand hand = cardtest::hand("3 5 7 8 8 9 10 Q SJ BJ");
  EXPECT_EQ(press(hand, {"6", "6", "6", "6", "6", "6", "6"}),
            pointsList({"7", "9", "10", "Q", "SJ", "BJ", "7"}));
  EXPECT_EQ(CardPhase::lastothervaluecards, ids("6"));
}

TEST_F(CardPhaseTest, ANewLastPlayStartsAgainAtTheFirstCandidate) {
  const Hand hand = cardtest::hand("3 5 7 8 8 9 10 Q SJ BJ");
  // Against an 8 the lone cards above it are 9 10 Q SJ BJ.
  EXPECT_EQ(press(hand, {"6", "6", "8", "8", "6"}), pointsList({"7", "9", "9", "10", "7"}));
}

TEST_F(CardPhaseTest, APressWithNoAnswerKeepsTheRememberedPlay) {
  const Hand hand = cardtest::hand("3 5 7 8 8 9 10 Q SJ BJ");
  const Hand weak = cardtest::hand("3 4");
  EXPECT_EQ(press(hand, {"6"}), pointsList({"7"}));
  // Nothing in "3 4" beats a two: nothing shown; the counter restarts (another last play)
  // but the remembered play stays the 6.
  EXPECT_EQ(press(weak, {"2"}), pointsList({""}));
  EXPECT_EQ(CardPhase::lastothervaluecards, ids("6"));
  EXPECT_EQ(CardPhase::counted, 0);
  // So the next press against the 6 counts on from 0 and shows the second candidate.
  EXPECT_EQ(press(hand, {"6"}), pointsList({"9"}));
}

TEST_F(CardPhaseTest, TipCallsAdvanceTheCounterToo) {
  const Hand hand = cardtest::hand("3 5 7 8 8 9 10 Q SJ BJ");
  EXPECT_EQ(press(hand, {"6"}), pointsList({"7"}));
  std::vector<int> out;
  bool found = false;
  CardPhase::getTipOverCards(hand.slots, ids("6"), {}, out, found);
  EXPECT_TRUE(found);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(CardPhase::counted, 1);
  EXPECT_EQ(press(hand, {"6"}), pointsList({"10"}));  // index 2
}

TEST_F(CardPhaseTest, RefusedInputsLeaveTheCyclingStateAlone) {
  const Hand hand = cardtest::hand("3 5 7 8 8 9 10 Q SJ BJ");
  CardPhase::counted = 4;
  CardPhase::lastothervaluecards = ids("6");
  Candidates out{{1}};
  CardPhase::getAllOverCards(hand.slots, std::vector<int>{}, out);  // no last play
  EXPECT_TRUE(out.empty());
  Hand broken = hand;
  broken.slots[15] = 77;  // not a card id
  CardPhase::getAllOverCards(broken.slots, ids("6"), out);
  EXPECT_TRUE(out.empty());
  broken.slots[15] = -3;
  CardPhase::getAllOverCards(broken.slots, ids("6"), out);
  EXPECT_TRUE(out.empty());
  CardPhase::getAllOverCards(nullptr, ids("6"), out);
  EXPECT_TRUE(out.empty());
  const Hand empty;
  CardPhase::getAllOverCards(empty.slots, ids("6"), out);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(CardPhase::counted, 4);
  EXPECT_EQ(CardPhase::lastothervaluecards, ids("6"));
  // A good call after the refusals counts on: index 5 is the big joker.
  std::vector<int> shown;
  CardPhase::getOverCards(hand.slots, ids("6"), shown);
  EXPECT_EQ(candidatePoints(hand, shown), cardtest::points("BJ"));
}

TEST_F(CardPhaseTest, AnInvalidLastPlayGivesNoHintButCountsAsAPlay) {
  const Hand hand = cardtest::hand("3 5 7 8 8 9 10 Q SJ BJ");
  press(hand, {"6"});
  std::vector<int> out{5};
  CardPhase::getOverCards(hand.slots, ids("3 4"), out);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(CardPhase::counted, 0);
  bool found = true;
  CardPhase::getTipOverCards(hand.slots, ids("3 4"), {}, out, found);
  EXPECT_FALSE(found);
}

// ---- Pulled cards -----------------------------------------------------------------------------

TEST_F(CardPhaseTest, TipWithAFreeLead) {
  const Hand hand = cardtest::hand("3 5 7");
  std::vector<int> out{1, 2};
  bool found = false;
  CardPhase::getTipOverCards(hand.slots, {}, ids("5"), out, found);
  EXPECT_TRUE(found);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(CardPhase::counted, 0);
  EXPECT_TRUE(CardPhase::lastothervaluecards.empty());
}

TEST_F(CardPhaseTest, TipPrefersTheCandidateHoldingThePulledCards) {
  const Hand hand = cardtest::hand("3 5 5 8 8 8 10 10 10 10");
  std::vector<int> out;
  bool found = false;
  CardPhase::getTipOverCards(hand.slots, ids("4 4"), ids("5"), out, found);
  EXPECT_TRUE(found);
  EXPECT_EQ(candidatePoints(hand, out), cardtest::points("5 5"));
  // No candidate holds the 3: found, but nothing to show.
  CardPhase::getTipOverCards(hand.slots, ids("4 4"), ids("3"), out, found);
  EXPECT_TRUE(found);
  EXPECT_TRUE(out.empty());
  // Pulled cards that are not in the hand restrict nothing: the first candidate.
  CardPhase::getTipOverCards(hand.slots, ids("4 4"), ids("A"), out, found);
  EXPECT_EQ(candidatePoints(hand, out), cardtest::points("5 5"));
  // Nothing beats a pair of twos but the bomb.
  CardPhase::getTipOverCards(hand.slots, ids("2 2"), ids("10"), out, found);
  EXPECT_TRUE(found);
  EXPECT_EQ(candidatePoints(hand, out), cardtest::points("10 10 10 10"));
  const Hand weak = cardtest::hand("3 4 5");
  CardPhase::getTipOverCards(weak.slots, ids("2 2"), ids("3"), out, found);
  EXPECT_FALSE(found);
  EXPECT_TRUE(out.empty());
}

// ---- Chains from a selection ------------------------------------------------------------------

struct FirstTipCase {
  const char* hand;
  const char* selected;
  bool found;
  const char* expected;  // points of out, in order
};

const FirstTipCase kFirstTipCases[] = {
    {"3 4 5 6 7 7 9", "3 4 5 6 7 7", true, "3 4 5 6 7"},    // no pairs run: the straight
    {"3 3 3 4 4 4 6 6 6", "3 3 3 4 4 4 6 6 6", false, ""},  // 3 4 6 are not consecutive
    {"3 3 3 4 4 4 5 6 K", "3 3 3 4 4 4 5 6", true, "3 3 3 4 4 4"},
    {"5 5 6 6 7 7 9", "5 5 6 6 7 7 9", true, "5 5 6 6 7 7"},
    {"5 5 6 6 7 7 9 9", "5 5 6 6 7 7 9 9", false, ""},     // pairs 5 6 7 9, points 5 6 7 9
    {"10 J Q K A 2", "10 J Q K A 2", true, "10 J Q K A"},  // the two takes no part
    {"3 4 5 6 9", "3 4 5 6", false, ""},
    {"3 3 3 3 4 4 4 9", "3 3 3 3 4 4 4", true, "3 3 3 4 4 4"},
    {"K K K A A A 2 2 2", "K K K A A A 2 2 2", true, "K K K A A A"},
    {"3 4 5 6 7 8 8 8 8", "3 4 5 6 7 8 8 8 8", true, "3 4 5 6 7 8"},
    {"3 4 5 6 7 8", "", false, ""},
};

TEST_F(CardPhaseTest, FirstTipCardsPicksAChainFromTheSelection) {
  for (const FirstTipCase& c : kFirstTipCases) {
    for (const Hand& hand : {cardtest::hand(c.hand), reversedHand(c.hand)}) {
      std::vector<int> out{3};
      EXPECT_EQ(CardPhase::getFirstTipCards(hand.slots, ids(c.selected), out), c.found)
          << '"' << c.selected << '"';
      EXPECT_EQ(candidatePoints(hand, out), cardtest::points(c.expected))
          << '"' << c.selected << '"';
    }
  }
  std::vector<int> out;
  EXPECT_FALSE(CardPhase::getFirstTipCards(nullptr, ids("3 4 5 6 7"), out));
}

// ---- Seeded property test ---------------------------------------------------------------------

bool isBombOrRocket(const SPaiType& t) {
  return t.type == kPaiBomb || t.type == kPaiRocket;
}

TEST_F(CardPhaseTest, RandomDealsEveryCandidateBeatsAndCyclingCoversAll) {
  cardtest::Rng rng(8675309);
  int checkedPlays = 0;
  int candidatesSeen = 0;
  int answeredInKind[kPaiRocket + 1] = {};  // last plays of each type answered by their own type
  for (int round = 0; round < 500; ++round) {
    const int handSize = round % 2 == 0 ? 20 : 17;
    const cardtest::Deal deal = cardtest::randomDeal(rng, handSize);
    for (int s = 0; s < cardtest::kShapeCount; ++s) {
      const std::vector<int> prev =
          cardtest::randomPlay(rng, deal.rest, static_cast<cardtest::Shape>(s));
      const SPaiType prevType = CardRules::getType(prev);
      if (prevType.type == kPaiNone) continue;
      ++checkedPlays;
      resetCycling();
      Candidates all;
      CardPhase::getAllOverCards(deal.hand.slots, prev, all);
      candidatesSeen += static_cast<int>(all.size());

      std::set<std::set<int>> distinct;
      bool samePattern = false;
      bool bombs = false;
      for (const std::vector<int>& c : all) {
        ASSERT_FALSE(c.empty());
        std::set<int> slots(c.begin(), c.end());
        ASSERT_EQ(slots.size(), c.size()) << "a slot used twice";
        for (int slot : c) {
          ASSERT_GE(slot, 0);
          ASSERT_LT(slot, cardtest::kSlots);
          ASSERT_NE(deal.hand.slots[slot], 0);
        }
        const std::vector<int> cardIds = cardtest::candidateIds(deal.hand, c);
        ASSERT_TRUE(CardRules::canDayu(prev, cardIds));
        const SPaiType t = CardRules::getType(cardIds);
        samePattern = samePattern || t.type == prevType.type;
        if (t.type == prevType.type) ++answeredInKind[prevType.type];
        bombs = bombs || isBombOrRocket(t);
        ASSERT_TRUE(distinct.insert(slots).second) << "the same play offered twice";
      }
      // Bombs join plays of the last play's own pattern only where a triple's fourth card
      // serves as its single.
      if (!isBombOrRocket(prevType) && prevType.type != kPaiThreeAndOne) {
        ASSERT_FALSE(samePattern && bombs);
      }

      // The same request twice gives the same list (no hidden state).
      Candidates again;
      CardPhase::getAllOverCards(deal.hand.slots, SPaiType(prevType), again);
      ASSERT_EQ(again, all);

      // Presses walk every candidate in order and come back to the first.
      resetCycling();
      for (size_t i = 0; i <= all.size(); ++i) {
        std::vector<int> out;
        CardPhase::getOverCards(deal.hand.slots, prev, out);
        if (all.empty()) {
          ASSERT_TRUE(out.empty());
          break;
        }
        ASSERT_EQ(out, all[i % all.size()]) << "press " << i;
      }

      // Pulling the cards of any candidate: found, and the first candidate holding them.
      if (all.empty()) {
        std::vector<int> out;
        bool found = true;
        CardPhase::getTipOverCards(deal.hand.slots, prev, prev, out, found);
        ASSERT_FALSE(found);
      }
      for (const std::vector<int>& c : all) {
        const int before = CardPhase::counted;
        std::vector<int> out;
        bool found = false;
        CardPhase::getTipOverCards(deal.hand.slots, prev, cardtest::candidateIds(deal.hand, c), out,
                                   found);
        ASSERT_TRUE(found);
        const std::vector<int>* first = nullptr;
        for (const std::vector<int>& d : all) {
          if (CardPhase::isIncludeVector(d, c)) {
            first = &d;
            break;
          }
        }
        ASSERT_NE(first, nullptr);
        ASSERT_EQ(out, *first);
        ASSERT_EQ(CardPhase::counted, before + 1);
      }
    }
  }
  // The corpus must really exercise the engine: every classic pattern but the rocket is
  // answered in kind somewhere.
  EXPECT_GT(checkedPlays, 5000);
  EXPECT_GT(candidatesSeen, 7000);
  for (int type : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13}) {
    EXPECT_GT(answeredInKind[type], 0) << "type " << type;
  }
}

// ---- Bombs only when nothing of the pattern beats --------------------------------------------

// A deal rich in fours (and, by turns, triples, pairs or lone cards), where wings and planes get
// crowded: the points in turn, each taken a number of times drawn from the deal's mix, until the
// hand is full. Taking the points in rising order (from a random start) makes planes with fours
// and triples beside them; a random order, fours beside few pairs. The rest of the deck stays for
// the last play.
cardtest::Deal groupedDeal(cardtest::Rng& rng, int handSize, bool rising) {
  static const size_t kMixes[][3] = {{3, 4, 4}, {1, 4, 4}, {1, 3, 4}, {2, 4, 4}, {3, 3, 4}};
  const size_t* mix = kMixes[cardtest::pick(rng, 5)];
  std::vector<int> order;
  const int start = cardtest::pick(rng, 13);
  for (int i = 0; i < 13; ++i) order.push_back(cardtest::kThree + (start + i) % 13);
  order.push_back(cardtest::kSmall);
  order.push_back(cardtest::kBig);
  if (!rising) order = cardtest::randomSubset(rng, order, static_cast<int>(order.size()));
  std::vector<int> byPoint[cardtest::kBig + 1];
  for (int id : cardtest::shuffledDeck(rng)) byPoint[cardtest::pointOfId(id)].push_back(id);
  std::vector<int> hand;
  std::vector<int> rest;
  for (int point : order) {
    const size_t take =
        std::min(mix[cardtest::pick(rng, 3)], static_cast<size_t>(handSize) - hand.size());
    for (size_t i = 0; i < byPoint[point].size(); ++i)
      (i < take ? hand : rest).push_back(byPoint[point][i]);
  }
  return {cardtest::handOf(hand), rest};
}

// True when some cards of the hand form a play of prev's pattern that beats it, found by trying
// every multiset of the hand's points of prev's size. A plane whose triples include a point the
// hand holds four times does not count: the hints do not break up a four for a plane.
bool samePatternPlayExists(const Hand& hand, const SPaiType& prev, int size) {
  int held[cardtest::kBig + 1] = {};
  for (int id : hand.slots) {
    if (id != 0) ++held[cardtest::pointOfId(id)];
  }
  int room[cardtest::kBig + 2] = {};  // cards of the points from p up
  for (int p = cardtest::kBig; p >= cardtest::kThree; --p) room[p] = room[p + 1] + held[p];
  std::vector<int> points;
  auto counts = [&](const SPaiType& t) {
    if (t.type != prev.type || !CardRules::isBigType(prev, t)) return false;
    if (t.type != kPaiThreeFlower && t.type != kPaiPlaneWithWings) return true;
    for (int p = t.point - t.count + 1; p <= t.point; ++p) {
      if (held[p] == 4) return false;
    }
    return true;
  };
  auto search = [&](auto& self, int point, int left) -> bool {
    if (left == 0) return counts(CardRules::checkCards(points));
    if (point > cardtest::kBig || room[point] < left) return false;
    for (int take = std::min(held[point], left); take >= 0; --take) {
      points.insert(points.end(), take, point);
      const bool found = self(self, point + 1, left - take);
      points.resize(points.size() - take);
      if (found) return true;
    }
    return false;
  };
  return search(search, cardtest::kThree, size);
}

TEST_F(CardPhaseTest, RandomDealsOfferBombsOnlyWhenNoPlayOfThePatternBeats) {
  using cardtest::Shape;
  const Shape shapes[] = {Shape::kThreeOne,     Shape::kThreePair,  Shape::kPlane,
                          Shape::kPlaneSingles, Shape::kPlanePairs, Shape::kFourTwo,
                          Shape::kFourTwoPairs};
  cardtest::Rng rng(20240613);
  int answerable = 0;
  for (int round = 0; round < 3000; ++round) {
    const cardtest::Deal deal = groupedDeal(rng, round % 4 < 2 ? 20 : 17, round % 2 == 0);
    // Last plays of low points (jokers allowed as wings), which much of the hand can beat.
    std::vector<int> low;
    for (int id : deal.rest) {
      if (cardtest::pointOfId(id) <= 8 || cardtest::pointOfId(id) >= cardtest::kSmall)
        low.push_back(id);
    }
    for (Shape shape : shapes) {
      const std::vector<int> prev = cardtest::randomPlay(rng, low, shape);
      const SPaiType prevType = CardRules::getType(prev);
      if (prevType.type == kPaiNone) continue;
      Candidates all;
      CardPhase::getAllOverCards(deal.hand.slots, prev, all);
      bool inKind = false;
      for (const std::vector<int>& c : all) {
        inKind = inKind ||
                 CardRules::getType(cardtest::candidateIds(deal.hand, c)).type == prevType.type;
      }
      if (!samePatternPlayExists(deal.hand, prevType, static_cast<int>(prev.size()))) continue;
      ++answerable;
      ASSERT_TRUE(inKind) << "round " << round << ": a play of type " << prevType.type
                          << " beats the last play, yet only bombs or nothing are offered";
    }
  }
  EXPECT_GT(answerable, 10000);
}

}  // namespace
