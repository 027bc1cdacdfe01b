// The play the own turn has to beat, through a trick of plays and passes.
#include "table/model/LastPlays.h"

#include <gtest/gtest.h>

namespace {

using Cards = std::vector<int>;

TEST(LastPlays, PreviousSeatsPlayComesFirstAndTwoPassesFreeTheLead) {
  LastPlays plays;
  EXPECT_TRUE(plays.isFreeLead());

  plays.setPlay(kPosXiajia, {3});  // the next seat leads a 3
  EXPECT_EQ(plays.getCardsToBeat(), Cards{3});
  plays.setPlay(kPosShangjia, {4});  // the previous seat answers with a 4
  EXPECT_EQ(plays.getCardsToBeat(), Cards{4});
  plays.clearPlay(kPosShangjia);  // later it passes: the next seat's play is the one to beat
  EXPECT_EQ(plays.getCardsToBeat(), Cards{3});
  EXPECT_FALSE(plays.isFreeLead());
  plays.clearPlay(kPosXiajia);  // both passed: the own seat leads freely
  EXPECT_TRUE(plays.isFreeLead());
  EXPECT_TRUE(plays.getCardsToBeat().empty());
}

TEST(LastPlays, OwnSeatAndNoPositionChangeNothing) {
  LastPlays plays;
  plays.setPlay(kPosXiajia, {5, 18});
  plays.setPlay(kPosSelf, {6});
  plays.setPlay(kPosNone, {7});
  EXPECT_TRUE(plays.getShangjia().empty());
  EXPECT_EQ(plays.getXiajia(), (Cards{5, 18}));
  plays.clear();
  EXPECT_TRUE(plays.isFreeLead());
  EXPECT_TRUE(plays.getXiajia().empty());
}

}  // namespace
