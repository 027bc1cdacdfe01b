// The own hand's cards: faces, raising, the mask, the visible edge, and picking cards by tap
// and slide on a row laid out by hand.
//
// The row of most tests: five cards 126 x 172 at x = 200 + 50 i, y 131 (z 800 + i). Worked by
// hand: card i spans x 137 + 50 i .. 263 + 50 i and y 45..217; its visible part ends where the
// next card starts, at 187 + 50 i, and the last card is whole up to 463. So the visible parts
// are [137, 187) [187, 237) [237, 287) [287, 337) [337, 463).
#include "table/CardSprite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ViewFixture.h"
#include "bench/table/HandWorkload.h"

namespace table_views_test {
namespace {

using engine::Vec2;
using table_workloads::HandTable;

class CardSpriteTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    table_ = HandTable::create();
    scene_->addChild(table_);
  }

  void dealFive() { table_workloads::dealRow(table_, {3, 4, 5, 6, 7}, 200.f, 50.f); }

  /// Which of the row's cards stand pulled, as a string of 0 and 1 (slot 0 first).
  [[nodiscard]] std::string pulled() const {
    std::string flags;
    for (int slot = 0; slot < 20 && table_->card(slot) != nullptr; ++slot)
      flags += table_->card(slot)->isPulled() ? '1' : '0';
    return flags;
  }
  [[nodiscard]] std::string masks() const {
    std::string flags;
    for (int slot = 0; slot < 20 && table_->card(slot) != nullptr; ++slot) {
      const engine::Node* mask = table_->card(slot)->getChildByTag(CardSprite::kTagMask);
      flags += mask != nullptr && mask->isVisible() ? '1' : '0';
    }
    return flags;
  }
  /// Lets the raise animations end, so that the next touch reaches every card.
  void settle() { advance(0.2f); }
  [[nodiscard]] int selectSounds() const {
    int count = 0;
    for (const std::string& file : effectFiles()) count += file == "SpecSelectCard.mp3" ? 1 : 0;
    return count;
  }

  HandTable* table_ = nullptr;
};

// --- faces ---------------------------------------------------------------------------------------

struct FaceCase {
  int card;
  const char* suitPicture;  // child 201, or null for a joker
  const char* rankPicture;  // child 202, or the joker's whole face
};

TEST_F(CardSpriteTest, FaceShowsSuitAndRankOrTheJokersWholeFace) {
  // suit = (id - 1) / 13 + 1, rank = (id - 1) % 13 + 1; red labels for suits 1 and 3.
  const FaceCase cases[] = {
      {1, "card_pic_1.png", "card_red_01.png"},     // ace, suit 1
      {13, "card_pic_1.png", "card_red_13.png"},    // king, suit 1
      {14, "card_pic_2.png", "card_black_01.png"},  // ace, suit 2
      {26, "card_pic_2.png", "card_black_13.png"},  // king, suit 2
      {27, "card_pic_3.png", "card_red_01.png"},    // ace, suit 3
      {41, "card_pic_4.png", "card_black_02.png"},  // two, suit 4
      {52, "card_pic_4.png", "card_black_13.png"},  // king, suit 4
      {53, nullptr, "card_53.png"},
      {54, nullptr, "card_54.png"},
  };
  for (const FaceCase& c : cases) {
    SCOPED_TRACE(c.card);
    CardSprite* card = CardSprite::create(c.card, true, false, false);
    EXPECT_TRUE(shows(card, "card_bk.png"));
    EXPECT_EQ(card->getChildrenCount(), 0u);  // the face comes on entering
    scene_->addChild(card);
    if (c.suitPicture == nullptr) {
      ASSERT_EQ(card->getChildrenCount(), 1u);
      engine::Sprite* face = pictureOf(card, c.rankPicture);
      ASSERT_NE(face, nullptr);
      EXPECT_EQ(face->getPosition(), Vec2(63.f, 86.f));  // the card's centre
      EXPECT_EQ(face->getLocalZOrder(), 1);
      continue;
    }
    ASSERT_EQ(card->getChildrenCount(), 2u);
    engine::Sprite* suit = spriteByTag(card, CardSprite::kTagSuit);
    engine::Sprite* rank = spriteByTag(card, CardSprite::kTagRank);
    ASSERT_NE(suit, nullptr);
    ASSERT_NE(rank, nullptr);
    EXPECT_TRUE(shows(suit, c.suitPicture));
    EXPECT_EQ(suit->getPosition(), Vec2(25.f, 98.f));
    EXPECT_EQ(suit->getLocalZOrder(), 2);
    EXPECT_TRUE(shows(rank, c.rankPicture));
    EXPECT_EQ(rank->getPosition(), Vec2(25.f, 133.f));
    EXPECT_EQ(rank->getLocalZOrder(), 3);
  }
}

