// The figures: the own figure's pictures and its tap, the mood animations frame by frame, the
// cloud, and the player-info popup's texts. Times are worked from 0.22 s a mood frame (a smile
// or cry holds its first frame 1 s and goes at 2.5 s) and 0.12 s a cloud frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/GameUtils.h"
#include "engine/label/Label.h"
#include "table/AnimateCloud.h"
#include "table/AvatarAnimate.h"
#include "table/PlayerLayer.h"
#include "table/SelfSprite.h"
#include "tests/table/parts/PartsFixture.h"

namespace {

// Adds to the shared fixture a node that carries a mood or a cloud and a reader for label texts.
// The animations take themselves off their parent when they end, so an empty holder is how the
// tests see that one has gone.
class AvatarsTest : public parts_test::PartsTest {
 protected:
  /// A figure of 100 x 100 at (300, 300) on the scene, to hold a mood.
  engine::Node* figure() {
    engine::Node* node = engine::Node::create();
    // The size matters: a mood places itself at the holder's centre, here (50, 50).
    node->setContentSize(engine::Size(100.f, 100.f));
    node->setPosition(engine::Vec2(300.f, 300.f));
    scene_->addChild(node);
    return node;
  }

  // The texts keep the order in which the labels are found, which the check of the second text as
  // the coins line relies on.
  static std::vector<std::string> labelTexts(const engine::Node* parent) {
    std::vector<std::string> texts;
    for (auto* label : childrenOf<engine::Label>(parent)) texts.push_back(label->getString());
    return texts;
  }
};

TEST_F(AvatarsTest, TheOwnFigureShowsItsPictureByRoleAndSex) {
  struct Case {
    bool male;
    int role;  // -1 before the landlord is known, 1 landlord, 0 farmer
    const char* picture;
  };
  for (const Case& c : std::vector<Case>{{true, -1, "boy.png"},
                                         {false, -1, "girl.png"},
                                         {true, 1, "m_dizhu.png"},
                                         {false, 1, "f_dizhu.png"},
                                         {true, 0, "m_nongming.png"},
                                         {false, 0, "f_nongming.png"}}) {
    // Role -1 takes the overload without a role, which is the figure shown before the landlord is
    // known. The other rows pass whether the player is the landlord.
    SelfSprite* sprite =
        c.role < 0 ? SelfSprite::create(c.male) : SelfSprite::create(c.male, c.role == 1);
    ASSERT_NE(sprite, nullptr) << c.picture;
    EXPECT_TRUE(shows(sprite, c.picture)) << c.picture;
  }
  // Comes after the loop, because the loop's second row needs this frame. Without its picture the
  // figure isn't created at all: the result is null and the log names the missing frame, so
  // callers must be ready for null.
  engine::SpriteFrameCache::getInstance()->removeSpriteFrameByName("girl.png");
  EXPECT_EQ(SelfSprite::create(false), nullptr);
  EXPECT_TRUE(logContains("SelfSprite: missing frame girl.png"));
}

TEST_F(AvatarsTest, AMaleLandlordsNormalMoodPlaysFourFramesOnceAndGoes) {
  engine::Node* holder = figure();
  AvatarAnimate* mood = AvatarAnimate::create(true, true, kAvatarNormal, kPosSelf);
  ASSERT_NE(mood, nullptr);
  EXPECT_TRUE(shows(mood, "dizhu_normal01.png"));  // already before it enters
  holder->addChild(mood);
  // Checked after the mood is added, since the centre depends on the parent's size.
  EXPECT_EQ(mood->getPosition(), engine::Vec2(50.f, 50.f));
  // The own seat's mood is not mirrored, unlike the right seat's in the next test.
  EXPECT_FALSE(mood->isFlippedX());
  // Frame k is up from (k - 1) x 0.22 s; the four end at 0.88 s.
  const std::vector<std::pair<float, const char*>> timeline = {{0.11f, "dizhu_normal01.png"},
                                                               {0.22f, "dizhu_normal02.png"},
                                                               {0.22f, "dizhu_normal03.png"},
                                                               {0.22f, "dizhu_normal04.png"}};
  // Starting at 0.11 s and moving on by 0.22 s puts each check in the middle of a frame (0.11,
  // 0.33, 0.55, 0.77 s), where small rounding errors in the time can't pick the neighbouring
  // frame.
  for (const auto& [seconds, frame] : timeline) {
    advance(seconds);
    EXPECT_TRUE(shows(mood, frame)) << frame;
  }
  advance(0.2f);  // 0.97 s
  EXPECT_TRUE(holder->getChildren().empty());
}

// The loop starts after the held second, and one round of five frames takes 1.1 s: frame 2 is up
// from 1.22 to 1.44 s, frame 5 from 1.88 to 2.10 s, then frame 1 again. The end at 2.5 s doesn't
// wait for a round to finish; it falls in the second one.
TEST_F(AvatarsTest, AFemaleFarmersCryHoldsOneSecondThenLoopsItsFiveFramesUntilTwoAndAHalf) {
  engine::Node* holder = figure();
  AvatarAnimate* mood = AvatarAnimate::create(false, false, kAvatarCry, kPosXiajia);
  ASSERT_NE(mood, nullptr);
  holder->addChild(mood);
  EXPECT_TRUE(mood->isFlippedX());  // the right seat's mood is mirrored
  advance(0.9f);
  EXPECT_TRUE(shows(mood, "fnongming_cry01.png"));
  // The rest of the held second, the loop's own first frame, then half of the second.
  advance(0.1f + 0.22f + 0.11f);  // 1.33 s: the second frame
  EXPECT_TRUE(shows(mood, "fnongming_cry02.png"));
  advance(0.66f);  // 1.99 s: the fifth
  EXPECT_TRUE(shows(mood, "fnongming_cry05.png"));
  advance(0.12f);  // 2.11 s: round again
  EXPECT_TRUE(shows(mood, "fnongming_cry01.png"));
  advance(0.3f);  // 2.41 s: still there
  EXPECT_EQ(mood->getParent(), holder);
  advance(0.15f);  // 2.56 s
  EXPECT_TRUE(holder->getChildren().empty());
}

// The number of frames differs from set to set, from 2 to 5, so it can't be assumed from the mood
// alone: a cry has 4 frames except the female farmer's, which has 5.
TEST_F(AvatarsTest, EachFigureAndMoodHasItsFrameSet) {
  struct Case {
    bool male, landlord;
    EAvatarType mood;
    const char* first;
    int count;
  };
  for (const Case& c : std::vector<Case>{{true, true, kAvatarNormal, "dizhu_normal01.png", 4},
                                         {true, true, kAvatarSmile, "dizhu_smile01.png", 5},
                                         {true, true, kAvatarCry, "dizhu_cry01.png", 4},
                                         {true, false, kAvatarNormal, "nongming_normal01.png", 3},
                                         {true, false, kAvatarSmile, "nongming_smile01.png", 2},
                                         {true, false, kAvatarCry, "nongming_cry01.png", 4},
                                         {false, true, kAvatarNormal, "fdizhu_normal01.png", 2},
                                         {false, true, kAvatarSmile, "fdizhu_smile01.png", 2},
                                         {false, true, kAvatarCry, "fdizhu_cry01.png", 4},
                                         {false, false, kAvatarNormal, "fnongming_normal01.png", 3},
                                         {false, false, kAvatarSmile, "fnongming_smile01.png", 2},
                                         {false, false, kAvatarCry, "fnongming_cry01.png", 5}}) {
    // The mood is never added to a node, so its first picture must be set by create itself. The
    // count is asked from framesOf because no animation runs here.
    AvatarAnimate* mood = AvatarAnimate::create(c.male, c.landlord, c.mood, kPosShangjia);
    ASSERT_NE(mood, nullptr) << c.first;
    EXPECT_TRUE(shows(mood, c.first));
    EXPECT_EQ(AvatarAnimate::framesOf(c.male, c.landlord, c.mood).count, c.count) << c.first;
  }
}

// 7 x 0.12 = 0.84 s. The checks fall in the middle of the first, fourth (0.36 to 0.48 s) and
// seventh frames, and the last one just after the end.
TEST_F(AvatarsTest, TheCloudPlaysSevenFramesInPointEightFourSeconds) {
  engine::Node* holder = figure();
  AnimateCloud* cloud = AnimateCloud::create();
  ASSERT_NE(cloud, nullptr);
  holder->addChild(cloud);
  EXPECT_TRUE(shows(cloud, "cloud_01.png"));
  advance(0.06f + 0.12f * 3);  // 0.42 s: the fourth frame
  EXPECT_TRUE(shows(cloud, "cloud_04.png"));
  advance(0.36f);  // 0.78 s: the seventh
  EXPECT_TRUE(shows(cloud, "cloud_07.png"));
  advance(0.1f);  // 0.88 s
  EXPECT_TRUE(holder->getChildren().empty());
}

TEST_F(AvatarsTest, AShortTapOnTheOwnFigureOpensTheOwnRecordButNotADragOrATapOnACard) {
  NormalGameLayer* layer = addLayer();
  engine::Node* self = layer->getChildByTag(BaseGameLayer::kTagSelf);
  ASSERT_NE(dynamic_cast<SelfSprite*>(self), nullptr);
  // Left-bottom + (100 x 0.5 - 5, 100 x 0.5 + 40).
  EXPECT_EQ(self->getPosition(), engine::Vec2(45.f, 90.f));
  // Counts afresh on each call, so it can be asked before and after a touch.
  const auto popups = [&] { return childrenOf<PlayerLayer>(layer).size(); };

  // The limit itself already counts as a drag: exactly 20 points opens nothing.
  slide(engine::Vec2(20.f, 90.f), engine::Vec2(40.f, 90.f));  // 20 points: a drag
  EXPECT_EQ(popups(), 0u);
  // 19 points across and 10 up make about 21.5 in a straight line, yet this is still a tap. The
  // movement is therefore not measured by its straight length, and a change to that would break
  // this check.
  slide(engine::Vec2(20.f, 90.f), engine::Vec2(39.f, 100.f));  // 19 points: a tap
  // The next line takes the first popup, which would be undefined if there were none.
  ASSERT_EQ(popups(), 1u);
  const std::vector<std::string> texts = labelTexts(childrenOf<PlayerLayer>(layer).front());
  ASSERT_EQ(texts.size(), 5u);
  EXPECT_EQ(texts[1], "土豪金：5000");
  EXPECT_EQ(effectFiles().back(), "SpecOk.mp3");
}

TEST_F(AvatarsTest, ATapWhereAnOwnCardLiesOverTheFigureOpensNothing) {
  NormalGameLayer* layer = dealtLayer(0, seventeenCards());
  engine::Node* self = layer->getChildByTag(BaseGameLayer::kTagSelf);
  ASSERT_NE(self, nullptr);
  // The first card moved so that its box covers the figure's right half.
  CardSprite* card = ownCard(layer, 0);
  ASSERT_NE(card, nullptr);
  // Moved right by half its own width, the card has its left edge on the figure's centre: a point
  // 10 to the right lies under the card, a point 10 to the left doesn't.
  card->setPosition(self->getPosition() + engine::Vec2(card->getContentSize().width / 2.f, 0.f));
  const engine::Vec2 point = self->getPosition() + engine::Vec2(10.f, 0.f);
  tap(point);
  EXPECT_TRUE(childrenOf<PlayerLayer>(layer).empty());
  // Shows that the first tap failed because of the card and not because the figure had stopped
  // answering.
  tap(self->getPosition() - engine::Vec2(10.f, 0.f));  // the half no card covers
  EXPECT_EQ(childrenOf<PlayerLayer>(layer).size(), 1u);
}

TEST_F(AvatarsTest, ThePopupShowsNameCoinsRankAndRatesWithFullWidthSigns) {
  SPlayerinfo player;
  player.nickname = "阿强";
  player.score = -25;
  player.wincount = 3;
  player.runcount = 1;
  player.totalcount = 8;
  EXPECT_EQ(PlayerLayer::nicknameText(player), "昵\u3000称：阿强");
  EXPECT_EQ(PlayerLayer::coinsText(player), "土豪金：-25");  // signed, never a huge number
  EXPECT_EQ(PlayerLayer::winRateText(player), "胜\u3000率：37.50％");
  EXPECT_EQ(PlayerLayer::runRateText(player), "逃跑率：12.50％");
  EXPECT_EQ(PlayerLayer::levelText(player), "级\u3000别：" + GameUtils::caclLevel(-25));
  // With no games played there is nothing to divide by, and both rates must show 0.00 although the
  // win and run counts are still 3 and 1.
  player.totalcount = 0;
  EXPECT_EQ(PlayerLayer::winRateText(player), "胜\u3000率：0.00％");
  EXPECT_EQ(PlayerLayer::runRateText(player), "逃跑率：0.00％");
}

TEST_F(AvatarsTest, ThePopupLaysItsLabelsOutAndClosesOnATouchOutsideItsPanel) {
  PlayerLayer* popup = PlayerLayer::create();
  SPlayerinfo player;
  player.nickname = "n";
  // The popup is filled before it joins the scene, so its labels must not depend on being shown
  // first.
  popup->doShow(player);
  scene_->addChild(popup, 940);
  const auto labels = childrenOf<engine::Label>(popup);
  ASSERT_EQ(labels.size(), 5u);
  // Visible centre (512, 384) + (-240, dy) for dy 100, 50, 0, -50, -100.
  for (std::size_t i = 0; i < labels.size(); ++i) {
    // The rows run down from y 484 to 284 in steps of 50. The left-middle anchor makes every text
    // start at x 272 whatever its length.
    EXPECT_EQ(labels[i]->getPosition(), engine::Vec2(272.f, 484.f - 50.f * static_cast<float>(i)));
    EXPECT_EQ(labels[i]->getAnchorPoint(), engine::Vec2(0.f, 0.5f));
  }
  // The panel: 760 x 460 at 0.55 x 0.45 -> 418 x 207 around the centre.
  tap(engine::Vec2(512.f + 200.f, 384.f + 100.f));  // inside
  // Twice the closing delay of 0.1 s, so a touch inside the panel that wrongly closed the popup
  // would show by now.
  advance(0.2f);
  EXPECT_EQ(popup->getParent(), scene_);
  tap(engine::Vec2(512.f + 215.f, 384.f));  // outside (418 / 2 = 209)
  advance(0.05f);
  EXPECT_EQ(popup->getParent(), scene_);  // goes 0.1 s later
  advance(0.1f);
  // Searches the scene instead of asking the popup for its parent, since a popup taken off the
  // scene may already be freed.
  EXPECT_TRUE(childrenOf<PlayerLayer>(scene_).empty());
}

}  // namespace
