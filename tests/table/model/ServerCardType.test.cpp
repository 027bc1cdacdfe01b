// The server's card-type codes: the code of every pattern the rules classify, and back.
//
// Card ids by hand: id % 13 is the rank digit, so 3, 16, 29, 42 are the four 3s, 4, 17, 30 the 4s,
// 5, 18 the 5s, 6, 19 the 6s; 53 and 54 the jokers.
#include "table/model/ServerCardType.h"

#include <gtest/gtest.h>

#include <vector>

#include "rules/CardRules.h"

namespace {

struct PlayCase {
  const char* name;
  std::vector<int> ids;
  int code;
};

// Codes from the server's table: 1 plane (wings), 2 four with two pairs, 3 four with two,
// 4 plane (bare), 5 straight, 6 bomb, 7 rocket, 8 three with a pair, 9 three with one,
// 10 three of a kind, 11 consecutive pairs, 12 pair, 13 single.
const PlayCase kPlayCases[] = {
    {"single 3", {3}, 13},
    {"pair of 3s", {3, 16}, 12},
    {"three 3s", {3, 16, 29}, 10},
    {"three 3s with a 4", {3, 16, 29, 4}, 9},
    {"three 3s with a pair of 4s", {3, 16, 29, 4, 17}, 8},
    {"straight 3 to 7", {3, 4, 5, 6, 7}, 5},
    {"pairs 3 4 5", {3, 16, 4, 17, 5, 18}, 11},
    {"plane 3 3 3 4 4 4", {3, 16, 29, 4, 17, 30}, 4},
    {"plane 3 3 3 4 4 4 with 5 and 6", {3, 16, 29, 4, 17, 30, 5, 6}, 1},
    {"four 3s with 5 and 6", {3, 16, 29, 42, 5, 6}, 3},
    {"four 3s with pairs of 5s and 6s", {3, 16, 29, 42, 5, 18, 6, 19}, 2},
    {"bomb of 3s", {3, 16, 29, 42}, 6},
    {"rocket", {53, 54}, 7},
    {"3 and 4 is no play", {3, 4}, -1},
};

TEST(ServerCardType, CodeOfEveryClassifiedPattern) {
  for (const PlayCase& c : kPlayCases) {
    const SPaiType play = CardRules::getType(c.ids);
    EXPECT_EQ(ServerCardType::fromPaiType(play), c.code) << c.name;
    if (c.code > 0) {
      EXPECT_EQ(ServerCardType::toPaiType(c.code), play.type) << c.name;
    }
  }
}

TEST(ServerCardType, WildcardBombsAreBombsAndUnknownTypesHaveNoCode) {
  EXPECT_EQ(ServerCardType::fromPaiType(kPaiSoftBomb), kServerBomb);
  EXPECT_EQ(ServerCardType::fromPaiType(kPaiLaiziBomb), kServerBomb);
  EXPECT_EQ(ServerCardType::fromPaiType(kPaiNone), -1);
  EXPECT_EQ(ServerCardType::fromPaiType(16), -1);
  EXPECT_EQ(ServerCardType::fromPaiType(-1), -1);
}

TEST(ServerCardType, PassAndUnknownCodesReadAsNoPattern) {
  for (int code : {0, 14, 15, -1, 1000}) {
    EXPECT_EQ(ServerCardType::toPaiType(code), kPaiNone) << code;
    EXPECT_FALSE(ServerCardType::isPlayCode(code)) << code;
  }
  for (int code = 1; code <= 13; ++code) EXPECT_TRUE(ServerCardType::isPlayCode(code)) << code;
}

TEST(ServerCardType, EveryPlayCodeRoundTrips) {
  for (int code = 1; code <= 13; ++code) {
    EXPECT_EQ(ServerCardType::fromPaiType(ServerCardType::toPaiType(code)), code) << code;
  }
}

}  // namespace
