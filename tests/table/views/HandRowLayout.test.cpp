// The hand-row geometry, worked by hand for the two screen widths the tests use: 1024 (a 4:3
// frame) and 1310.72 (a 1024 x 600 frame under the 768-high design).
//   1024:    base = trunc(914) - 20 = 894,       base - 126 = 768
//   1310.72: base = trunc(1200.72) - 20 = 1180,  base - 126 = 1054
#include "table/HandRowLayout.h"

#include <gtest/gtest.h>

namespace {

constexpr float kNarrow = 1024.f;
constexpr float kWide = 1310.72f;

TEST(HandRowLayoutTest, SpacingSharesTheRowOverSixteenGapsUpToSeventeenCards) {
  struct Case {
    float width;
    int cards;
    float spacing;
  };
  const Case cases[] = {
      {kNarrow, 1, 48.f},  // 768 / 16, whatever the count
      {kNarrow, 10, 48.f},         {kNarrow, 17, 48.f}, {kNarrow, 18, 768.f / 17.f},  // 45.18
      {kNarrow, 20, 768.f / 19.f},                                                    // 40.42
      {kWide, 17, 65.875f},                                                           // 1054 / 16
      {kWide, 20, 1054.f / 19.f},                                                     // 55.47
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " " << c.cards);
    EXPECT_FLOAT_EQ(HandRowLayout::spacing(c.width, c.cards), c.spacing);
  }
}

TEST(HandRowLayoutTest, LeftAlignedRowStartsAt183) {
  struct Case {
    float width;
    int cards;
    int index;
    float x;
  };
  const Case cases[] = {
      {kNarrow, 20, 0, 183.f},
      {kNarrow, 20, 19, 951.f},  // 183 + 19 x 768 / 19
      {kNarrow, 17, 16, 951.f},  // 183 + 16 x 48
      {kNarrow, 10, 9, 615.f},   // 183 + 9 x 48: a short hand does not spread out
      {kWide, 20, 10, 183.f + 10.f * 1054.f / 19.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " " << c.cards << " " << c.index);
    EXPECT_FLOAT_EQ(HandRowLayout::leftAlignedX(c.width, c.cards, c.index), c.x);
  }
}

TEST(HandRowLayoutTest, CentredRowStandsFivePointsTighterAroundItsMiddle) {
  // At 1024 and up to 17 cards s' = 43 and the middle is 203 + 7.5 x 43 = 525.5.
  struct Case {
    float width;
    int cards;
    int index;
    float x;
  };
  const Case cases[] = {
      {kNarrow, 17, 0, 181.5f},  // first -1: 203 - 43 + 21.5
      {kNarrow, 17, 16, 869.5f},
      {kNarrow, 16, 0, 203.f},  // first 0
      {kNarrow, 16, 15, 848.f},
      {kNarrow, 1, 0, 525.5f},  // first 7: 203 + 301 + 21.5
      {kNarrow, 2, 0, 504.f},   // first 7: 203 + 301
      {kNarrow, 2, 1, 547.f},
      {kNarrow, 20, 0, 203.f},                               // above 17 cards the row starts at 203
      {kNarrow, 20, 19, 876.f},                              // 203 + 19 x (768 / 19 - 5)
      {kNarrow, 19, 0, 203.f + (768.f / 18.f - 5.f) / 2.f},  // an odd count adds half a step
      {kWide, 17, 8, 659.5625f},  // s' = 60.875: 203 + 7 x 60.875 + 30.4375, the middle
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " " << c.cards << " " << c.index);
    EXPECT_FLOAT_EQ(HandRowLayout::centredX(c.width, c.cards, c.index), c.x);
  }
}

TEST(HandRowLayoutTest, EveryShortCentredRowHasItsMiddleAt525AndAHalf) {
  for (int cards = 1; cards <= 17; ++cards) {
    SCOPED_TRACE(cards);
    const float first = HandRowLayout::centredX(kNarrow, cards, 0);
    const float last = HandRowLayout::centredX(kNarrow, cards, cards - 1);
    EXPECT_FLOAT_EQ((first + last) / 2.f, 525.5f);
  }
}

}  // namespace
