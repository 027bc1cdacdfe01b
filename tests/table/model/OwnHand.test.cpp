// The own 20-slot hand: deal check and sorting, bottom cards, own plays, reconnection, layout
// order with and without wildcards first.
//
// Card ids by hand: the rank digit is id % 13 (3..12 read as themselves, 0 the king, 1 the
// ace, 2 the two), 53 the small joker, 54 the big joker. So 3, 16, 29, 42 are the four 3s,
// 1, 14, 27, 40 the aces, 2, 15, 28, 41 the twos, 13, 26, 39, 52 the kings.
#include "table/model/OwnHand.h"

#include <gtest/gtest.h>

#include <vector>

#include "RoomMessage.pb.h"

namespace {

using Ids = std::vector<int>;

// Slots 0..19 as a vector, for whole-hand comparisons.
Ids slotsOf(const OwnHand& hand) {
  return Ids(hand.getSlots(), hand.getSlots() + kHandSlots);
}

Ids padded(Ids ids) {
  ids.resize(kHandSlots, 0);
  return ids;
}

// A valid deal in server order: the aces 27 before 1 and the 3s 3 before 16, to show that
// equal points keep the server's order whatever their ids.
const Ids kDeal = {3, 54, 27, 16, 2, 13, 12, 53, 1, 4, 5, 6, 7, 8, 9, 10, 11};
// Sorted by point, highest first: BJ 54 (17), SJ 53 (16), two 2 (15), aces 27 then 1 (14),
// king 13, queen 12, then 11 down to 4, and the 3s 3 then 16.
const Ids kDealSorted = {54, 53, 2, 27, 1, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 16};

OwnHand dealtHand() {
  OwnHand hand;
  EXPECT_TRUE(hand.deal(kDeal).ok());
  return hand;
}

struct CheckCase {
  const char* name;
  Ids ids;
  const char* error;  // null: accepted
  int badIndex;
};

Ids with(Ids ids, int index, int id) {
  ids[index] = id;
  return ids;
}

const CheckCase kDealChecks[] = {
    {"seventeen valid ids", kDeal, nullptr, -1},
    {"sixteen ids", Ids(kDeal.begin(), kDeal.end() - 1), CardListCheck::kInvalidSize, -1},
    {"eighteen ids",
     [] {
       Ids ids = kDeal;
       ids.push_back(14);
       return ids;
     }(),
     CardListCheck::kInvalidSize, -1},
    {"no ids", {}, CardListCheck::kInvalidSize, -1},
    {"an empty slot id 0", with(kDeal, 5, 0), CardListCheck::kInvalidNumber, 5},
    {"an id above 54", with(kDeal, 16, 55), CardListCheck::kInvalidNumber, 16},
    {"a negative id", with(kDeal, 0, -1), CardListCheck::kInvalidNumber, 0},
    {"a duplicate: index 9 repeats index 2 (27)", with(kDeal, 9, 27), CardListCheck::kInvalidNumber,
     9},
};

TEST(OwnHand, DealCheckRefusesWrongSizesBadIdsAndDuplicates) {
  for (const CheckCase& c : kDealChecks) {
    const CardListCheck check = OwnHand::checkDeal(c.ids);
    if (c.error == nullptr) {
      EXPECT_TRUE(check.ok()) << c.name;
    } else {
      ASSERT_FALSE(check.ok()) << c.name;
      EXPECT_STREQ(check.error, c.error) << c.name;
    }
    EXPECT_EQ(check.badIndex, c.badIndex) << c.name;
  }
  EXPECT_STREQ(CardListCheck::kInvalidSize, "invalid card size");
  EXPECT_STREQ(CardListCheck::kInvalidNumber, "invalid card number");
}

TEST(OwnHand, DealSortsByPointKeepingServerOrderForEqualPoints) {
  const OwnHand hand = dealtHand();
  EXPECT_EQ(slotsOf(hand), padded(kDealSorted));
  EXPECT_EQ(hand.getCardCount(), 17);
  for (int slot = 17; slot < 20; ++slot) EXPECT_FALSE(hand.existCard(slot)) << slot;
}

TEST(OwnHand, RefusedDealLeavesTheHandAsItWas) {
  OwnHand hand = dealtHand();
  const Ids before = slotsOf(hand);
  for (const CheckCase& c : kDealChecks) {
    if (c.error == nullptr) continue;
    EXPECT_FALSE(hand.deal(c.ids).ok()) << c.name;
    EXPECT_EQ(slotsOf(hand), before) << c.name;
  }
}

TEST(OwnHand, DealReadsAProtobufCardList) {
  protocol::RBeginCardResult result;
  for (int id : kDeal) result.add_cards(id);
  OwnHand hand;
  ASSERT_TRUE(hand.deal(result.cards()).ok());
  EXPECT_EQ(slotsOf(hand), padded(kDealSorted));
}

struct BottomCase {
  const char* name;
  Ids dipai;
  int read;
  std::array<int, 3> slots;  // slot filled from entry i, or -1
  Ids bottom;                // slots 17..19 afterwards
};

// The dealt hand holds 54, 53, 2, 27, 1, 13, 12, 11..3, 16; 41 (a two), 14 (an ace) and 42 (a 3)
// are not in it.
const BottomCase kBottomCases[] = {
    {"three cards", {41, 14, 42}, 3, {17, 18, 19}, {41, 14, 42}},
    {"five entries: only three are read", {41, 14, 42, 40, 39}, 3, {17, 18, 19}, {41, 14, 42}},
    {"two entries", {41, 14}, 2, {17, 18, -1}, {41, 14, 0}},
    {"no entries", {}, 0, {-1, -1, -1}, {0, 0, 0}},
    {"an id 0 in the middle", {41, 0, 42}, 3, {17, -1, 19}, {41, 0, 42}},
    {"an id above 54", {55, 14, 42}, 3, {-1, 18, 19}, {0, 14, 42}},
    {"a card already in the hand (the big joker)", {41, 54, 42}, 3, {17, -1, 19}, {41, 0, 42}},
    {"the same card twice", {41, 41, 42}, 3, {17, -1, 19}, {41, 0, 42}},
};

TEST(OwnHand, BottomCardsJoinSlotsSeventeenToNineteen) {
  for (const BottomCase& c : kBottomCases) {
    OwnHand hand = dealtHand();
    const BottomCardsJoin join = hand.addBottomCards(c.dipai);
    EXPECT_TRUE(join.accepted) << c.name;
    EXPECT_EQ(join.read, c.read) << c.name;
    EXPECT_EQ(join.slots, c.slots) << c.name;
    EXPECT_EQ(Ids(hand.getSlots() + 17, hand.getSlots() + 20), c.bottom) << c.name;
    EXPECT_EQ(Ids(hand.getSlots(), hand.getSlots() + 17), kDealSorted) << c.name;
  }
}

TEST(OwnHand, BottomCardsNeedADealtHandAndComeOnce) {
  OwnHand empty;
  EXPECT_FALSE(empty.addBottomCards(Ids{41, 14, 42}).accepted);
  EXPECT_EQ(empty.getCardCount(), 0);

  OwnHand hand = dealtHand();
  ASSERT_TRUE(hand.addBottomCards(Ids{41, 14, 42}).accepted);
  const Ids before = slotsOf(hand);
  const BottomCardsJoin again = hand.addBottomCards(Ids{40, 39, 28});
  EXPECT_FALSE(again.accepted);
  EXPECT_EQ(again.slots, (std::array<int, 3>{-1, -1, -1}));
  EXPECT_EQ(slotsOf(hand), before);
}

TEST(OwnHand, ReadBottomCardsForTheSmallCards) {
  EXPECT_EQ(OwnHand::readBottomCards(Ids{41, 14, 42, 40}), (std::array<int, 3>{41, 14, 42}));
  EXPECT_EQ(OwnHand::readBottomCards(Ids{41}), (std::array<int, 3>{41, 0, 0}));
  EXPECT_EQ(OwnHand::readBottomCards(Ids{0, 99, 54}), (std::array<int, 3>{0, 0, 54}));
}

TEST(OwnHand, OwnPlayLeavesTheHandInTheServersOrder) {
  OwnHand hand = dealtHand();
  // The queen (slot 6) and the king (slot 5), then an id not held and the queen again.
  const PlayedCards played = hand.removePlayedCards(Ids{12, 13, 99, 12});
  EXPECT_EQ(played.shown, (Ids{12, 13}));
  EXPECT_EQ(played.slots, (Ids{6, 5}));
  EXPECT_EQ(hand.getCardCount(), 15);
  EXPECT_FALSE(hand.existCard(5));
  EXPECT_FALSE(hand.existCard(6));
  EXPECT_EQ(hand.findCard(12), -1);

  EXPECT_EQ(hand.removeCard(54), 0);
  EXPECT_EQ(hand.removeCard(54), -1);
  EXPECT_EQ(hand.removeCard(0), -1);  // an empty slot is no card
}

TEST(OwnHand, SlotAccessorsRefuseSlotsOutsideTheHand) {
  const OwnHand hand = dealtHand();
  EXPECT_EQ(hand.getCard(0), 54);
  EXPECT_EQ(hand.getCard(-1), 0);
  EXPECT_EQ(hand.getCard(20), 0);
  EXPECT_FALSE(hand.existCard(20));
  EXPECT_EQ(hand.findCard(16), 16);
}

const CheckCase kRestoreChecks[] = {
    {"twenty ids",
     {54, 53, 2, 27, 1, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 16, 41, 14, 42},
     nullptr,
     -1},
    {"no ids (the hand was played out)", {}, nullptr, -1},
    {"five ids", {3, 4, 5, 6, 7}, nullptr, -1},
    {"twenty-one ids",
     {54, 53, 2, 27, 1, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 16, 41, 14, 42, 40},
     CardListCheck::kInvalidSize,
     -1},
    {"an id 0", {3, 0, 5}, CardListCheck::kInvalidNumber, 1},
    {"an id 55", {3, 4, 55}, CardListCheck::kInvalidNumber, 2},
    {"a duplicate", {3, 4, 3}, CardListCheck::kInvalidNumber, 2},
};

TEST(OwnHand, ReconnectionTakesAtMostTwentyValidDistinctCards) {
  for (const CheckCase& c : kRestoreChecks) {
    OwnHand hand = dealtHand();
    const Ids before = slotsOf(hand);
    const CardListCheck check = hand.restore(c.ids);
    if (c.error == nullptr) {
      ASSERT_TRUE(check.ok()) << c.name;
      EXPECT_EQ(slotsOf(hand), padded(c.ids)) << c.name;  // slot k = id k, unsorted
    } else {
      ASSERT_FALSE(check.ok()) << c.name;
      EXPECT_STREQ(check.error, c.error) << c.name;
      EXPECT_EQ(check.badIndex, c.badIndex) << c.name;
      EXPECT_EQ(slotsOf(hand), before) << c.name;
    }
  }
}

TEST(OwnHand, LayoutOrderByPointThenSlot) {
  OwnHand hand;
  // Slots 0..5: SJ, 7, two (15), BJ, 7 (20), 3.
  ASSERT_TRUE(hand.restore(Ids{53, 7, 15, 54, 20, 3}).ok());
  // Plain points: BJ (slot 3), SJ (0), two (2), the 7s in slot order (1, 4), the 3 (5).
  EXPECT_EQ(hand.getSortedSlots(), (Ids{3, 0, 2, 1, 4, 5}));
  // The 7 wild: the two 7s first, before the jokers.
  EXPECT_EQ(hand.getSortedSlots(OwnHand::getLaiziPoint(7)), (Ids{1, 4, 3, 0, 2, 5}));
}

TEST(OwnHand, LayoutSkipsEmptySlots) {
  OwnHand hand = dealtHand();
  ASSERT_EQ(hand.removeCard(53), 1);
  ASSERT_TRUE(hand.addBottomCards(Ids{41, 14, 42}).accepted);
  // BJ (0); the twos 2 (slot 2) and 41 (17); the aces 27 (3), 1 (4), 14 (18); king, queen, 11..4
  // (slots 5..14); the 3s 3 (15), 16 (16), 42 (19).
  EXPECT_EQ(hand.getSortedSlots(),
            (Ids{0, 2, 17, 3, 4, 18, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 19}));
}

TEST(OwnHand, WildcardValueZeroPutsTheKingsFirst) {
  OwnHand hand;
  ASSERT_TRUE(hand.restore(Ids{54, 13, 3, 26}).ok());  // BJ, K, 3, K
  EXPECT_EQ(hand.getSortedSlots(OwnHand::getLaiziPoint(0)), (Ids{1, 3, 0, 2}));
}

TEST(OwnHand, WildcardPointOfTheServersValue) {
  // value mod 13: 0 the king 13, 1 the ace 14, 2 the two 15, 3..12 themselves.
  const struct {
    int laizi;
    int point;
  } kCases[] = {{0, 13}, {13, 13}, {26, 13}, {1, 14}, {14, 14}, {2, 15}, {3, 3}, {7, 7}, {12, 12}};
  for (const auto& c : kCases) EXPECT_EQ(OwnHand::getLaiziPoint(c.laizi), c.point) << c.laizi;
}

}  // namespace
