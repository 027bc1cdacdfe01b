/*
 * Drives two kinds of loading sprite, a looping spinner and a small indicator, on the fixture's
 * scene with time that moves only when a test advances it. The first two tests inspect the sprite
 * before it joins scene_ and again afterwards, because playing frames and creating the text depend
 * on being in the scene. The last test changes the shared sprite frame cache before creating the
 * spinner, so there the order of the two calls is the point.
 */
#include "core/AnimateLoading.h"

#include <gtest/gtest.h>

#include "engine/label/Label.h"
#include "tests/core/support/ScreenFixture.h"

namespace {

class AnimateLoadingTest : public testing_support::ScreenTest {};

TEST_F(AnimateLoadingTest, SpinnerPlaysSixFramesOverAndOver) {
  AnimateLoading* spinner = AnimateLoading::create();
  EXPECT_EQ(spinner->getKind(), AnimateLoading::kKindSpinner);
  EXPECT_TRUE(shows(spinner, "loading1.png"));
  scene_->addChild(spinner);

  // 0.2 s per frame, a pass of 1.2 s; sample half-way through each frame so that rounding to
  // whole 1/60 s steps cannot cross a frame boundary.
  struct Sample {
    float atSeconds;
    const char* frame;
  };
  const Sample samples[] = {{0.1f, "loading1.png"}, {0.3f, "loading2.png"}, {0.5f, "loading3.png"},
                            {0.7f, "loading4.png"}, {0.9f, "loading5.png"}, {1.1f, "loading6.png"},
                            {1.3f, "loading1.png"}, {1.5f, "loading2.png"}, {2.5f, "loading1.png"}};
  // advance() takes a step and not a point in time, so the time already spent is subtracted: from
  // 1.5 to 2.5 it advances 1.0 s. Two passes take 2.4 s, so 2.5 s lies 0.1 s into the third and
  // shows loading1.png again.
  float elapsed = 0.f;
  for (const Sample& sample : samples) {
    SCOPED_TRACE(sample.atSeconds);
    advance(sample.atSeconds - elapsed);
    elapsed = sample.atSeconds;
    EXPECT_TRUE(shows(spinner, sample.frame));
  }
  // The loop remains one running action after two full passes; passes do not pile up actions.
  EXPECT_EQ(spinner->getNumberOfRunningActions(), 1u);
}

TEST_F(AnimateLoadingTest, SmallIndicatorIsInvisibleAndCarriesItsText) {
  AnimateLoading* indicator = AnimateLoading::createSmall();
  EXPECT_EQ(indicator->getKind(), AnimateLoading::kKindSmall);
  EXPECT_TRUE(shows(indicator, "loading_point.png"));
  EXPECT_EQ(indicator->getOpacity(), 0);
  EXPECT_TRUE(childrenOf<engine::Label>(indicator).empty());  // the text comes on entering

  scene_->addChild(indicator);

  const auto labels = childrenOf<engine::Label>(indicator);
  ASSERT_EQ(labels.size(), 1u);
  const engine::Label* text = labels[0];
  EXPECT_EQ(text->getString(), "正在处理...");
  EXPECT_EQ(text->getTTFConfig().fontFilePath, "Microsoft Yahei");
  EXPECT_EQ(text->getTTFConfig().fontSize, 28.f);
  EXPECT_EQ(text->getColor(), (engine::Color3B{233, 233, 172}));
  EXPECT_EQ(text->getAnchorPoint(), engine::Vec2(0.f, 0.5f));
  EXPECT_EQ(text->getPosition(), engine::Vec2(50.f, 15.f));
  EXPECT_EQ(text->getLocalZOrder(), 11);
  EXPECT_EQ(indicator->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateLoadingTest, AMissingFrameGivesAnEmptySpriteNotNull) {
  // The frame has to go before create(), which is where the spinner looks up its first picture.
  engine::SpriteFrameCache::getInstance()->removeSpriteFrameByName("loading1.png");
  AnimateLoading* spinner = AnimateLoading::create();
  ASSERT_NE(spinner, nullptr);
  EXPECT_EQ(spinner->getSpriteFrame(), nullptr);
  EXPECT_TRUE(logContains("loading1.png"));
}

}  // namespace
