// The play effects over a 1024 x 768 visible area: c = (512, 384), right = (1024, 384),
// left = (0, 384), top = (512, 768). Frames are 1/60 s, so times are sampled between frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ViewFixture.h"
#include "engine/label/Label.h"
#include "table/BalanceAnimLayer.h"
#include "table/BetSprite.h"
#include "table/BombAnimate.h"
#include "table/BombLayer.h"
#include "table/PlaneLayer.h"
#include "table/PlaneSmokeAnimate.h"
#include "table/SuperBombAnimate.h"
#include "table/SuperBombLayer.h"

namespace table_views_test {
namespace {

using engine::Vec2;

// Plays each effect on simulated time and checks where its pictures are, which frame they show,
// which sound was played and when the effect leaves the stage. A test creates a layer or sprite,
// adds it to scene_, which starts its sound and movement, and then samples it with advanceTo().
// Times are counted from the start of the test and kept in elapsed_, so they must rise within a
// test. Departure is checked by counting nodes of a type, because a pointer to an effect that has
// gone may no longer be valid.
class EffectsTest : public ViewTest {
 protected:
  void advanceTo(float seconds) {
    // Turns the absolute time into the span that advance() needs: from 0.25 to 0.55 it steps 0.3
    // s.
    advance(seconds - elapsed_);
    elapsed_ = seconds;
  }
  template <typename T>
  [[nodiscard]] std::size_t countOnStage() const {
    return childrenOf<T>(scene_).size();
  }
  template <typename T>
  static T* only(const engine::Node* parent) {
    // Gives null for none and also for several, so a non-null result proves that there is exactly
    // one.
    const std::vector<T*> found = childrenOf<T>(parent);
    return found.size() == 1 ? found.front() : nullptr;
  }
  // For positions sampled during a move, where the frame reached may lie slightly off the computed
  // moment; positions at rest are compared exactly.
  static void expectNear(const Vec2& actual, const Vec2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.5f);
    EXPECT_NEAR(actual.y, expected.y, 0.5f);
  }