TEST_F(CardSpriteTest, AMissingPictureIsSkippedWithALogLineAndTheCardStillWorks) {
  dropFrame("card_pic_3.png");
  CardSprite* card = CardSprite::create(30, true, false, false);  // a four of suit 3
  scene_->addChild(card);
  EXPECT_EQ(card->getChildByTag(CardSprite::kTagSuit), nullptr);
  EXPECT_TRUE(shows(spriteByTag(card, CardSprite::kTagRank), "card_red_04.png"));
  EXPECT_EQ(logCount("missing frame card_pic_3.png"), 1u);
  EXPECT_EQ(roomQuits(), 0);
}

TEST_F(CardSpriteTest, AMissingBlankFrameGivesAnEmptyCardNotNull) {
  dropFrame("card_bk.png");
  CardSprite* card = CardSprite::create(5, true, false, false);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->getSpriteFrame(), nullptr);
  EXPECT_EQ(card->getContentSize(), engine::Size(0.f, 0.f));
  EXPECT_TRUE(logContains("card_bk.png"));
  scene_->addChild(card);  // entering, touching and sizing an empty card is harmless
  card->setCanSelect(true);
  tap(Vec2(0.f, 0.f));
  card->caclVisibleRect();
  EXPECT_FALSE(card->isPulled());
}

TEST_F(CardSpriteTest, AnIdOutsideOneToFiftyFourShowsNoFaceReportsAndLeavesTheTable) {
  int expectedQuits = 0;
  for (int id : {0, 55, -3}) {
    SCOPED_TRACE(id);
    Tencent::MtaServiceCC::clearRecordedCalls();
    CardSprite* card = CardSprite::create(id, true, false, false);
    scene_->addChild(card);
    EXPECT_EQ(card->getChildrenCount(), 0u);
    EXPECT_TRUE(shows(card, "card_bk.png"));
    EXPECT_EQ(
        Tencent::MtaServiceCC::getRecordedLines(),
        std::vector<std::string>{"trackCustomKVEvent CardException error=invalid card m_iPoker"});
    EXPECT_EQ(roomQuits(), ++expectedQuits);
  }
}

TEST_F(CardSpriteTest, EnteringTwiceAddsOneFaceAndOneListener) {
  CardSprite* card = CardSprite::create(8, true, false, false);
  enterTwice(card);
  EXPECT_EQ(card->getChildrenCount(), 2u);
  EXPECT_EQ(card->getSceneGraphListenerCount(), 1);
}

TEST_F(CardSpriteTest, AnUntouchableCardRegistersNoListener) {
  CardSprite* card = CardSprite::create(8, false, false, false);
  scene_->addChild(card);
  EXPECT_EQ(card->getSceneGraphListenerCount(), 0);
}

// --- the wildcard look ------------------------------------------------------------------------

