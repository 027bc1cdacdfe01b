// The small face-up cards: ShowCardSprite (rows) and SmallCardSprite (bottom cards, wildcard
// indicator) draw the same face, tested through both.
#include <gtest/gtest.h>

#include <string>

#include "ViewFixture.h"
#include "table/ShowCardSprite.h"
#include "table/SmallCardSprite.h"

namespace table_views_test {
namespace {

using engine::Vec2;

class SmallCardsTest : public ViewTest {
 protected:
  /// A small card of either class, or null.
  SmallCardBase* make(bool showCard, int card, bool laiziLook) {
    if (showCard) return ShowCardSprite::create(card, laiziLook);
    return SmallCardSprite::create(card, laiziLook);
  }
};

// One child sprite the card is expected to have; the single `scale` is checked on both axes.
struct PictureRow {
  const char* frame;
  Vec2 position;
  float scale;
  int z;
};

// Only the first `count` entries of `pictures` are filled. A joker's second entry has a null
// `frame`, which must not reach `pictureOf`, since that builds a std::string from it.
struct SmallFaceCase {
  int card;
  bool laiziLook;
  PictureRow pictures[2];
  int count;
};

TEST_F(SmallCardsTest, FaceShowsTheMarkAndRankAtThreeQuartersOrTheWholeJoker) {
  // The picture numbers follow the id in steps of 13: 40 = 1 + 3 x 13 gives mark 4 and rank 01, 25
  // = 12 + 13 gives mark 2 and rank 12. Joker 53 asks for the wildcard look and still expects its
  // plain whole face, though `isLaiziLook` must report true.
  const SmallFaceCase cases[] = {
      {1,
       false,
       {{"card_pic_1.png", {15.f, 25.f}, 0.75f, 2}, {"card_red_01.png", {15.f, 53.f}, 0.75f, 3}},
       2},
      {40,
       false,
       {{"card_pic_4.png", {15.f, 25.f}, 0.75f, 2}, {"card_black_01.png", {15.f, 53.f}, 0.75f, 3}},
       2},
      {25,
       false,
       {{"card_pic_2.png", {15.f, 25.f}, 0.75f, 2}, {"card_black_12.png", {15.f, 53.f}, 0.75f, 3}},
       2},
      // The wildcard look: the mark at full size, the wildcard rank label.
      {27,
       true,
       {{"laizi.png", {15.f, 25.f}, 1.f, 2}, {"card_laizi_01.png", {15.f, 53.f}, 0.75f, 3}},
       2},
      // A joker: the whole small face at the centre of the 93 x 108 blank card.
      {54, false, {{"card_54_s.png", {46.5f, 54.f}, 1.f, 1}, {}}, 1},
      {53, true, {{"card_53_s.png", {46.5f, 54.f}, 1.f, 1}, {}}, 1},
  };
  for (bool showCard : {true, false}) {
    for (const SmallFaceCase& c : cases) {
      SCOPED_TRACE(testing::Message()
                   << (showCard ? "ShowCardSprite " : "SmallCardSprite ") << c.card);
      SmallCardBase* card = make(showCard, c.card, c.laiziLook);
      ASSERT_NE(card, nullptr);
      EXPECT_TRUE(shows(card, "card_bk_s.png"));
      EXPECT_EQ(card->getCard(), c.card);
      EXPECT_EQ(card->isLaiziLook(), c.laiziLook);
      // A created card has no children yet; the face is expected only once the card enters the
      // running scene, so the count is checked before and after `addChild`.
      EXPECT_EQ(card->getChildrenCount(), 0u);
      scene_->addChild(card);
      ASSERT_EQ(card->getChildrenCount(), static_cast<std::size_t>(c.count));
      for (int k = 0; k < c.count; ++k) {
        const PictureRow& row = c.pictures[k];
        // Null also when two children show the same frame, so a picture drawn twice fails here.
        engine::Sprite* picture = pictureOf(card, row.frame);
        ASSERT_NE(picture, nullptr) << row.frame;
        EXPECT_EQ(picture->getPosition(), row.position);
        EXPECT_FLOAT_EQ(picture->getScaleX(), row.scale);
        EXPECT_FLOAT_EQ(picture->getScaleY(), row.scale);
        EXPECT_EQ(picture->getLocalZOrder(), row.z);
        EXPECT_EQ(picture->getTag(), engine::Node::INVALID_TAG);
      }
    }
  }
}

TEST_F(SmallCardsTest, AnIdOutsideOneToFiftyFourIsRefusedWithALogLine) {
  for (int id : {0, 55, -1}) {
    SCOPED_TRACE(id);
    // Emptied for each id, so the counts of 1 below belong to this id alone.
    clearLog();
    EXPECT_EQ(ShowCardSprite::create(id, false), nullptr);
    EXPECT_EQ(SmallCardSprite::create(id, true), nullptr);
    EXPECT_EQ(logCount("ShowCardSprite: invalid card " + std::to_string(id)), 1u);
    EXPECT_EQ(logCount("SmallCardSprite: invalid card " + std::to_string(id)), 1u);
  }
  // Checked after the loop, so it covers all six refusals: a bad id must not make the host close
  // the table connection.
  EXPECT_EQ(roomQuits(), 0);
}

TEST_F(SmallCardsTest, MissingPicturesGiveAnEmptyCardAndSkippedChildren) {
  // Card 5 needs mark 1 and rank red_05. With the background and the rank gone, the mark is the
  // one child left.
  dropFrame("card_bk_s.png");
  dropFrame("card_red_05.png");
  SmallCardSprite* card = SmallCardSprite::create(5, false);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->getSpriteFrame(), nullptr);
  scene_->addChild(card);
  EXPECT_EQ(card->getChildrenCount(), 1u);
  EXPECT_NE(pictureOf(card, "card_pic_1.png"), nullptr);
  EXPECT_EQ(logCount("missing frame card_red_05.png"), 1u);
}

TEST_F(SmallCardsTest, EnteringAgainAddsNoSecondFace) {
  SmallCardSprite* card = SmallCardSprite::create(5, false);
  // The card leaves the stage without cleanup and keeps its children, so building the face again
  // on the second entry would give 4 instead of 2.
  enterTwice(card);
  EXPECT_EQ(card->getChildrenCount(), 2u);
}

}  // namespace
}  // namespace table_views_test
