// The benchmark's table scene drawn by the renderer: what it shows, and that frames after the
// first reuse every picture and text the caches hold, while the clock runs and the effect turns.
#include "bench/render/TableWorkload.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine::testing {
namespace {

class TableFrameTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    Director::getInstance()->getOpenGLView()->setFrameSize(workloads::kTableWidth,
                                                           workloads::kTableHeight);
    setDesignResolution(workloads::kTableWidth, workloads::kTableHeight,
                        ResolutionPolicy::FIXED_HEIGHT);
    table_ = workloads::buildTableScene();
    Director::getInstance()->replaceScene(table_.scene);
    draw();
  }
  workloads::TableScene table_;
};

TEST_F(TableFrameTest, TheHandRowsAndFeltAreWhereTheSceneSays) {
  ASSERT_EQ(Director::getInstance()->getRunningScene(), table_.scene);
  ASSERT_EQ(table_.hand.size(), static_cast<std::size_t>(workloads::kHandCards));
  // The last card's face, clear of the bar: its lower middle, 40 points above the bottom bar.
  const Vec2 last = table_.hand.back()->getPosition();
  EXPECT_PRED3(near, pixel(static_cast<int>(last.x), static_cast<int>(last.y) - 5),
               (Color4B{250, 250, 245, 255}), 3);
  // The felt between the side avatars and the rows.
  const Color4B felt = pixel(250, 600);
  EXPECT_EQ(felt.r, 30);
  EXPECT_EQ(felt.b, 60);
  EXPECT_GT(felt.g, 100);
}

TEST_F(TableFrameTest, LaterFramesUploadDecodeAndRasteriseNothing) {
  const render::RenderStats first = renderer_->getStats();
  EXPECT_EQ(first.textRasterisations, static_cast<uint64_t>(workloads::kTableLabels));
  EXPECT_EQ(first.imageDecodes, 0u);
  for (int i = 0; i < 30; ++i) draw();  // half a second: the clock runs down, the effect turns
  const render::RenderStats later = renderer_->getStats();
  EXPECT_EQ(later.textureUploads, first.textureUploads);
  EXPECT_EQ(later.imageDecodes, first.imageDecodes);
  EXPECT_EQ(later.textRasterisations, first.textRasterisations);
  EXPECT_EQ(later.fontOpens, first.fontOpens);
  EXPECT_LT(table_.clock->getPercentage(), 100.f);
}

}  // namespace
}  // namespace engine::testing
