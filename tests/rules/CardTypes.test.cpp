// The rule library's records: layout the table and the wildcard code rely on, and the orderings.
#include "rules/CardTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <vector>

// SCard is three 32-bit ints and SPaiType four, plain values that copy by bytes.
static_assert(sizeof(SCard) == 3 * sizeof(int32_t));
static_assert(sizeof(SPaiType) == 4 * sizeof(int32_t));
static_assert(std::is_trivially_copyable_v<SCard>);
static_assert(std::is_trivially_copyable_v<SPaiType>);
static_assert(kPaiRocket == 15 && kPaiSoftBomb == 12 && kPaiLaiziBomb == 14);

TEST(CardTypes, DefaultPlayIsTheInvalidPlay) {
  const SPaiType none;
  EXPECT_EQ(none.type, kPaiNone);
  EXPECT_EQ(none, (SPaiType{0, 0, 0, 0}));
  EXPECT_NE(none, (SPaiType{0, 0, 0, 1}));
}

TEST(CardTypes, OrderingsComparePointsOnly) {
  const SCard low{5, 19, 44};  // a 5 in the last slot
  const SCard high{9, 0, 9};   // a 9 in the first slot
  const SCard lowOther{5, 3, 5};
  EXPECT_TRUE(comparisonxiaoyu(low, high));
  EXPECT_FALSE(comparisonxiaoyu(high, low));
  EXPECT_FALSE(comparisonxiaoyu(low, lowOther));  // equal points: neither is first
  EXPECT_FALSE(comparisonxiaoyu(lowOther, low));
  EXPECT_TRUE(comparison(high, low));
  EXPECT_FALSE(comparison(low, high));
  EXPECT_FALSE(comparison(low, lowOther));

  std::vector<SCard> cards{high, low, SCard{17, 1, 54}, SCard{3, 2, 3}};
  std::sort(cards.begin(), cards.end(), comparisonxiaoyu);
  std::vector<int> sorted;
  for (const SCard& c : cards) sorted.push_back(c.point);
  EXPECT_EQ(sorted, (std::vector<int>{3, 5, 9, 17}));
  std::sort(cards.begin(), cards.end(), comparison);
  sorted.clear();
  for (const SCard& c : cards) sorted.push_back(c.point);
  EXPECT_EQ(sorted, (std::vector<int>{17, 9, 5, 3}));
}
