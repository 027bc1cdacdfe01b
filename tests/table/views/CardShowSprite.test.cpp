// Rows of played and leftover cards. The visible area is 1024 x 768 from the origin, so the
// centre c is (512, 384) and the bottom middle b is (512, 0). The fixture's small card is
// 93 x 108, so every card of a row is scaled by 62 / 93 = 2/3 and 81 / 108 = 3/4.
#include "table/CardShowSprite.h"

#include <gtest/gtest.h>

#include <vector>

#include "ViewFixture.h"
#include "table/ShowCardSprite.h"

namespace table_views_test {
namespace {

using engine::Size;
using engine::Vec2;

class CardShowSpriteTest : public ViewTest {
 protected:
  /// The row's cards in children order (z order, then arrival).
  static std::vector<ShowCardSprite*> cardsOf(const CardShowSprite* row) {
    return childrenOf<ShowCardSprite>(row);
  }
  static std::vector<int> idsOf(const CardShowSprite* row) {
    std::vector<int> ids;
    for (const ShowCardSprite* card : cardsOf(row)) ids.push_back(card->getCard());
    return ids;
  }
  static std::vector<bool> looksOf(const CardShowSprite* row) {
    std::vector<bool> looks;
    for (const ShowCardSprite* card : cardsOf(row)) looks.push_back(card->isLaiziLook());
    return looks;
  }
};

TEST_F(CardShowSpriteTest, AClassicPlayOfFiveOnTheLeftIsOneRowHighestFirst) {
  // 3, 4, 5, 6, 7 in mixed suits: ids 3, 17, 31, 45, 7.
  CardShowSprite* row = CardShowSprite::create({3, 17, 31, 45, 7}, kPosShangjia, false, -1, -1);
  EXPECT_EQ(row->getTag(), 445);
  EXPECT_EQ(row->getContentSize(), Size(174.f, 81.f));  // 28 x 4 + 62
  EXPECT_TRUE(cardsOf(row).empty());                    // built on entering
  scene_->addChild(row);
  EXPECT_EQ(row->getPosition(), Vec2(392.f, 407.f));  // c + (-120, 23)
  EXPECT_EQ(row->getAnchorPoint(), Vec2(0.5f, 0.5f));
  EXPECT_EQ(idsOf(row), (std::vector<int>{7, 45, 31, 17, 3}));
  const std::vector<ShowCardSprite*> cards = cardsOf(row);
  for (std::size_t j = 0; j < cards.size(); ++j) {
    SCOPED_TRACE(j);
    EXPECT_EQ(cards[j]->getPosition(), Vec2(31.f + 28.f * static_cast<float>(j), 40.5f));
    EXPECT_EQ(cards[j]->getLocalZOrder(), 700 + static_cast<int>(j));
    EXPECT_FLOAT_EQ(cards[j]->getScaleX(), 2.f / 3.f);
    EXPECT_FLOAT_EQ(cards[j]->getScaleY(), 0.75f);
    EXPECT_FALSE(cards[j]->isLaiziLook());
  }
}

TEST_F(CardShowSpriteTest, RowsStandInFrontOfTheirSeat) {
  struct Case {
    EPosition seat;
    bool leftover;
    Vec2 position;
  };
  const Case cases[] = {
      {kPosShangjia, false, {392.f, 407.f}},  // c + (-120, 23)
      {kPosXiajia, false, {632.f, 407.f}},    // c + (120, 23)
      {kPosSelf, false, {512.f, 280.f}},      // b + (0, 280)
      {kPosShangjia, true, {212.f, 564.f}},   // c + (-300, 180)
      {kPosXiajia, true, {812.f, 564.f}},     // c + (300, 180)
      {kPosSelf, true, {100.f, 50.f}},        // where the layer put it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.seat << (c.leftover ? " leftover" : " play"));
    CardShowSprite* row = CardShowSprite::create({9, 10}, c.seat, c.leftover, -1, -1);
    row->setPosition(100.f, 50.f);
    scene_->addChild(row);
    EXPECT_EQ(row->getPosition(), c.position);
  }
}

TEST_F(CardShowSpriteTest, TheOwnTwelveCardPlayStaysOnOneRow370Wide) {
  const std::vector<int> play = {3, 4, 5, 6, 7, 8, 16, 17, 18, 19, 20, 21};  // 3..8 in two suits
  CardShowSprite* row = CardShowSprite::create(play, kPosSelf, false, -1, -1);
  EXPECT_EQ(row->getContentSize(), Size(370.f, 81.f));  // 28 x 11 + 62
  scene_->addChild(row);
  const std::vector<ShowCardSprite*> cards = cardsOf(row);
  ASSERT_EQ(cards.size(), 12u);
  EXPECT_EQ(cards.front()->getPosition(), Vec2(31.f, 40.5f));
  EXPECT_EQ(cards.back()->getPosition(), Vec2(339.f, 40.5f));
  EXPECT_EQ(cards.back()->getLocalZOrder(), 711);
}

TEST_F(CardShowSpriteTest, ASideSeatsFourteenLeftoverCardsFillTwoLinesTheLowerDrawnOver) {
  // Ids 1..14: the whole first suit and the ace of the second. Highest first: the two (2),
  // the aces (1, then 14 in play order), then king (13) down to the 3.
  std::vector<int> hand;
  for (int id = 1; id <= 14; ++id) hand.push_back(id);
  CardShowSprite* row = CardShowSprite::create(hand, kPosShangjia, true, -1, -1);
  EXPECT_EQ(row->getContentSize(), Size(314.f, 129.f));
  scene_->addChild(row);
  EXPECT_EQ(row->getPosition(), Vec2(212.f, 564.f));
  EXPECT_EQ(idsOf(row), (std::vector<int>{2, 1, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3}));
  const std::vector<ShowCardSprite*> cards = cardsOf(row);
  for (std::size_t j = 0; j < cards.size(); ++j) {
    SCOPED_TRACE(j);
    const bool lower = j >= 10;
    const float column = static_cast<float>(lower ? j - 10 : j);
    EXPECT_EQ(cards[j]->getPosition(), Vec2(31.f + 28.f * column, lower ? 40.5f : 88.5f));
    EXPECT_EQ(cards[j]->getLocalZOrder(),
              (lower ? 710 : 700) + static_cast<int>(j));  // 720.. below
  }
}

TEST_F(CardShowSpriteTest, ElevenCardsOnARightSeatAlsoTakeTwoLines) {
  std::vector<int> play = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
  CardShowSprite* row = CardShowSprite::create(play, kPosXiajia, false, -1, -1);
  EXPECT_EQ(row->getContentSize(), Size(314.f, 129.f));
  CardShowSprite* ten =
      CardShowSprite::create({3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, kPosXiajia, false, -1, -1);
  EXPECT_EQ(ten->getContentSize(), Size(314.f, 81.f));  // 28 x 9 + 62 = 314 on one line
}

TEST_F(CardShowSpriteTest, IdsOutsideOneToFiftyFourAreLeftOutWithALogLine) {
  CardShowSprite* row = CardShowSprite::create({3, 0, 99, 17}, kPosXiajia, false, -1, -1);
  EXPECT_EQ(row->getContentSize(), Size(90.f, 81.f));  // two cards
  scene_->addChild(row);
  EXPECT_EQ(idsOf(row), (std::vector<int>{17, 3}));
  EXPECT_EQ(logCount("CardShowSprite: invalid card 0 left out"), 1u);
  EXPECT_EQ(logCount("CardShowSprite: invalid card 99 left out"), 1u);
}

TEST_F(CardShowSpriteTest, AnEmptyRowIsHarmless) {
  CardShowSprite* row = CardShowSprite::create({}, kPosSelf, false, 7, -1);
  scene_->addChild(row);
  EXPECT_TRUE(cardsOf(row).empty());
}

// --- wildcards --------------------------------------------------------------------------------

TEST_F(CardShowSpriteTest, AWildcardIsShownAsTheCardItStandsFor) {
  struct Case {
    const char* what;
    std::vector<int> play;
    int laizi;
    std::vector<int> shown;   // children order, highest point first
    std::vector<bool> looks;  // the wildcard look, same order
  };
  const Case cases[] = {
      // 7 wild (id 7). A 7 of suit 2 (20) with the 9 of suit 2 (22): the reading gives
      // true cards [22, 9]; 9 is not in the play, so the 7 shows as the 9 of suit 1.
      {"pair of a wild 7 and a 9", {20, 22}, 7, {9, 22}, {true, false}},
      // With the natural 9 of suit 1 the true cards are [9, 9]: the repeated 9 takes 9, then
      // the next suit's 22; 9 is in the play, so 22 stands in for the 7.
      {"pair of a wild 7 and the suit-1 9", {20, 9}, 7, {22, 9}, {true, false}},
      // 9 wild (id 22): 3, 4, 6, 7 and a 9 read as the straight 3..7, the 9 standing for a 5.
      {"straight with a wild 9",
       {3, 4, 6, 7, 22},
       22,
       {7, 6, 5, 4, 3},
       {false, false, true, false, false}},
      // Four wildcards alone keep their faces and all wear the look; no classification.
      {"four wild 7s", {7, 20, 33, 46}, 7, {7, 20, 33, 46}, {true, true, true, true}},
      {"one wild 7", {46}, 7, {46}, {true}},
      // No wildcard in the game: a negative card, or a value that is not a card.
      {"classic", {20, 7}, -1, {20, 7}, {false, false}},
      {"wildcard 0 is none", {20, 7}, 0, {20, 7}, {false, false}},
      // A play without a wild card is left as it is.
      {"no wildcard in the play", {3, 16}, 7, {3, 16}, {false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CardShowSprite* row = CardShowSprite::create(c.play, kPosSelf, false, c.laizi, -1);
    scene_->addChild(row);
    EXPECT_EQ(idsOf(row), c.shown);
    EXPECT_EQ(looksOf(row), c.looks);
  }
}

TEST_F(CardShowSpriteTest, AMarkedCardWearsTheWildcardMarkAndRank) {
  CardShowSprite* row = CardShowSprite::create({20, 22}, kPosSelf, false, 7, -1);
  scene_->addChild(row);
  const std::vector<ShowCardSprite*> cards = cardsOf(row);
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_NE(pictureOf(cards[0], "laizi.png"), nullptr);
  EXPECT_NE(pictureOf(cards[0], "card_laizi_09.png"), nullptr);
  EXPECT_NE(pictureOf(cards[1], "card_pic_2.png"), nullptr);
  EXPECT_NE(pictureOf(cards[1], "card_black_09.png"), nullptr);
}

TEST_F(CardShowSpriteTest, SubstitutesAreTheTrueCardsNotInThePlay) {
  struct Case {
    std::vector<int> play;
    std::vector<int> trueCards;
    std::vector<int> substitutes;
  };
  const Case cases[] = {
      {{20, 22}, {22, 9}, {9}},
      {{20, 9}, {9, 9}, {22}},
      {{3, 4, 6, 7, 22}, {3, 4, 6, 7, 5}, {5}},
      // A value seen five times: the four suits of its rank (5, 18, 31, 44), then nothing.
      {{}, {5, 5, 5, 5, 5}, {5, 18, 31, 44}},
      // The four ids of a rank are r + 13j from the first suit: 50 (a queen) gives 11, then 24.
      {{}, {50, 50}, {11, 24}},
      {{1, 2}, {1, 2}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.trueCards));
    EXPECT_EQ(CardShowSprite::findLaizi(c.play, c.trueCards), c.substitutes);
  }
}

TEST_F(CardShowSpriteTest, EnteringAgainBuildsNoSecondRow) {
  CardShowSprite* row = CardShowSprite::create({3, 4}, kPosSelf, false, -1, -1);
  enterTwice(row);
  EXPECT_EQ(cardsOf(row).size(), 2u);
}

}  // namespace
}  // namespace table_views_test
