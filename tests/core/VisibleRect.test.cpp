// VisibleRect: the points of the visible area, and the cache that keeps the first reading.
#include "core/VisibleRect.h"

#include <gtest/gtest.h>

#include "engine/scene/GLView.h"
#include "engine/testing/EngineTest.h"

namespace {

class VisibleRectTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    VisibleRect::resetCache();
  }
  void TearDown() override {
    VisibleRect::resetCache();
    EngineTest::TearDown();
  }
};

void expectPoint(const engine::Vec2& point, float x, float y, const char* name) {
  EXPECT_FLOAT_EQ(point.x, x) << name;
  EXPECT_FLOAT_EQ(point.y, y) << name;
}

TEST_F(VisibleRectTest, PointsOfACroppedArea) {
  // A 1024 x 600 frame on a 1024 x 768 design with no border: scale max(1, 600/768) = 1, so the
  // visible area is 1024 x 600 starting (768 - 600) / 2 = 84 points up.
  setFrameSize(1024, 600);
  setDesignResolution(1024, 768, engine::ResolutionPolicy::NO_BORDER);
  const engine::Rect r = VisibleRect::getVisibleRect();
  EXPECT_FLOAT_EQ(r.origin.x, 0.f);
  EXPECT_FLOAT_EQ(r.origin.y, 84.f);
  EXPECT_FLOAT_EQ(VisibleRect::getVisibleSize().width, 1024.f);
  EXPECT_FLOAT_EQ(VisibleRect::getVisibleSize().height, 600.f);
  expectPoint(VisibleRect::left(), 0, 384, "left");  // oy + h/2 = 84 + 300
  expectPoint(VisibleRect::right(), 1024, 384, "right");
  expectPoint(VisibleRect::top(), 512, 684, "top");  // oy + h = 684
  expectPoint(VisibleRect::bottom(), 512, 84, "bottom");
  expectPoint(VisibleRect::center(), 512, 384, "center");
  expectPoint(VisibleRect::leftTop(), 0, 684, "leftTop");
  expectPoint(VisibleRect::rightTop(), 1024, 684, "rightTop");
  expectPoint(VisibleRect::leftBottom(), 0, 84, "leftBottom");
  expectPoint(VisibleRect::rightBottom(), 1024, 84, "rightBottom");
}

TEST_F(VisibleRectTest, TheFirstReadingIsKept) {
  expectPoint(VisibleRect::rightTop(), 1024, 768, "first");  // the fixture's 1024 x 768
  setFrameSize(2048, 768);
  expectPoint(VisibleRect::rightTop(), 1024, 768, "cached");
  VisibleRect::resetCache();
  EXPECT_GT(VisibleRect::getVisibleSize().width, 1024.f);  // read again after a reset
}

}  // namespace