TEST_F(CardSpriteTest, TheWildcardLookReplacesSuitAndRankOfCardsOfTheWildPoint) {
  // Wildcard: the 7 of suit 1 (id 7, point 7). The 7 of suit 2 (id 20) takes the look; the 8 of
  // suit 2 (id 21) and a joker do not.
  CardSprite* seven = CardSprite::create(20, true, false, false);
  CardSprite* eight = CardSprite::create(21, true, false, false);
  CardSprite* joker = CardSprite::create(53, true, false, false);
  for (CardSprite* card : {seven, eight, joker}) {
    scene_->addChild(card);
    card->changeLaiziShow(7);
  }
  ASSERT_EQ(seven->getChildrenCount(), 2u);
  EXPECT_TRUE(seven->isLaiziShow());
  EXPECT_TRUE(shows(spriteByTag(seven, CardSprite::kTagSuit), "laizi.png"));
  EXPECT_EQ(spriteByTag(seven, CardSprite::kTagSuit)->getPosition(), Vec2(26.f, 98.f));
  EXPECT_EQ(spriteByTag(seven, CardSprite::kTagSuit)->getLocalZOrder(), 2);
  EXPECT_TRUE(shows(spriteByTag(seven, CardSprite::kTagRank), "card_laizi_07.png"));
  EXPECT_EQ(spriteByTag(seven, CardSprite::kTagRank)->getPosition(), Vec2(26.f, 133.f));
  EXPECT_EQ(spriteByTag(seven, CardSprite::kTagRank)->getLocalZOrder(), 3);

  EXPECT_FALSE(eight->isLaiziShow());
  EXPECT_TRUE(shows(spriteByTag(eight, CardSprite::kTagSuit), "card_pic_2.png"));
  EXPECT_TRUE(shows(spriteByTag(eight, CardSprite::kTagRank), "card_black_08.png"));
  EXPECT_FALSE(joker->isLaiziShow());
  EXPECT_EQ(joker->getChildrenCount(), 1u);

  seven->changeLaiziShow(7);  // again: still one mark and one label
  EXPECT_EQ(seven->getChildrenCount(), 2u);
}

TEST_F(CardSpriteTest, AWildcardLookGivenBeforeEnteringIsDrawnWithTheFace) {
  CardSprite* two = CardSprite::create(15, true, false, false);  // the 2 of suit 2
  two->changeLaiziShow(41);                                      // the 2 of suit 4 is wild
  scene_->addChild(two);
  EXPECT_EQ(two->getChildrenCount(), 2u);
  EXPECT_TRUE(shows(spriteByTag(two, CardSprite::kTagSuit), "laizi.png"));
  EXPECT_TRUE(shows(spriteByTag(two, CardSprite::kTagRank), "card_laizi_02.png"));
}

// --- raising and the mask ---------------------------------------------------------------------

TEST_F(CardSpriteTest, PulledStandsTwentyPointsHigherAtOnceOrOverATwelfthOfASecond) {
  CardSprite* card = CardSprite::create(9, true, false, false);
  card->setPosition(300.f, 131.f);
  scene_->addChild(card);

  card->setPulled(true, false);
  EXPECT_EQ(card->getPosition(), Vec2(300.f, 151.f));
  EXPECT_TRUE(card->isPulled());
  card->setPulled(false, false);
  EXPECT_EQ(card->getPosition(), Vec2(300.f, 131.f));

  card->setPulled(true, true);
  EXPECT_TRUE(card->isPulled());
  step();
  EXPECT_GT(card->getPositionY(), 131.f);
  EXPECT_LT(card->getPositionY(), 151.f);
  advance(0.1f);
  EXPECT_EQ(card->getPosition(), Vec2(300.f, 151.f));
  EXPECT_EQ(card->getNumberOfRunningActions(), 0u);

  // Putting it down mid-raise stops the raise and goes straight down.
  card->setPulled(false, true);
  step();
  card->setPulled(true, false);
  step();
  EXPECT_EQ(card->getPosition(), Vec2(300.f, 151.f));
}

