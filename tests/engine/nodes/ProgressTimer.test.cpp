// ProgressTimer: normalised settings and the sprite's size, colour and opacity.
#include "engine/nodes/ProgressTimer.h"

#include "tests/engine/support/TestData.h"
#include "engine/sprites/Sprite.h"
#include "engine/testing/EngineTest.h"

namespace engine::testing {
namespace {

// Checks that ProgressTimer keeps its settings within range and stays in step with the sprite it
// shows. Size flows from the sprite to the timer, while colour and opacity flow from the timer to
// the sprite. The fixture writes a 64 x 32 image before each test, so sprites can be created from
// a real file.
class ProgressTimerTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    writeResource("atlas.png", readTestData("atlas.png"));
  }
};

TEST_F(ProgressTimerTest, TakesItsSpritesSizeAndStartsRadialAtZero) {
  ProgressTimer* timer = ProgressTimer::create(Sprite::create("atlas.png"));
  EXPECT_EQ(timer->getContentSize(), Size(64, 32));
  EXPECT_EQ(timer->getType(), ProgressTimer::Type::RADIAL);
  EXPECT_EQ(timer->getPercentage(), 0.f);
  EXPECT_EQ(timer->getMidpoint(), Vec2(0.5f, 0.5f));
  EXPECT_EQ(timer->getBarChangeRate(), Vec2(1, 1));
  EXPECT_EQ(timer->getAnchorPoint(), Vec2(0.5f, 0.5f));
  // A timer may exist without a sprite; it has zero size until setSprite gives it one.
  ProgressTimer* bare = ProgressTimer::create(nullptr);
  EXPECT_EQ(bare->getSprite(), nullptr);
  EXPECT_EQ(bare->getContentSize(), Size::ZERO);
  bare->setSprite(Sprite::create("atlas.png"));
  EXPECT_EQ(bare->getContentSize(), Size(64, 32));
}

TEST_F(ProgressTimerTest, SettersNormalise) {
  ProgressTimer* timer = ProgressTimer::create(nullptr);
  // Each pair is the value given and the value kept. NaN must become 0: stored as it is, it would
  // compare unequal to everything, itself included.
  const std::pair<float, float> percentages[] = {{-5, 0}, {0, 0}, {42.5f, 42.5f}, {100, 100}, {250, 100}, {NAN, 0}};
  for (auto [given, kept] : percentages) {
    timer->setPercentage(given);
    EXPECT_EQ(timer->getPercentage(), kept) << given;
  }
  // Each component is clamped to 0..1 separately, so a bad x does not disturb a good y.
  timer->setMidpoint(Vec2(-1, 2));
  EXPECT_EQ(timer->getMidpoint(), Vec2(0, 1));
  timer->setBarChangeRate(Vec2(0.25f, 3));
  EXPECT_EQ(timer->getBarChangeRate(), Vec2(0.25f, 1));
}

TEST_F(ProgressTimerTest, ColourAndOpacityReachTheSprite) {
  Sprite* sprite = Sprite::create("atlas.png");
  ProgressTimer* timer = ProgressTimer::create(sprite);
  timer->setColor(Color3B::RED);
  timer->setOpacity(7);
  EXPECT_EQ(sprite->getColor(), Color3B::RED);
  EXPECT_EQ(sprite->getOpacity(), 7);
}

}  // namespace
}  // namespace engine::testing
