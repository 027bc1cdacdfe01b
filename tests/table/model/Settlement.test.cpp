// Settlement figures: outcomes, the own coins with and without the server's total, opponents'
// coins, floating scores, the doubling threshold, ad and share commands.
#include "table/model/Settlement.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "RoomMessage.pb.h"

namespace {

// Odd codes 1 and 3 are wins and even codes 2 and 4 losses, with the landlord's and the farmers'
// pictures kept apart. The rows 0 and 5 sit just outside the valid range on either side: both must
// read as not won and give picture -1, so -1 has to be handled before it is used as a picture.
TEST(Settlement, WinTypeGivesTheOutcomeAndThePicture) {
  const struct {
    int wintype;
    bool win;
    int balance;
  } kCases[] = {
      {1, true, kBalanceDizhuWin},      // DIZHU_WIN
      {2, false, kBalanceDizhuLose},    // DIZHU_LOSE
      {3, true, kBalanceNongminWin},    // NONGMIN_WIN
      {4, false, kBalanceNongminLose},  // NONGMIN_LOSE
      {0, false, -1},
      {5, false, -1},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Settlement::isWin(c.wintype), c.win) << c.wintype;
    EXPECT_EQ(Settlement::getBalanceType(c.wintype), c.balance) << c.wintype;
  }
}

// Inputs of one hand and the balance they must give. An absent totalScore (nullopt) is not the
// same as 0: absent means the balance is worked out from coins and score, while 0 is a real
// balance. fromTotal says which of the two ways was taken.
struct CoinsCase {
  const char* name;
  int64_t coins;
  int score;
  std::optional<int64_t> totalScore;
  int maxperscore;
  bool landlord;
  int64_t after;
  bool fromTotal;
};

// A farmer's change is limited to maxperscore and a landlord's to twice that, in both directions:
// -3000 with a limit of 1000 becomes -2000 for the landlord, so 5000 ends at 3000, and a farmer's
// +3000 becomes +1000. A negative limit counts as 0 and freezes the balance. 500 - 1000 would be
// -500 and stops at 0. Once totalScore is present, neither score nor limit matters.
const CoinsCase kCoinsCases[] = {
    {"farmer loses 2000 capped at 1000", 5000, -2000, std::nullopt, 1000, false, 4000, false},
    {"landlord's cap is 2000", 5000, -3000, std::nullopt, 1000, true, 3000, false},
    {"a win within the cap", 5000, 800, std::nullopt, 1000, false, 5800, false},
    {"a farmer's win capped at 1000", 5000, 3000, std::nullopt, 1000, false, 6000, false},
    {"never below 0", 500, -1000, std::nullopt, 1000, false, 0, false},
    {"a negative maxperscore caps at 0", 5000, -300, std::nullopt, -10, false, 5000, false},
    {"totalScore replaces the coins whatever score says", 5000, -2000, 12345, 1000, false, 12345,
     true},
    {"totalScore 0 sent is taken: the player is broke", 5000, -2000, 0, 1000, false, 0, true},
    {"a negative totalScore shows 0", 5000, -2000, -7, 1000, false, 0, true},
};

TEST(Settlement, OwnCoinsAfterTheHand) {
  for (const CoinsCase& c : kCoinsCases) {
    const CoinsAfterHand after =
        Settlement::getOwnCoinsAfterHand(c.coins, c.score, c.totalScore, c.maxperscore, c.landlord);
    EXPECT_EQ(after.coins, c.after) << c.name;
    // The coins alone can't tell the two ways apart: "never below 0" and "totalScore 0 sent" both
    // end at 0, and only this flag differs.
    EXPECT_EQ(after.fromTotalScore, c.fromTotal) << c.name;
  }
}

// The overload that takes the server's score entry must decide by whether totalscore is set, not
// by its value, so the same entry is used twice, first without the field and then with it.
TEST(Settlement, OwnCoinsFromTheScoreEntryUseThePresenceOfTotalScore) {
  protocol::RCardEndResult_RScoreEnd entry;
  entry.set_positionid(0);
  entry.set_score(-2000);
  entry.set_wintype(protocol::RCardEndResult_RScoreEnd::NONGMIN_LOSE);
  CoinsAfterHand after = Settlement::getOwnCoinsAfterHand(5000, entry, 1000, false);
  EXPECT_FALSE(after.fromTotalScore);
  // The change reported is the limited one: -1000, not the -2000 of the entry.
  EXPECT_EQ(after.added, -1000);
  EXPECT_EQ(after.coins, 4000);

  // Setting the field to 0 is the only change to the entry, and it moves the result from 4000 to
  // 0.
  entry.set_totalscore(0);
  after = Settlement::getOwnCoinsAfterHand(5000, entry, 1000, false);
  EXPECT_TRUE(after.fromTotalScore);
  EXPECT_EQ(after.coins, 0);
}

