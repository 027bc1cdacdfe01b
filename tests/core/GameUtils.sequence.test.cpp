// The own generator needs no seeding: the first draws of every process are the same. This binary
// holds this one test so that nothing draws before it.
#include <gtest/gtest.h>

#include "core/GameUtils.h"

namespace {

TEST(GameUtilsSequenceTest, FirstTwoDrawsOfTheProcess) {
  // States 2531011 and 505908858; draws 1 + 2530958 mod 100 and 1 + 505918005 mod 100.
  EXPECT_EQ(GameUtils::getRandomInt(1, 100), 59);
  EXPECT_EQ(GameUtils::getRandomInt(1, 100), 6);
}

}  // namespace
