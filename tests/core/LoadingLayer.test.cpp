/*
 * Checks the loading screen's layout, its random tip and its progress bar. The screen seeds the
 * process-wide lrand48 generator from the clock when shown, so the expected tip is computed by
 * repeating the same shuffle from the same second. That works only if the second is known, which
 * is why screens are shown through a helper that retries when the clock ticks over. Since the
 * generator is shared, computing an expected tip reseeds it too, and the order of draws and calls
 * in a test matters.
 */
#include "core/LoadingLayer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "core/AnimateLoading.h"
#include "engine/label/Label.h"
#include "engine/nodes/ProgressTimer.h"
#include "tests/core/support/ScreenFixture.h"

namespace {

// The tips as the screen must show them, in their unshuffled order.
const std::vector<std::string> kTips = {
    "地主说：纯癞子牌炸弹大于非癞子炸弹",
    "地主说：癞子场对决，冲击更高倍数",
    "地主说：非癞子炸弹大于癞子和非癞子组合炸弹",
    "地主说：给好友送金不会消耗自己的土豪金",
    "地主说：抢地主、加倍、明牌，倍数更高",
    "地主说：打出春天倍数翻倍",
    "地主说：每出一个炸弹，倍数翻倍",
    "地主说：双击桌面取消已选择的牌",
    "地主说：网络顺畅时打牌，体验更好",
    "地主说：断线后重新选择之前的场次可以重回",
    "地主说：打开“帮忙”页面给我们提意见",
    "地主说：进入高倍场，对局输赢更刺激",
    "地主说：游戏中离开，会由笨笨的机器人代打哦",
    "地主说：癞子牌可当任意牌(大小王除外)打出",
    "地主说：豆子不够啦，邀请好友来送豆吧",
    "地主说：活动中心里有精彩活动等你来呦",
    "地主说：微信登录豆豆再也不会掉了",
    "地主说：打牌的时候可以发表情动画啦",
};

/// The tip a showing seeded with `seconds` must pick: the list shuffled from the second position
/// on, each position i swapped with lrand48() % (i + 1) after srand48(seconds); the first wins.
std::string expectedTip(std::time_t seconds) {
  // This reseeds the generator for the whole process, so a test that wants the screen's next draw
  // must take it before calling here.
  srand48(static_cast<long>(seconds));
  std::vector<std::string> tips = kTips;
  // With 18 tips, i runs from 1 to 17, one draw each. At i = 1 an even draw swaps the first two
  // tips and an odd one leaves them; later steps can still replace the front whenever the
  // remainder is 0.
  for (std::size_t i = 1; i < tips.size(); ++i)
    std::swap(tips[i], tips[static_cast<std::size_t>(lrand48()) % (i + 1)]);
  return tips.front();
}

class LoadingLayerTest : public testing_support::ScreenTest {
 protected:
  /// Shows a loading screen within one clock second; `seconds` gets that second.
  LoadingLayer* showWithinOneSecond(std::time_t& seconds) {
    // One showing takes far less than a second, so a retry is rare and five in a row point to a
    // real problem.
    for (int attempt = 0; attempt < 5; ++attempt) {
      const std::time_t before = std::time(nullptr);
      LoadingLayer* screen = LoadingLayer::create();
      scene_->addChild(screen);
      // The screen read the clock between these two readings; if they agree, its seed was the same
      // second.
      if (std::time(nullptr) == before) {
        seconds = before;
        return screen;
      }
      screen->removeFromParentAndCleanup(true);  // crossed a second: the seed is unknown
    }
    // The fatal assertions cannot be used in a function that returns a value, so the failure is
    // recorded here and the callers stop on the null.
    ADD_FAILURE() << "the clock kept changing second";
    return nullptr;
  }

  static const engine::Label* tipOf(const LoadingLayer* screen) {
    const auto labels = childrenOf<engine::Label>(screen);
    // A second label counts as a failure too, as there would be no telling which one is the tip.
    return labels.size() == 1 ? labels[0] : nullptr;
  }
};

// Order and tag are already set by create, before the screen joins a scene.
TEST_F(LoadingLayerTest, IsCreatedAsScreen101) {
  LoadingLayer* screen = LoadingLayer::create();
  EXPECT_EQ(screen->getLocalZOrder(), 2);
  EXPECT_EQ(screen->getTag(), 101);
}

TEST_F(LoadingLayerTest, ShowsFrameBarTipAndSpinner) {
  std::time_t seconds = 0;
  LoadingLayer* screen = showWithinOneSecond(seconds);
  ASSERT_NE(screen, nullptr);

  // Centre (512, 384): frame (512, 264), bar 31 lower (512, 233), tip (512, 144), spinner (512, 454).
  const auto sprites = childrenOf<engine::Sprite>(screen);
  ASSERT_EQ(sprites.size(), 2u);  // the frame picture and the spinner
  EXPECT_TRUE(shows(sprites[0], "loading.png"));
  EXPECT_EQ(sprites[0]->getPosition(), engine::Vec2(512.f, 264.f));
  EXPECT_EQ(sprites[0]->getLocalZOrder(), 0);

  auto* bar = dynamic_cast<engine::ProgressTimer*>(screen->getChildByTag(211));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->getType(), engine::ProgressTimer::Type::BAR);
  EXPECT_TRUE(shows(bar->getSprite(), "loading_inner.png"));
  // Midpoint at the left and change along x only: the bar fills from its left edge at full height.
  EXPECT_EQ(bar->getMidpoint(), engine::Vec2(0.f, 0.f));
  EXPECT_EQ(bar->getBarChangeRate(), engine::Vec2(1.f, 0.f));
  // The bar starts at 10 percent, before any call to switchProgress.
  EXPECT_EQ(bar->getPercentage(), 10.f);
  EXPECT_EQ(bar->getPosition(), engine::Vec2(512.f, 233.f));
  EXPECT_EQ(bar->getLocalZOrder(), 1);