TEST(Settlement, OpponentCoinsNeverFallBelowZeroNorWrap) {
  EXPECT_EQ(Settlement::getOpponentCoinsAfterHand(1000, -300), 700);
  EXPECT_EQ(Settlement::getOpponentCoinsAfterHand(1000, 300), 1300);
  EXPECT_EQ(Settlement::getOpponentCoinsAfterHand(100, -300), 0);
  // Adding 5 to INT64_MAX would overflow a signed value, so the sum stays at the limit. INT64_MIN
  // - 5 could wrap round to a huge positive balance and has to end at 0 instead.
  EXPECT_EQ(Settlement::getOpponentCoinsAfterHand(INT64_MAX, 5), INT64_MAX);
  EXPECT_EQ(Settlement::getOpponentCoinsAfterHand(INT64_MIN, -5), 0);
}

// Sign and win flag follow the sum, not the score alone: -500 + 100 is -400 and lost. A sum of 0
// carries no sign and is not a win.
TEST(Settlement, FloatingScoreIsTheScorePlusTheTicketSigned) {
  const struct {
    int score;
    int ticket;
    const char* text;
    bool win;
  } kCases[] = {
      {-500, 100, "-400", false},
      {-100, 100, "0", false},  // nothing won or lost shows 0, not "-0"
      {300, 100, "+400", true},
      {0, 0, "0", false},
      {INT_MIN, -1, "-2147483649", false},  // worked in 64 bits
      {INT_MAX, INT_MAX, "+4294967294", true},
  };
  for (const auto& c : kCases) {
    const FloatingScore floating = Settlement::getFloatingScore(c.score, c.ticket);
    EXPECT_EQ(floating.text, c.text) << c.score << " + " << c.ticket;
    EXPECT_EQ(floating.win, c.win) << c.score << " + " << c.ticket;
  }
}

// Unlike the floating score, a positive amount gets no plus sign here.
TEST(Settlement, CoinsPrintSigned) {
  EXPECT_EQ(Settlement::formatCoins(0), "0");
  EXPECT_EQ(Settlement::formatCoins(12345), "12345");
  EXPECT_EQ(Settlement::formatCoins(-5), "-5");
  EXPECT_EQ(Settlement::formatCoins(INT64_MAX), "9223372036854775807");
}

TEST(Settlement, DoublingNeedsAtLeastTheRoomsMaximum) {
  EXPECT_TRUE(Settlement::canDouble(1000, 1000));
  EXPECT_FALSE(Settlement::canDouble(999, 1000));
  // 2 to the power 40 cut down to 32 bits would be 0 and fail against INT_MAX.
  EXPECT_TRUE(Settlement::canDouble(int64_t{1} << 40, INT_MAX));  // compared in 64 bits
}

// Codes without a row of their own (0, 9 and -1) fall back to "gdtad". Code 4 is the one that
// gives null, so the result must be checked before use. For code 7 the registration flag decides:
// "ad" when registered, "admobgdtad" when not.
TEST(Settlement, InterstitialAdCommandByProvider) {
  const struct {
    int provider;
    bool adRegistered;
    const char* command;  // null: no ad
  } kCases[] = {
      {1, false, "allad"}, {2, false, "gdtad"},      {3, false, "admob"},
      {4, true, nullptr},  {5, false, "baiduad"},    {6, false, "baidugdtad"},
      {7, true, "ad"},     {7, false, "admobgdtad"}, {8, false, "admobbaiduad"},
      {0, false, "gdtad"}, {9, true, "gdtad"},       {-1, false, "gdtad"},
  };
  for (const auto& c : kCases) {
    const char* command = Settlement::getInterstitialAdCommand(c.provider, c.adRegistered);
    if (c.command == nullptr) {
      EXPECT_EQ(command, nullptr) << c.provider;
    } else {
      ASSERT_NE(command, nullptr) << c.provider;
      EXPECT_STREQ(command, c.command) << c.provider;
    }
  }
  EXPECT_STREQ(Settlement::kInterstitialArgument, "show interstitial");
}

// Tags 1 and 2 go to the same target and differ only in the first word of the argument. The parts
// are joined by single spaces with the picture's path last.
TEST(Settlement, ShareCommandsByButtonTag) {
  const std::string path = "/data/screenShot.png";
  const struct {
    int tag;
    const char* target;
    const char* argument;
  } kCases[] = {
      {1, "weixin", "sendTimeline image 云雀纸牌小馆 我在玩斗地主你也来玩吧 /data/screenShot.png"},
      {2, "weixin", "sendSession image 云雀纸牌小馆 我在玩斗地主你也来玩吧 /data/screenShot.png"},
      {3, "qq", "shareqq image 云雀纸牌小馆 我在玩斗地主你也来玩吧 /data/screenShot.png"},
  };
  for (const auto& c : kCases) {
    const std::optional<ShareCommand> command = Settlement::getShareCommand(c.tag, path);
    // Reading an empty optional is undefined, so a missing command has to end the test here.
    ASSERT_TRUE(command.has_value()) << c.tag;
    EXPECT_STREQ(command->target, c.target) << c.tag;
    EXPECT_EQ(command->argument, c.argument) << c.tag;
  }
  EXPECT_FALSE(Settlement::getShareCommand(0, path).has_value());
  EXPECT_FALSE(Settlement::getShareCommand(4, path).has_value());
}

}  // namespace
