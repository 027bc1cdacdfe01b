// LoadingBar: percent kept in 0..100 and the bar picture spanning that share from its end.
#include "engine/ui/LoadingBar.h"

#include <cmath>
#include <limits>

#include "tests/engine/support/WidgetTestSupport.h"
#include "engine/sprites/Scale9Sprite.h"

namespace engine::ui {
namespace {

using engine::testing::WidgetTest;

TEST_F(WidgetTest, LoadingBarSpansItsPercentFromTheChosenEnd) {
  LoadingBar* bar = LoadingBar::create(picture("bar.png", 200, 20), 30.f);
  EXPECT_EQ(bar->getContentSize(), Size(200.f, 20.f));
  Scale9Sprite* picture = bar->getVirtualRenderer();
  // From the left: anchored at the left edge, 30 % of 200 = 60 wide (scaled 60 / 200).
  EXPECT_EQ(picture->getAnchorPoint(), Vec2(0.f, 0.5f));
  EXPECT_EQ(picture->getPosition(), Vec2(0.f, 10.f));
  EXPECT_FLOAT_EQ(picture->getScaleX(), 0.3f);
  bar->setDirection(LoadingBar::Direction::RIGHT);
  EXPECT_EQ(picture->getAnchorPoint(), Vec2(1.f, 0.5f));
  EXPECT_EQ(picture->getPosition(), Vec2(200.f, 10.f));
  bar->setScale9Enabled(true);
  EXPECT_EQ(picture->getContentSize(), Size(60.f, 20.f));
  EXPECT_FLOAT_EQ(picture->getScaleX(), 1.f);
}

TEST_F(WidgetTest, LoadingBarPercentStaysInRange) {
  LoadingBar* bar = LoadingBar::create();
  const struct {
    float given;
    float kept;
  } cases[] = {{50.f, 50.f}, {-5.f, 0.f}, {140.f, 100.f},
               {std::numeric_limits<float>::quiet_NaN(), 0.f}};
  for (const auto& c : cases) {
    bar->setPercent(c.given);
    EXPECT_FLOAT_EQ(bar->getPercent(), c.kept);
  }
}

}  // namespace
}  // namespace engine::ui