  const engine::Label* tip = tipOf(screen);
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->getString(), expectedTip(seconds));
  EXPECT_EQ(tip->getTTFConfig().fontFilePath, "Microsoft Yahei");
  EXPECT_EQ(tip->getTTFConfig().fontSize, 28.f);
  EXPECT_EQ(tip->getDimensions(), engine::Size(1024.f, 50.f));
  EXPECT_EQ(tip->getHorizontalAlignment(), engine::TextHAlignment::CENTER);
  EXPECT_EQ(tip->getVerticalAlignment(), engine::TextVAlignment::CENTER);
  EXPECT_EQ(tip->getColor(), (engine::Color3B{252, 236, 207}));
  EXPECT_EQ(tip->getPosition(), engine::Vec2(512.f, 144.f));
  EXPECT_EQ(tip->getLocalZOrder(), 2);

  auto* spinner = dynamic_cast<AnimateLoading*>(sprites[1]);
  ASSERT_NE(spinner, nullptr);
  EXPECT_EQ(spinner->getKind(), AnimateLoading::kKindSpinner);
  EXPECT_EQ(spinner->getPosition(), engine::Vec2(512.f, 454.f));
  EXPECT_EQ(spinner->getLocalZOrder(), 10);
}

TEST_F(LoadingLayerTest, TheTipFollowsTheClockSeed) {
  // The screen reseeds from the clock, so two showings in the same second show the same tip.
  std::time_t first = 0;
  LoadingLayer* one = showWithinOneSecond(first);
  ASSERT_NE(one, nullptr);
  // Taken right after the first showing, as the second one reseeds the generator.
  const long afterFirst = lrand48();
  std::time_t second = 0;
  LoadingLayer* two = showWithinOneSecond(second);
  ASSERT_NE(two, nullptr);
  // The two showings may fall in different seconds, and then their tips may differ; the check
  // against the second's own seed holds either way.
  if (first == second) {
    EXPECT_EQ(tipOf(one)->getString(), tipOf(two)->getString());
  }
  EXPECT_EQ(tipOf(two)->getString(), expectedTip(second));
  // The showing drew exactly 17 numbers after seeding: the next draw is the 18th.
  srand48(static_cast<long>(first));
  for (int draw = 0; draw < 17; ++draw) (void)lrand48();
  EXPECT_EQ(lrand48(), afterFirst);
}

TEST_F(LoadingLayerTest, SwitchProgressSetsTheBar) {
  std::time_t seconds = 0;
  LoadingLayer* screen = showWithinOneSecond(seconds);
  ASSERT_NE(screen, nullptr);
  auto* bar = dynamic_cast<engine::ProgressTimer*>(screen->getChildByTag(211));
  ASSERT_NE(bar, nullptr);
  for (int percent : {30, 50, 75, 100}) {
    // The value is there at once, without a frame in between.
    screen->switchProgress(percent);
    EXPECT_EQ(bar->getPercentage(), static_cast<float>(percent));
  }
}

TEST_F(LoadingLayerTest, SwitchProgressWithoutTheBarDoesNothing) {
  // A screen that has not entered a scene has no children yet, so there is no bar to set, and the
  // call must not build one.
  LoadingLayer* notShown = LoadingLayer::create();
  notShown->switchProgress(50);
  EXPECT_EQ(notShown->getChildrenCount(), 0u);

  std::time_t seconds = 0;
  LoadingLayer* screen = showWithinOneSecond(seconds);
  ASSERT_NE(screen, nullptr);
  // The removal may free the bar, so a pointer kept from the showing would dangle; the call has to
  // cope with the tag being absent and must not add a new bar.
  screen->removeChildByTag(211, true);
  const std::size_t children = screen->getChildrenCount();
  screen->switchProgress(75);
  EXPECT_EQ(screen->getChildrenCount(), children);
  EXPECT_EQ(screen->getChildByTag(211), nullptr);
}

}  // namespace
