// The shown table multiplier through whole hands, the calling flag, reconnections, the
// bottom-card badge and hostile factors.
#include "table/model/TableMultiplier.h"

#include <gtest/gtest.h>

#include <climits>

#include "RoomMessage.pb.h"
#include "table/model/ServerCardType.h"

namespace {

using ERob = TableMultiplier::ERobAnswer;

// The factors arrive in the order of a real hand, and each one multiplies the value the earlier
// ones left, so a wrong step shows at the next check and in every later one.
TEST(TableMultiplier, OpenStartRobOwnLandlordBottomThreeAndABomb) {
  TableMultiplier bet;
  EXPECT_EQ(bet.getBet(), 15);
  ASSERT_TRUE(bet.applyDubo(5));  // seated after an open-cards start: 15 x 5 = 75
  EXPECT_EQ(bet.getBet(), 75);
  EXPECT_EQ(bet.onRobResult(true), ERob::kCall);  // the call itself does not double
  EXPECT_EQ(bet.getBet(), 75);
  EXPECT_EQ(bet.onRobResult(true), ERob::kRob);  // a rob: 150
  bet.onLandlordFixed(true);                     // own landlord: 300
  EXPECT_TRUE(bet.applyBottomBet(3));            // bottom multiplier 3: 900
  EXPECT_TRUE(bet.onCardAction(kServerBomb));    // one bomb: 1800
  // 15 x 5 x 2 x 2 x 3 x 2 = 75 x 24 = 1800.
  EXPECT_EQ(bet.getBet(), 1800);
}

// The first yes only raises the calling flag. A yes doubles when the flag is already up, so three
// of them give two doublings.
TEST(TableMultiplier, YesYesYesIsACallAndTwoRobs) {
  TableMultiplier bet;
  EXPECT_FALSE(bet.hasCalled());
  EXPECT_EQ(bet.onRobResult(true), ERob::kCall);
  EXPECT_TRUE(bet.hasCalled());
  EXPECT_EQ(bet.onRobResult(true), ERob::kRob);
  EXPECT_EQ(bet.onRobResult(true), ERob::kRob);
  EXPECT_EQ(bet.getBet(), 60);  // 15 x 2 x 2
}

// A no must leave the calling flag down. If it raised the flag, the second seat's yes would count
// as a rob and the table would show 30 instead of 15.
TEST(TableMultiplier, PassesNeitherCallNorDouble) {
  TableMultiplier bet;
  EXPECT_EQ(bet.onRobResult(false), ERob::kPass);
  EXPECT_FALSE(bet.hasCalled());
  EXPECT_EQ(bet.onRobResult(true), ERob::kCall);  // the second seat calls
  EXPECT_EQ(bet.onRobResult(false), ERob::kPass);
  EXPECT_EQ(bet.getBet(), 15);
}

TEST(TableMultiplier, RedealReturnsTo15OrTo75AfterAnOpenStart) {
  TableMultiplier bet;
  ASSERT_TRUE(bet.applyDubo(4));  // the dubo button during the deal
  bet.onRobResult(true);
  // The argument says whether the hand began with open cards. With false the dubo of 4 is lost too
  // (60 goes back to 15), and the calling flag falls, so the next yes is a call again.
  bet.onRedeal(false);
  EXPECT_EQ(bet.getBet(), 15);
  EXPECT_FALSE(bet.hasCalled());

  ASSERT_TRUE(bet.applyDubo(5));
  bet.onRedeal(true);
  EXPECT_EQ(bet.getBet(), 75);
}

// The false arguments stand for another seat's role or double, which leave the own table at 15.
// The two own factors are independent of each other: 15 x 2 x 2 = 60.
TEST(TableMultiplier, OnlyTheOwnLandlordAndTheOwnDoubleCount) {
  TableMultiplier bet;
  bet.onLandlordFixed(false);
  bet.onOwnDouble(false);
  EXPECT_EQ(bet.getBet(), 15);
  bet.onOwnDouble(true);
  EXPECT_EQ(bet.getBet(), 30);
  bet.onLandlordFixed(true);
  EXPECT_EQ(bet.getBet(), 60);
  bet.reset();
  EXPECT_EQ(bet.getBet(), 15);
}

TEST(TableMultiplier, OnlyBombsAndRocketsDoubleAPlay) {
  for (int code = -1; code <= 14; ++code) {
    // A fresh table for each code keeps one doubling from running into the next check. The loop
    // goes one past the play codes 1 to 13 at either end.
    TableMultiplier bet;
    const bool doubles = code == 6 || code == 7;
    EXPECT_EQ(bet.onCardAction(code), doubles) << "code " << code;
    EXPECT_EQ(bet.getBet(), doubles ? 30 : 15) << "code " << code;
  }
}

// The expected bet starts from a fresh table's 15. An empty badge goes with a multiplier that is
// not applied.
struct BottomCase {
  int dipaibet;
  bool applies;
  int bet;
  const char* badge;
};

// The badge shows the real multiplier (4 shows "4", not "3").
const BottomCase kBottomCases[] = {
    {2, true, 30, "2"}, {3, true, 45, "3"}, {4, true, 60, "4"},
    {1, false, 15, ""}, {0, false, 15, ""}, {-3, false, 15, ""},
};

TEST(TableMultiplier, BottomCardMultiplierAndItsBadge) {
  for (const BottomCase& c : kBottomCases) {
    TableMultiplier bet;
    // Anything below 2 returns false and changes nothing: 0 would wipe the multiplier out and -3
    // would turn it negative. The badge is static and depends on dipaibet alone, not on the table.
    EXPECT_EQ(bet.applyBottomBet(c.dipaibet), c.applies) << c.dipaibet;
    EXPECT_EQ(bet.getBet(), c.bet) << c.dipaibet;
    EXPECT_EQ(TableMultiplier::getBottomBetBadgeText(c.dipaibet), c.badge) << c.dipaibet;
  }
}

// No dipaibet means that no bottom multiplier was sent. The bet is the value after
// onLandlordFixed, not straight after the reconnection.
struct ReconnectCase {
  const char* name;
  int dubo;
  bool jiabei;
  std::optional<int> dipaibet;
  bool ownLandlord;
  bool accepted;
  int bet;
};

// A bad factor is skipped and the rest still count, while the return value turns false: dubo 0
// with bottom 2 gives 15 x 2 = 30. A bottom multiplier of 1 is accepted here, although
// applyBottomBet returns false for it.
const ReconnectCase kReconnectCases[] = {
    {"dubo 2, doubled, bottom 3: 2 x 30 x 3", 2, true, 3, false, true, 180},
    {"dubo 4, doubled, bottom 2: 4 x 30 x 2", 4, true, 2, false, true, 240},
    {"dubo 2, bottom 3, own landlord: 2 x 15 x 3 x 2", 2, false, 3, true, true, 180},
    {"plain: 1 x 15", 1, false, std::nullopt, false, true, 15},
    {"bottom multiplier 1 present: 3 x 15 x 1", 3, false, 1, false, true, 45},
    {"dubo 0 is left out: 15 x 2", 0, false, 2, false, false, 30},
    {"negative dubo is left out: 30", -4, true, std::nullopt, false, false, 30},
    {"bottom multiplier 0 is left out: 5 x 15", 5, false, 0, false, false, 75},
};

TEST(TableMultiplier, ReconnectionRebuildsFromDuboDoubleAndBottom) {
  for (const ReconnectCase& c : kReconnectCases) {
    TableMultiplier bet;
    // This leaves 45 on the table. If the reconnection multiplied instead of starting over, the
    // plain case would end at 45, not 15.
    bet.applyDubo(3);  // whatever the table showed before is replaced
    EXPECT_EQ(bet.onReconnect(c.dubo, c.jiabei, c.dipaibet, false), c.accepted) << c.name;
    // The reconnection does not count the own landlord's doubling, so it comes afterwards: 2 x 15
    // x 3 = 90, then 180. Made earlier, it would be lost when the value is rebuilt.
    bet.onLandlordFixed(c.ownLandlord);
    EXPECT_EQ(bet.getBet(), c.bet) << c.name;
  }
}

TEST(TableMultiplier, ReconnectionSetsTheCallingFlagAsGiven) {
  TableMultiplier bet;
  bet.onReconnect(1, false, std::nullopt, true);
  EXPECT_TRUE(bet.hasCalled());
  EXPECT_EQ(bet.onRobResult(true), ERob::kRob);
  // The flag is overwritten, not merged: false takes down the one set above.
  bet.onReconnect(1, false, std::nullopt, false);
  EXPECT_FALSE(bet.hasCalled());
}

TEST(TableMultiplier, ReconnectionMessageReadsOptionalFieldsByPresence) {
  protocol::RReconnectResult result;
  result.set_reconnectresulttype(protocol::RReconnectResult::TABLEROBBED);
  result.mutable_mycards();
  result.set_dubo(2);
  result.set_jiabei(true);
  TableMultiplier bet;
  EXPECT_TRUE(bet.onReconnect(result));
  EXPECT_EQ(bet.getBet(), 60);  // 2 x 30, no bottom multiplier sent
  EXPECT_FALSE(bet.hasCalled());

  result.set_dipaibet(3);
  result.set_hasjiaodizhu(false);  // present but false: nobody has called
  // The same table takes a second message. 180 is built from 15 again; multiplying the 60 already
  // shown would give 720.
  EXPECT_TRUE(bet.onReconnect(result));
  EXPECT_EQ(bet.getBet(), 180);  // 2 x 30 x 3
  EXPECT_FALSE(bet.hasCalled());

  result.set_hasjiaodizhu(true);
  EXPECT_TRUE(bet.onReconnect(result));
  EXPECT_TRUE(bet.hasCalled());
}

// A refused factor returns false and leaves 15. Factors too large for an int are accepted and
// return true, but the value stops at INT_MAX, and further doublings hold it there instead of
// wrapping to a negative number.
TEST(TableMultiplier, HostileFactorsAreRefusedOrSaturate) {
  TableMultiplier bet;
  EXPECT_FALSE(bet.applyDubo(0));
  EXPECT_FALSE(bet.applyDubo(-5));
  EXPECT_FALSE(bet.applyDubo(INT_MIN));
  EXPECT_EQ(bet.getBet(), 15);
  EXPECT_TRUE(bet.applyDubo(INT_MAX));
  EXPECT_EQ(bet.getBet(), INT_MAX);
  bet.onOwnDouble(true);
  EXPECT_TRUE(bet.applyBottomBet(INT_MAX));
  EXPECT_TRUE(bet.onCardAction(kServerRocket));
  EXPECT_EQ(bet.getBet(), INT_MAX);
}

}  // namespace