  float elapsed_ = 0.f;
};

// --- bomb, rocket, plane ----------------------------------------------------------------------

TEST_F(EffectsTest, ABombFallsFromBeyondTheRightEdgeToTheCentreAndGoesAfterTwoSeconds) {
  BombLayer* layer = BombLayer::create();
  ASSERT_NE(layer, nullptr);
  // The order is already set by create(), so the layer can be added below without naming one.
  EXPECT_EQ(layer->getLocalZOrder(), 870);
  EXPECT_EQ(SuperBombLayer::create()->getLocalZOrder(), 870);
  EXPECT_EQ(PlaneLayer::create()->getLocalZOrder(), 870);
  scene_->addChild(layer);
  // Three layers have been created but one sound is listed: it is played when a layer enters the
  // stage, not when it is made.
  EXPECT_EQ(effectFiles(), std::vector<std::string>{"Special_Bomb.mp3"});
  BombAnimate* bomb = only<BombAnimate>(layer);
  ASSERT_NE(bomb, nullptr);
  EXPECT_EQ(bomb->getLocalZOrder(), 1);
  EXPECT_EQ(bomb->getPosition(), Vec2(1124.f, 784.f));  // (right.x + 200 / 2, right.y + 400)
  // Half of a 0.5 s fall: (1124 + 512) / 2 = 818 and (784 + 384) / 2 = 584.
  advanceTo(0.25f);
  expectNear(bomb->getPosition(), Vec2(818.f, 584.f));  // half-way on a straight line
  advanceTo(0.55f);
  EXPECT_EQ(bomb->getPosition(), Vec2(512.f, 384.f));
  // One look on each side of the two seconds pins the moment at which the layer goes.
  advanceTo(1.95f);
  EXPECT_EQ(countOnStage<BombLayer>(), 1u);
  advanceTo(2.05f);
  EXPECT_EQ(countOnStage<BombLayer>(), 0u);
}

TEST_F(EffectsTest, TheBombPlaysFourteenFramesOnceAndRemovesItself) {
  BombLayer* layer = BombLayer::create();
  scene_->addChild(layer, 870);
  BombAnimate* bomb = only<BombAnimate>(layer);
  ASSERT_NE(bomb, nullptr);
  // The bomb takes itself off its layer, which could free it; this reference keeps the pointer
  // usable for the getParent() check.
  bomb->retain();
  // 0.12 s a frame: frame k shows from 0.12 (k - 1); the 14 frames end at 1.68 s.
  const std::pair<float, const char*> samples[] = {
      {0.06f, "bomb01.png"}, {0.18f, "bomb02.png"}, {0.9f, "bomb08.png"}, {1.62f, "bomb14.png"}};
  for (const auto& [at, frame] : samples) {
    SCOPED_TRACE(at);
    advanceTo(at);
    EXPECT_TRUE(shows(bomb, frame));
  }
  advanceTo(1.75f);
  // The frames end at 1.68 s, before the layer's own two seconds are up.
  EXPECT_EQ(bomb->getParent(), nullptr);
  EXPECT_EQ(countOnStage<BombLayer>(), 1u);  // the layer keeps its own time
  bomb->release();
}

TEST_F(EffectsTest, TwoBombsInARowOverlapAndEachGoesTwoSecondsAfterItStarted) {
  scene_->addChild(BombLayer::create(), 870);
  advanceTo(0.5f);
  scene_->addChild(BombLayer::create(), 870);
  EXPECT_EQ(countOnStage<BombLayer>(), 2u);
  // The first bomb is now 2.1 s old and gone, the second only 1.6 s old; at 2.6 the second has
  // passed its two seconds too.
  advanceTo(2.1f);
  EXPECT_EQ(countOnStage<BombLayer>(), 1u);
  advanceTo(2.6f);
  EXPECT_EQ(countOnStage<BombLayer>(), 0u);
  EXPECT_EQ(effectFiles(), (std::vector<std::string>{"Special_Bomb.mp3", "Special_Bomb.mp3"}));
}

TEST_F(EffectsTest, TheRocketIsTwiceItsSizeAndDropsFromAboveTheTopEdge) {
  SuperBombLayer* layer = SuperBombLayer::create();
  ASSERT_NE(layer, nullptr);
  scene_->addChild(layer, 870);
  EXPECT_EQ(effectFiles(), std::vector<std::string>{"Special_Bomb.mp3"});
  SuperBombAnimate* rocket = only<SuperBombAnimate>(layer);
  ASSERT_NE(rocket, nullptr);
  EXPECT_FLOAT_EQ(rocket->getScaleX(), 2.f);
  EXPECT_FLOAT_EQ(rocket->getScaleY(), 2.f);
  EXPECT_EQ(rocket->getPosition(), Vec2(512.f, 1068.f));  // (top.x, top.y + 300)
  // The rocket's frames are numbered from 06, so this is its first picture.
  EXPECT_TRUE(shows(rocket, "super06.png"));
  advanceTo(0.55f);
  EXPECT_EQ(rocket->getPosition(), Vec2(512.f, 384.f));
  // Frames 06 to 19 are fourteen; at 0.12 s each the last shows from 1.56 to 1.68 s.
  advanceTo(1.62f);
  EXPECT_TRUE(shows(rocket, "super19.png"));
  advanceTo(1.95f);
  EXPECT_EQ(countOnStage<SuperBombLayer>(), 1u);
  advanceTo(2.05f);
  EXPECT_EQ(countOnStage<SuperBombLayer>(), 0u);
}

TEST_F(EffectsTest, ThePlaneCrossesTheScreenWithItsSmokeAndTheLayerGoesOnArrival) {
  PlaneLayer* layer = PlaneLayer::create();
  ASSERT_NE(layer, nullptr);
  scene_->addChild(layer, 870);
  EXPECT_EQ(effectFiles(), std::vector<std::string>{"Special_plane.mp3"});
  PlaneSmokeAnimate* smoke = only<PlaneSmokeAnimate>(layer);
  ASSERT_NE(smoke, nullptr);
  EXPECT_EQ(smoke->getPosition(), Vec2(1224.f, 484.f));  // (right.x + 200, right.y + 100)
  // The plane is a child of the smoke: it is carried along by the smoke's movement, and its
  // position is given in the smoke's space.
  engine::Sprite* plane = pictureOf(smoke, "plane.png");
  ASSERT_NE(plane, nullptr);
  EXPECT_EQ(plane->getPosition(), Vec2(-60.f, 0.f));  // half the plane's width ahead
  EXPECT_EQ(plane->getLocalZOrder(), 1);
  // The first leg lasts 0.4 s, so this is its middle: (1224 + 712) / 2 = 968 and (484 + 384) / 2 =
  // 434.
  advanceTo(0.2f);
  expectNear(smoke->getPosition(),
             Vec2(968.f, 434.f));  // half-way to (c.x + 200, c.y) = (712, 384)
  // The second leg runs from 0.4 to 1.6 s, so its middle is at 1.0, with x at 712 - 456 = 256.
  advanceTo(1.0f);
  expectNear(smoke->getPosition(), Vec2(712.f - 912.f / 2.f, 384.f));  // half-way to (-200, 384)
  // The layer has no time beyond the flight: it is still there just before 1.6 s, when the smoke
  // arrives, and gone just after.
  advanceTo(1.55f);
  EXPECT_EQ(countOnStage<PlaneLayer>(), 1u);
  advanceTo(1.65f);
  EXPECT_EQ(countOnStage<PlaneLayer>(), 0u);
}

TEST_F(EffectsTest, TheSmokeRepeatsItsThreeFrames) {
  scene_->addChild(PlaneLayer::create(), 870);
  PlaneSmokeAnimate* smoke = only<PlaneSmokeAnimate>(only<PlaneLayer>(scene_));
  ASSERT_NE(smoke, nullptr);
  // Three frames of 0.12 s make a round of 0.36 s. At 0.42 the second round has begun; four rounds
  // take 1.44 s, so 1.50 is 0.06 into the fifth and shows the first frame again.
  const std::pair<float, const char*> samples[] = {{0.06f, "plane_smoke01.png"},
                                                   {0.18f, "plane_smoke02.png"},
                                                   {0.30f, "plane_smoke03.png"},
                                                   {0.42f, "plane_smoke01.png"},
                                                   {1.50f, "plane_smoke01.png"}};
  for (const auto& [at, frame] : samples) {
    SCOPED_TRACE(at);
    advanceTo(at);
    EXPECT_TRUE(shows(smoke, frame));
  }
}

// --- multiplier pop-up ------------------------------------------------------------------------

TEST_F(EffectsTest, AMultiplierOfTwelveShowsTwoDigitsThatShrinkAndGoAfterHalfASecond) {
  BetSprite* bet = BetSprite::create(12);
  ASSERT_NE(bet, nullptr);
  EXPECT_TRUE(shows(bet, "betchenyi.png"));
  scene_->addChild(bet, 4);
  EXPECT_EQ(bet->getPosition(), Vec2(352.f, 384.f));  // (c.x - 160, c.y)
  const auto* digits = dynamic_cast<const engine::Label*>(bet->getChildByTag(BetSprite::kTagLabel));
  ASSERT_NE(digits, nullptr);
  EXPECT_EQ(digits->getString(), "12");
  EXPECT_EQ(digits->getLabelType(), engine::Label::LabelType::CHARMAP);
  EXPECT_EQ(digits->getCharMapFile(), "num_leave.png");
  EXPECT_EQ(digits->getItemWidth(), 26);
  EXPECT_EQ(digits->getItemHeight(), 50);
  EXPECT_EQ(digits->getStartCharMap(), '0');
  EXPECT_EQ(digits->getAnchorPoint(), Vec2(0.3f, 0.3f));
  EXPECT_EQ(digits->getPosition(), Vec2(40.f, 18.f));
  EXPECT_FLOAT_EQ(digits->getScale(), 2.5f);
  advanceTo(0.25f);
  // Half-way through the half second the scale has lost 0.6 of its 2.5, which puts the end of an
  // even shrink at 1.3.
  EXPECT_NEAR(digits->getScale(), 1.9f, 0.01f);
  advanceTo(0.45f);
  EXPECT_EQ(countOnStage<BetSprite>(), 1u);
  advanceTo(0.55f);
  EXPECT_EQ(countOnStage<BetSprite>(), 0u);
}

// --- settlement banner ------------------------------------------------------------------------

TEST_F(EffectsTest, TheBannerShowsTheSideAndResultWithItsTune) {
  struct Case {
    EBalanceType type;
    const char* tune;
    const char* coin;
    const char* word;
    bool loss;
  };
  const Case cases[] = {
      {kBalanceDizhuWin, "MusicEx_Win.mp3", "goodcoin.png", "dizhu_win.png", false},
      {kBalanceDizhuLose, "MusicEx_Lose.mp3", "lose_coin.png", "dizhu_lose.png", true},
      {kBalanceNongminWin, "MusicEx_Win.mp3", "goodcoin.png", "nongming_win.png", false},
      {kBalanceNongminLose, "MusicEx_Lose.mp3", "lose_coin.png", "nongming_lose.png", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    // Sounds add up over the cases, so each banner is measured from the count before it.
    const std::size_t playsBefore = effectFiles().size();
    BalanceAnimLayer* banner = BalanceAnimLayer::create(c.type);
    ASSERT_NE(banner, nullptr);
    scene_->addChild(banner, 860);
    // Must hold before back() is read, which needs a list that is not empty; it also shows that
    // each banner plays exactly one tune.
    ASSERT_EQ(effectFiles().size(), playsBefore + 1);
    EXPECT_EQ(effectFiles().back(), c.tune);
    auto* coin = dynamic_cast<engine::Sprite*>(banner->getChildByTag(BalanceAnimLayer::kTagCoin));
    ASSERT_NE(coin, nullptr);
    EXPECT_TRUE(shows(coin, c.coin));
    EXPECT_EQ(coin->getLocalZOrder(), 5);
    // No frame is stepped in this test, so the coin is still where its drop begins.
    EXPECT_EQ(coin->getPosition(), Vec2(512.f, 1018.f));  // (top.x, top.y + 250)
    // In the coin's 240 x 250 space the middle is x 120.
    engine::Sprite* word = pictureOf(coin, c.word);
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(word->getPosition(), Vec2(120.f, 40.f));
    EXPECT_EQ(word->getLocalZOrder(), 0);
    if (c.loss) {
      // The word, the cloud and the rain; the count would catch a shine added to a loss.
      ASSERT_EQ(coin->getChildrenCount(), 3u);
      ASSERT_NE(pictureOf(coin, "lose_cloud.png"), nullptr);
      ASSERT_NE(pictureOf(coin, "lose_rain.png"), nullptr);
      EXPECT_EQ(pictureOf(coin, "lose_cloud.png")->getPosition(), Vec2(120.f, 220.f));
      EXPECT_EQ(pictureOf(coin, "lose_rain.png")->getPosition(), Vec2(120.f, 130.f));
    } else {
      // The word and the shine, with neither cloud nor rain.
      ASSERT_EQ(coin->getChildrenCount(), 2u);
      engine::Sprite* shine = pictureOf(coin, "winshine.png");
      ASSERT_NE(shine, nullptr);
      EXPECT_EQ(shine->getPosition(), Vec2(120.f, 125.f));
      // A negative order draws the shine behind the coin it belongs to.
      EXPECT_EQ(shine->getLocalZOrder(), -1);
    }
    banner->removeFromParent();
  }
}

TEST_F(EffectsTest, TheCoinDropsInSixTenthsTheShineTurnsAndTheBannerGoesAfterFourSeconds) {
  BalanceAnimLayer* banner = BalanceAnimLayer::create(kBalanceDizhuWin);
  scene_->addChild(banner, 860);
  engine::Node* coin = banner->getChildByTag(BalanceAnimLayer::kTagCoin);
  engine::Sprite* shine = pictureOf(coin, "winshine.png");
  ASSERT_NE(shine, nullptr);
  // Half of the 0.6 s drop: (1018 + 384) / 2 = 701.
  advanceTo(0.3f);
  expectNear(coin->getPosition(), Vec2(512.f, 701.f));  // half-way from 1018 to 384
  EXPECT_FLOAT_EQ(shine->getRotation(), 0.f);           // the shine waits 0.6 s
  advanceTo(0.65f);
  EXPECT_EQ(coin->getPosition(), Vec2(512.f, 384.f));
  // The turn starts at 0.6 s, so 1.7 s of its 3.4 s have passed and it stands at half of 180
  // degrees.
  advanceTo(2.3f);
  EXPECT_NEAR(shine->getRotation(), 90.f, 1.f);  // half of its 3.4 s turn
  // The wait and the turn add up to four seconds, so the shine is still turning when the banner
  // goes; here it stands near 177 degrees.
  advanceTo(3.95f);
  EXPECT_EQ(countOnStage<BalanceAnimLayer>(), 1u);
  EXPECT_NEAR(shine->getRotation(), 180.f * 3.35f / 3.4f, 1.f);  // 3.35 s of the turn
  advanceTo(4.05f);
  EXPECT_EQ(countOnStage<BalanceAnimLayer>(), 0u);
}

TEST_F(EffectsTest, ABannerOfAnUnknownTypeIsRefused) {
  // A value above the known types and a negative one: both give null and are logged with their
  // number.
  EXPECT_EQ(BalanceAnimLayer::create(static_cast<EBalanceType>(4)), nullptr);
  EXPECT_EQ(BalanceAnimLayer::create(static_cast<EBalanceType>(-1)), nullptr);
  EXPECT_EQ(logCount("BalanceAnimLayer: unknown balance type 4"), 1u);
  EXPECT_EQ(logCount("BalanceAnimLayer: unknown balance type -1"), 1u);
}

// --- missing pictures -------------------------------------------------------------------------

TEST_F(EffectsTest, WithoutItsFirstPictureNoEffectIsMade) {
  // Each dropped picture is the one its effect shows first, without which create() gives null; the
  // banner's is the coin, which depends on the result.
  dropFrame("bomb01.png");
  dropFrame("super06.png");
  dropFrame("plane_smoke01.png");
  dropFrame("betchenyi.png");
  dropFrame("lose_coin.png");
  EXPECT_EQ(BombLayer::create(), nullptr);
  EXPECT_EQ(BombAnimate::create(), nullptr);
  EXPECT_EQ(SuperBombLayer::create(), nullptr);
  EXPECT_EQ(SuperBombAnimate::create(), nullptr);
  EXPECT_EQ(PlaneLayer::create(), nullptr);
  EXPECT_EQ(PlaneSmokeAnimate::create(), nullptr);
  EXPECT_EQ(BetSprite::create(2), nullptr);
  EXPECT_EQ(BalanceAnimLayer::create(kBalanceNongminLose), nullptr);
  // Only the losing coin was dropped, so a winning banner can still be made.
  EXPECT_NE(BalanceAnimLayer::create(kBalanceNongminWin), nullptr);  // its coin is there
  EXPECT_EQ(logCount("BombLayer: missing frame bomb01.png"), 1u);
  EXPECT_EQ(logCount("BalanceAnimLayer: missing frame lose_coin.png"), 1u);
  // Even the banner that was made plays nothing, as it was never put on the stage.
  EXPECT_TRUE(playedEffects().empty());
}

TEST_F(EffectsTest, AMissingLaterPictureIsSkippedAndTheEffectRunsOn) {
  // None of these is the first picture of its effect: one is a frame within an animation, the
  // other two are pictures added to a coin or to the smoke.
  dropFrame("bomb07.png");
  dropFrame("lose_rain.png");
  dropFrame("plane.png");
  scene_->addChild(BombLayer::create(), 870);
  scene_->addChild(BalanceAnimLayer::create(kBalanceDizhuLose), 860);
  scene_->addChild(PlaneLayer::create(), 870);
  EXPECT_EQ(logCount("missing frame bomb07.png"), 1u);
  EXPECT_EQ(logCount("missing frame lose_rain.png"), 1u);
  EXPECT_EQ(logCount("missing frame plane.png"), 1u);
  // Just past the longest effect, the banner with its four seconds, so one look shows that all
  // three have ended on their own.
  advanceTo(4.1f);
  EXPECT_EQ(
      countOnStage<BombLayer>() + countOnStage<BalanceAnimLayer>() + countOnStage<PlaneLayer>(),
      0u);
}

}  // namespace
}  // namespace table_views_test