TEST_F(CardSpriteTest, TheMaskIsOneChildAtTheCentre) {
  CardSprite* card = CardSprite::create(9, true, false, false);
  scene_->addChild(card);
  card->setMask(false);
  EXPECT_EQ(card->getChildByTag(CardSprite::kTagMask), nullptr);  // made at its first use
  card->setMask(true);
  card->setMask(true);
  ASSERT_NE(spriteByTag(card, CardSprite::kTagMask), nullptr);
  EXPECT_TRUE(shows(spriteByTag(card, CardSprite::kTagMask), "card_mask.png"));
  EXPECT_EQ(spriteByTag(card, CardSprite::kTagMask)->getPosition(), Vec2(63.f, 86.f));
  EXPECT_EQ(spriteByTag(card, CardSprite::kTagMask)->getLocalZOrder(), 30);
  EXPECT_EQ(card->getChildrenCount(), 3u);
  EXPECT_TRUE(card->isMaskShown());
  EXPECT_TRUE(spriteByTag(card, CardSprite::kTagMask)->isVisible());
  card->setMask(false);
  EXPECT_FALSE(card->isMaskShown());
  EXPECT_FALSE(spriteByTag(card, CardSprite::kTagMask)->isVisible());
  card->setMask(true);
  EXPECT_EQ(card->getChildrenCount(), 3u);
  EXPECT_TRUE(spriteByTag(card, CardSprite::kTagMask)->isVisible());
}

// --- the visible edge -------------------------------------------------------------------------

TEST_F(CardSpriteTest, VisibleEdgeEndsWhereTheNextCardStarts) {
  dealFive();
  const float rights[] = {187.f, 237.f, 287.f, 337.f, 463.f};
  for (int slot = 0; slot < 5; ++slot) {
    SCOPED_TRACE(slot);
    EXPECT_FLOAT_EQ(table_->card(slot)->getVisibleRight(), rights[slot]);
    EXPECT_EQ(table_->card(slot)->hasLeftNeighbour(), slot > 0);
    EXPECT_EQ(table_->card(slot)->hasRightNeighbour(), slot < 4);
  }
}

TEST_F(CardSpriteTest, VisibleEdgeIgnoresSlotsTheLayerHoldsEmpty) {
  dealFive();
  table_->cards[2] = 0;  // its sprite is still there, but the hand no longer holds the card
  table_->card(1)->caclVisibleRect();
  // Card 1 (x 250) ends at 313; the next held card, slot 3, starts at 287.
  EXPECT_FLOAT_EQ(table_->card(1)->getVisibleRight(), 287.f);
}

TEST_F(CardSpriteTest, VisibleEdgeOutsideATableLayerLogsAndKeepsTheEntryValue) {
  engine::Node* plainNode = engine::Node::create();
  scene_->addChild(plainNode);
  CardSprite* card = CardSprite::create(9, true, false, false);
  card->setPosition(300.f, 131.f);
  plainNode->addChild(card, 801, 801);
  card->caclVisibleRect();
  EXPECT_EQ(logCount("Can't find card BaseGameLayer "), 1u);
  EXPECT_FLOAT_EQ(card->getVisibleRight(), 363.f);  // 300 + 126 / 2, set on entering
  EXPECT_EQ(card->getTargetPosition(), Vec2(300.f, 131.f));
}

// --- taps -------------------------------------------------------------------------------------

TEST_F(CardSpriteTest, ATapTogglesTheCardWhoseVisiblePartHoldsIt) {
  dealFive();
  struct TapCase {
    Vec2 point;
    const char* pulledAfter;
  };
  const TapCase cases[] = {
      {{160.f, 100.f}, "10000"},  // card 0's uncovered part
      {{250.f, 100.f}, "00100"},  // card 1's covered part: the covering card 2 toggles
      {{187.f, 100.f}, "01000"},  // the boundary belongs to the card on top
      {{462.f, 100.f}, "00001"},  // the last card is visible to its right edge
      {{300.f, 217.f}, "00010"},  // the top edge counts
      {{300.f, 45.f}, "00010"},   // and the bottom edge
      {{300.f, 218.f}, "00000"},  // above the cards
      {{136.f, 100.f}, "00000"},  // left of the row
      {{463.f, 100.f}, "00000"},  // right of the row
  };
  for (const TapCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
    for (int slot = 0; slot < 5; ++slot) table_->card(slot)->setPulled(false, false);
    const int soundsBefore = selectSounds();
    const int removalsBefore = table_->norulesRemovals;
    tap(c.point);
    settle();
    EXPECT_EQ(pulled(), c.pulledAfter);
    const int toggles = std::string(c.pulledAfter).find('1') == std::string::npos ? 0 : 1;
    EXPECT_EQ(selectSounds() - soundsBefore, toggles);
    EXPECT_EQ(table_->norulesRemovals - removalsBefore, toggles);
  }
}

