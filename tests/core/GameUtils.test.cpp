// GameUtils: the own generator's steps and draws, the process-generator range draw, rank titles,
// splitting, screenshots; intToString.
#include "core/GameUtils.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/testing/EngineTest.h"

namespace {

using Pieces = std::vector<std::string>;

class GameUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override { GameUtils::setSeed(0); }
};

// --- Own generator ---
// Step: s' = s x 214013 + 2531011 (mod 2^32). From 0: s1 = 2531011, s2 = 2531011 x 214014 mod 2^32
// = 505908858. Draw: v = s ^ (s >> 15).
//   s1 >> 15 = 77; low bits of s1: 67 ^ 77 = 14, so v1 = 2531011 - 67 + 14 = 2530958.
//   s2 >> 15 = 15439; low 15 bits of s2 = 3706; 3706 ^ 15439 = 12853; v2 = 505905152 + 12853 = 505918005.

TEST_F(GameUtilsTest, FirstTwoDrawsFromStateZero) {
  EXPECT_EQ(GameUtils::getRandomInt(1, 100), 59);  // 1 + 2530958 mod 100
  EXPECT_EQ(GameUtils::getSeed(), 2531011u);
  EXPECT_EQ(GameUtils::getRandomInt(1, 100), 6);  // 1 + 505918005 mod 100
  EXPECT_EQ(GameUtils::getSeed(), 505908858u);
}

TEST_F(GameUtilsTest, ASingleValueRangeStillAdvancesTheState) {
  EXPECT_EQ(GameUtils::getRandomInt(5, 5), 5);
  EXPECT_EQ(GameUtils::getSeed(), 2531011u);
}

TEST_F(GameUtilsTest, ReversedBoundsAreSwapped) {
  EXPECT_EQ(GameUtils::getRandomInt(100, 1), 59);  // as getRandomInt(1, 100)
  GameUtils::setSeed(0);
  EXPECT_EQ(GameUtils::getRandomInt(-1, -10), -10 + 8);  // 2530958 mod 10 = 8
}

TEST_F(GameUtilsTest, TheFullIntRangeAddsTheWholeDraw) {
  // n = 2^32 wraps to 0: INT_MIN + 2530958.
  EXPECT_EQ(GameUtils::getRandomInt(INT_MIN, INT_MAX), -2147483648LL + 2530958LL);
}

TEST_F(GameUtilsTest, DrawsStayInsideTheirRange) {
  const struct {
    int a, b;
  } ranges[] = {{0, 1}, {-3, 3}, {INT_MIN, INT_MIN + 2}, {INT_MAX - 1, INT_MAX}, {-5, 0}};
  for (const auto& r : ranges) {
    for (int i = 0; i < 2000; ++i) {
      const int v = GameUtils::getRandomInt(r.a, r.b);
      ASSERT_GE(v, r.a);
      ASSERT_LE(v, r.b);
    }
  }
}

TEST_F(GameUtilsTest, FloatDrawUsesTheSixteenHighBits) {
  // s1 = 2531011, s1 >> 16 = 38; 38 x 1.5259022e-5 = 0.000579843.
  EXPECT_NEAR(GameUtils::getRandomFloat(0.f, 1.f), 0.000579843f, 1e-9f);
  GameUtils::setSeed(0);
  EXPECT_NEAR(GameUtils::getRandomFloat(10.f, 20.f), 10.00579843f, 1e-5f);
}

TEST_F(GameUtilsTest, FloatDrawsStayBetweenTheBounds) {
  // The largest state gives 65535 x 1.5259022e-5, exactly 1 in single precision.
  GameUtils::setSeed(0xFFFFFFFFu);
  for (int i = 0; i < 5000; ++i) {
    const float v = GameUtils::getRandomFloat(-3.f, 7.f);
    ASSERT_GE(v, -3.f);
    ASSERT_LE(v, 7.f);
  }
}

TEST_F(GameUtilsTest, SeedSetsTheStateOrTheTime) {
  GameUtils::doRandomSeed(1234);
  EXPECT_EQ(GameUtils::getSeed(), 1234u);
  GameUtils::doRandomSeed(-1);
  EXPECT_EQ(GameUtils::getSeed(), 0xFFFFFFFFu);
  const auto before = static_cast<uint32_t>(std::time(nullptr));
  GameUtils::doRandomSeed(0);
  const auto after = static_cast<uint32_t>(std::time(nullptr));
  EXPECT_GE(GameUtils::getSeed(), before);
  EXPECT_LE(GameUtils::getSeed(), after);
}

// --- Process-generator range ---

TEST_F(GameUtilsTest, RangerandomStaysInRangeEitherWayRound) {
  srand48(11);
  for (int i = 0; i < 2000; ++i) {
    const float v = GameUtils::rangerandom(10, -10);
    ASSERT_GE(v, -10.f);
    ASSERT_LE(v, 10.f);
  }
  EXPECT_EQ(GameUtils::rangerandom(4, 4), 4.f);
}

