// Card-id conversions: points and sound numbers over every kind of id, and refusal of garbage.
#include "rules/CardUtils.h"

#include <gtest/gtest.h>

namespace {

struct IdCase {
  int id;
  int point;   // comparison point
  int effect;  // sound number
};

// Working: digit = id % 13; digits 3..12 read as themselves, 0 king 13, 1 ace 14, two 15.
// Sound numbers equal the point except ace 1, two 2, small joker 14, big joker 15.
const IdCase kIdCases[] = {
    {1, 14, 1},  // ace of suit 1
    {2, 15, 2},  // two of suit 1
    {3, 3, 3},
    {12, 12, 12},  // queen
    {13, 13, 13},  // king of suit 1 (digit 0)
    {14, 14, 1},   // ace of suit 2
    {25, 12, 12},  // queen of suit 2
    {26, 13, 13},  // king of suit 2
    {41, 15, 2},   // two of suit 4 (41 % 13 = 2)
    {50, 11, 11},  // jack of suit 4 (50 % 13 = 11)
    {52, 13, 13},  // king of suit 4
    {53, 16, 14},  // small joker
    {54, 17, 15},  // big joker
    // Not cards: empty slot, negative, beyond the big joker.
    {0, 0, 0},
    {-1, 0, 0},
    {-13, 0, 0},
    {55, 0, 0},
    {1000, 0, 0},
};

TEST(CardUtils, PointAndSoundNumberOfEveryKindOfId) {
  for (const IdCase& c : kIdCases) {
    EXPECT_EQ(CardUtils::getCardCaclPoint(c.id), c.point) << "id " << c.id;
    EXPECT_EQ(CardUtils::getCardEffectPoint(c.id), c.effect) << "id " << c.id;
    EXPECT_EQ(CardUtils::isValidCardId(c.id), c.point != 0) << "id " << c.id;
  }
}

TEST(CardUtils, ContainFindsValues) {
  const std::vector<int> values{7, 3, 54};
  EXPECT_TRUE(CardUtils::contain(values, 3));
  EXPECT_TRUE(CardUtils::contain(values, 54));
  EXPECT_FALSE(CardUtils::contain(values, 4));
  EXPECT_FALSE(CardUtils::contain({}, 0));
}

}  // namespace