TEST_F(CardSpriteTest, ASecondTapPutsThePulledCardDownAgain) {
  dealFive();
  tap(Vec2(160.f, 100.f));
  settle();
  EXPECT_EQ(table_->card(0)->getPosition(), Vec2(200.f, 151.f));
  tap(Vec2(160.f, 140.f));  // the raised card's part now reaches higher
  settle();
  EXPECT_EQ(pulled(), "00000");
  EXPECT_EQ(table_->card(0)->getPosition(), Vec2(200.f, 131.f));
}

TEST_F(CardSpriteTest, ATouchThatStartsWhileACardMovesIsIgnoredByThatCardForTheWholeGesture) {
  dealFive();
  table_->card(2)->setPulled(true, true);  // moving for 1/12 s
  touchBegan(Vec2(160.f, 100.f));
  advance(0.2f);  // the move is over before the gesture ends
  touchMoved(Vec2(300.f, 100.f));
  touchEnded(Vec2(360.f, 100.f));
  settle();
  // The slide 160 -> 360 covers every card (see the slide test); card 2 keeps its state.
  EXPECT_EQ(pulled(), "11111");
  tap(Vec2(250.f, 100.f));
  settle();
  EXPECT_EQ(pulled(), "11011");  // it answers the next gesture
}

TEST_F(CardSpriteTest, AnUnselectableCardIgnoresTouches) {
  dealFive();
  table_->card(2)->setCanSelect(false);
  tap(Vec2(250.f, 100.f));
  settle();
  EXPECT_EQ(pulled(), "00000");
  slide(Vec2(160.f, 100.f), Vec2(360.f, 100.f));
  settle();
  EXPECT_EQ(pulled(), "11011");
}

TEST_F(CardSpriteTest, TwoQuickTapsOnTheTablePutEveryPulledCardDown) {
  dealFive();
  struct DoubleTapCase {
    Vec2 point;
    int64_t gapMillis;
    bool putsDown;
  };
  const DoubleTapCase cases[] = {
      {{500.f, 400.f}, 50, true},   {{500.f, 400.f}, 99, true},
      {{500.f, 400.f}, 100, false}, {{202.f, 400.f}, 10, false},  // x must lie beyond 202
      {{500.f, 350.f}, 10, false},                                // y must lie beyond 350
  };
  for (const DoubleTapCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.point.x << "," << c.point.y << " after " << c.gapMillis << " ms");
    table_->card(1)->setPulled(true, false);
    table_->card(3)->setPulled(true, false);
    s_nowMillis += 10'000;  // far from any earlier tap
    tap(c.point);
    settle();
    EXPECT_EQ(pulled(), "01010");  // one tap alone puts nothing down
    s_nowMillis += c.gapMillis;
    tap(c.point);
    settle();
    EXPECT_EQ(pulled(), c.putsDown ? "00000" : "01010");
  }
  EXPECT_EQ(selectSounds(), 0);
}

// --- slides -----------------------------------------------------------------------------------

TEST_F(CardSpriteTest, ASlideTogglesEveryCardItCrossesAndSlidingBackPutsThemDown) {
  dealFive();
  slide(Vec2(160.f, 100.f), Vec2(360.f, 100.f));  // from the first card onto the fifth
  settle();
  EXPECT_EQ(pulled(), "11111");
  EXPECT_EQ(masks(), "00000");
  EXPECT_EQ(selectSounds(), 0);
  // Only the card under the end point takes the invalid-play picture away.
  EXPECT_EQ(table_->norulesRemovals, 1);

  slide(Vec2(360.f, 100.f), Vec2(160.f, 100.f));  // back over the raised cards
  settle();
  EXPECT_EQ(pulled(), "00000");
}