TEST_F(GameUtilsTest, RangerandomOverTheWholeIntRangeDoesNotOverflow) {
  // (hi - lo) x lrand48() needs up to 63 bits; formed in 32 bits it would wrap out of range.
  srand48(3);
  for (int i = 0; i < 2000; ++i) {
    const float v = GameUtils::rangerandom(INT_MIN, INT_MAX);
    ASSERT_GE(v, static_cast<float>(INT_MIN));
    ASSERT_LE(v, static_cast<float>(INT_MAX));
  }
}

TEST_F(GameUtilsTest, RangerandomFollowsTheProcessGenerator) {
  srand48(5);
  const long first = lrand48();
  srand48(5);
  // 0 + 1000 x first / 2147483647, truncated.
  EXPECT_EQ(GameUtils::rangerandom(0, 1000), static_cast<float>(1000LL * first / 2147483647LL));
  EXPECT_EQ(GameUtils::getSeed(), 0u);  // the own generator is untouched
}

// --- Rank titles ---

TEST(GameUtilsLevelTest, TitlesByCoins) {
  const struct {
    long long coins;
    const char* title;
  } cases[] = {
      {LLONG_MIN, "短工"}, {-5, "短工"},       {0, "短工"},        {99, "短工"},
      {100, "长工"},       {199, "长工"},      {200, "佃户"},      {400, "贫农"},
      {600, "渔夫"},       {1000, "猎人"},     {2000, "中农"},     {4000, "富农"},
      {6000, "掌柜"},      {10000, "商人"},    {20000, "衙役"},    {50000, "小财主"},
      {100000, "大财主"},  {200000, "小地主"}, {499999, "小地主"}, {500000, "大地主"},
      {1000000, "知县"},   {2000000, "通判"},  {5000000, "知府"},  {10000000, "总督"},
      {20000000, "巡抚"},  {50000000, "丞相"}, {99999999, "丞相"}, {100000000, "帝王"},
      {LLONG_MAX, "帝王"},
  };
  for (const auto& c : cases) EXPECT_EQ(GameUtils::caclLevel(c.coins), c.title) << c.coins;
}

// --- Split and decimal text ---

TEST(GameUtilsSplitTest, PiecesIncludeEmptyOnesAndTheLast) {
  const struct {
    const char* text;
    const char* separator;
    Pieces pieces;
  } cases[] = {
      {"a,b", ",", {"a", "b"}},
      {"a,", ",", {"a", ""}},
      {",a", ",", {"", "a"}},
      {",,", ",", {"", "", ""}},
      {"", ",", {""}},
      {"abc", ",", {"abc"}},
      {"a::b::", "::", {"a", "b", ""}},
      {"a:b", "::", {"a:b"}},
      {"abc", "", {"abc"}},  // no separator: the whole text
      {"", "", {""}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GameUtils::split(c.text, c.separator), c.pieces)
        << '"' << c.text << "\" at \"" << c.separator << '"';
  }
}

TEST(IntToStringTest, Decimal) {
  EXPECT_EQ(intToString(-7), "-7");
  EXPECT_EQ(intToString(0), "0");
  EXPECT_EQ(intToString(INT_MAX), "2147483647");
  EXPECT_EQ(intToString(INT_MIN), "-2147483648");
}

// --- Screenshot ---

class GameUtilsScreenTest : public engine::testing::EngineTest {};

TEST_F(GameUtilsScreenTest, WithoutARunningSceneNothingIsAskedFor) {
  std::string path = "unchanged";
  EXPECT_FALSE(GameUtils::getScreenData(path));
  EXPECT_EQ(path, "unchanged");
  EXPECT_TRUE(logContains("getScreenData: no running scene to capture"));
}

TEST_F(GameUtilsScreenTest, ShotsAreNamedByTimeAndNeverShareAName) {
  runScene(engine::Scene::create());
  const std::regex pattern(R"(ScreenShot\d{14}(_\d+)?\.jpg)");
  std::string first;
  std::string second;
  ASSERT_TRUE(GameUtils::getScreenData(first)) << ::testing::PrintToString(logLines());
  ASSERT_TRUE(GameUtils::getScreenData(second));  // most likely within the same second
  EXPECT_TRUE(std::regex_match(first, pattern)) << first;
  EXPECT_TRUE(std::regex_match(second, pattern)) << second;
  EXPECT_NE(first, second);
  step();  // the files are written after the frame
  EXPECT_TRUE(std::filesystem::is_regular_file(writablePath() + first));
  EXPECT_TRUE(std::filesystem::is_regular_file(writablePath() + second));
  // A name already on disk is not reused either.
  std::string third;
  ASSERT_TRUE(GameUtils::getScreenData(third));
  EXPECT_NE(third, first);
  EXPECT_NE(third, second);
}

}  // namespace
