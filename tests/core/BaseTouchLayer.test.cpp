#include "core/BaseTouchLayer.h"

#include <gtest/gtest.h>

#include "engine/events/Touch.h"
#include "tests/core/support/ScreenFixture.h"

namespace {

const engine::Vec2 kDown{100.f, 100.f};

class BaseTouchLayerTest : public testing_support::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    popup_ = BaseTouchLayer::create();
    popup_->retain();  // to look at it after it has removed itself
    scene_->addChild(popup_);
  }
  void TearDown() override {
    popup_->release();
    ScreenTest::TearDown();
  }

  /// Goes down at `down`, ends at `end`, through the two operations; whether the popup stayed.
  bool tapKeeps(const engine::Vec2& down, const engine::Vec2& end) {
    engine::Touch* touch = engine::Touch::create(0, down);
    EXPECT_TRUE(popup_->ccTouchBegan0(touch, nullptr));
    touch->moveTo(end);
    popup_->ccTouchEnded0(touch, nullptr);
    return popup_->getParent() == scene_;
  }

  BaseTouchLayer* popup_ = nullptr;
};

TEST_F(BaseTouchLayerTest, CheckInRectIncludesTheEdges) {
  const engine::Rect rect(10.f, 20.f, 30.f, 40.f);  // x 10..40, y 20..60
  struct Case {
    engine::Vec2 point;
    bool inside;
  };
  const Case cases[] = {
      {{10.f, 20.f}, true},   {{40.f, 60.f}, true},    {{25.f, 40.f}, true},
      {{9.99f, 40.f}, false}, {{40.01f, 40.f}, false}, {{25.f, 19.9f}, false},
      {{25.f, 60.1f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
    EXPECT_EQ(BaseTouchLayer::checkInRect(rect, c.point), c.inside);
  }
}

TEST_F(BaseTouchLayerTest, AShortTapOutsideClosesAndADragDoesNot) {
  struct Case {
    const char* name;
    engine::Vec2 end;
    bool keeps;
  };
  // The move truncates toward zero: 9.9 counts as 9 (a tap), 10 is a drag, either sign.
  const Case cases[] = {
      {"moved 9.9 on x", {109.9f, 100.f}, false},
      {"moved 10 on x", {110.f, 100.f}, true},
      {"moved -9.9 on y", {100.f, 90.1f}, false},
      {"moved -10 on y", {100.f, 90.f}, true},
      {"did not move", kDown, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (popup_->getParent() == nullptr) scene_->addChild(popup_);
    EXPECT_EQ(tapKeeps(kDown, c.end), c.keeps);
  }
}

TEST_F(BaseTouchLayerTest, ATapInsideAKeptRectangleKeepsThePopup) {
  popup_->keptRects = {engine::Rect(300.f, 300.f, 50.f, 50.f),
                       engine::Rect(0.f, 0.f, 100.f, 100.f)};
  EXPECT_TRUE(tapKeeps({320.f, 320.f}, {320.f, 320.f}));
  EXPECT_TRUE(tapKeeps(kDown, kDown));  // exactly on the corner of the second rectangle
  EXPECT_TRUE(tapKeeps({350.f, 330.f}, {350.f, 330.f}));  // on the right edge of the first
  EXPECT_FALSE(tapKeeps({101.f, 50.f}, {101.f, 50.f}));   // just right of the second
}

TEST_F(BaseTouchLayerTest, NoListenerRunsTheRuleByItself) {
  tap(kDown);
  EXPECT_EQ(popup_->getParent(), scene_);
}

}  // namespace