TEST_F(CardSpriteTest, ASlideTogglesOnlyTheCardsBetweenItsEnds) {
  dealFive();
  struct SlideCase {
    Vec2 from;
    Vec2 to;
    const char* pulledAfter;
  };
  // Worked by hand with the covering rule: |centre - mid| <= |span| / 2 + half, where a card's
  // centre and half come from its visible part ([137, 187) gives 162 and 25).
  const SlideCase cases[] = {
      {{160.f, 100.f}, {240.f, 100.f}, "11100"},  // mid 200, 40 + 25: card 3 (312) is 112 away
      {{160.f, 100.f},
       {191.f, 100.f},
       "11000"},  // 31 points: mid 175.5, 15 + 25 reaches card 1 (212)
      {{300.f, 100.f}, {420.f, 100.f}, "00011"},  // rightwards from card 3 to card 4
      {{420.f, 100.f}, {250.f, 100.f}, "00111"},  // leftwards
      {{160.f, 100.f}, {190.f, 100.f}, "00000"},  // exactly 30 points: neither slide nor tap
      {{160.f, 100.f}, {260.f, 220.f}, "00000"},  // 120 points high: nothing
      {{160.f, 100.f}, {260.f, 219.f}, "11100"},  // 119 points high still slides
  };
  for (const SlideCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y);
    for (int slot = 0; slot < 5; ++slot) table_->card(slot)->setPulled(false, false);
    slide(c.from, c.to);
    settle();
    EXPECT_EQ(pulled(), c.pulledAfter);
  }
}

TEST_F(CardSpriteTest, TheMaskMarksTheCardsASlidePassesAndGoesAtTheEnd) {
  dealFive();
  touchBegan(Vec2(160.f, 100.f));
  touchMoved(Vec2(175.f, 100.f));  // 15 points: too short to count
  EXPECT_EQ(masks(), "00000");
  touchMoved(Vec2(210.f, 100.f));  // card 0 (started there) and card 1 (under the finger)
  EXPECT_EQ(masks(), "11000");
  touchMoved(Vec2(260.f, 100.f));  // card 2 under the finger; card 1 crossed
  EXPECT_EQ(masks(), "11100");
  touchMoved(Vec2(250.f, 100.f));  // back a little: the mask stays on every card passed
  EXPECT_EQ(masks(), "11100");
  touchEnded(Vec2(260.f, 100.f));
  EXPECT_EQ(masks(), "00000");
  settle();
  EXPECT_EQ(pulled(), "11100");
}

TEST_F(CardSpriteTest, AShortDragMasksTheCardUnderTheFingerAndCountsAsATapWhereItEnds) {
  dealFive();
  touchBegan(Vec2(170.f, 100.f));  // on card 0
  touchMoved(Vec2(195.f, 100.f));  // 25 points, onto card 1
  EXPECT_EQ(masks(), "11000");
  touchEnded(Vec2(195.f, 100.f));
  settle();
  EXPECT_EQ(masks(), "00000");
  EXPECT_EQ(pulled(), "01000");
  EXPECT_EQ(selectSounds(), 1);
}

TEST_F(CardSpriteTest, ACancelledTouchClearsTheMaskAndTogglesNothing) {
  dealFive();
  touchBegan(Vec2(160.f, 100.f));
  touchMoved(Vec2(260.f, 100.f));
  EXPECT_NE(masks(), "00000");
  touchCancelled(Vec2(260.f, 100.f));
  settle();
  EXPECT_EQ(masks(), "00000");
  EXPECT_EQ(pulled(), "00000");
}

TEST_F(CardSpriteTest, LeavingTheStageMidGestureClearsTheMask) {
  dealFive();
  touchBegan(Vec2(160.f, 100.f));
  touchMoved(Vec2(260.f, 100.f));
  table_->retain();
  table_->removeFromParentAndCleanup(false);
  EXPECT_EQ(masks(), "00000");
  table_->release();
}

}  // namespace
}  // namespace table_views_test
