// Colour layers, gradients and draw nodes drawn by the SDL renderer, probed by pixel.
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/LayerGradient.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine::testing {
namespace {

class ShapeDrawingTest : public RenderTest {};

TEST_F(ShapeDrawingTest, AColourLayerFillsItsRectangleAndNothingElse) {
  // 40 x 30 at (20, 10): x 20..60, y 10..40 (layers ignore their anchor).
  LayerColor* layer = LayerColor::create(kRed, 40, 30);
  layer->setPosition(20, 10);
  scene_->addChild(layer);
  draw();
  expectPixels({{20, 10, kRed},
                {59, 39, kRed},
                {40, 25, kRed},
                {19, 20, kBlack},
                {60, 20, kBlack},
                {30, 9, kBlack},
                {30, 40, kBlack}});
}

TEST_F(ShapeDrawingTest, AHalfTransparentLayerBlendsOverWhatIsBelow) {
  // Red at alpha 128 over green: r = 255 x 128 / 255 = 128, g = 255 x 127 / 255 = 127.
  scene_->addChild(LayerColor::create(kGreen, kWidth, kHeight));
  scene_->addChild(LayerColor::create(Color4B{255, 0, 0, 128}, 40, 40));
  draw();
  EXPECT_PRED2(looksLike, pixel(20, 20), (Color4B{128, 127, 0, 255}));
  EXPECT_PRED2(looksLike, pixel(60, 60), kGreen);
}

TEST_F(ShapeDrawingTest, AGradientRunsFromItsStartColourAlongItsVector) {
  // Down the frame (vector (0, -1)): red at the top, blue at the bottom, half of each midway.
  scene_->addChild(LayerGradient::create(kRed, kBlue));
  draw();
  EXPECT_PRED3(near, pixel(80, 119), kRed, 6);
  EXPECT_PRED3(near, pixel(80, 0), kBlue, 6);
  EXPECT_PRED3(near, pixel(80, 60), (Color4B{127, 0, 128, 255}), 6);
  // Left to right instead.
  scene_->removeAllChildren();
  scene_->addChild(LayerGradient::create(kRed, kBlue, Vec2(1.f, 0.f)));
  draw();
  EXPECT_PRED3(near, pixel(0, 60), kRed, 6);
  EXPECT_PRED3(near, pixel(159, 60), kBlue, 6);
}

TEST_F(ShapeDrawingTest, ADrawNodeDrawsEachRecordedPrimitive) {
  DrawNode* node = DrawNode::create();
  node->drawDot(Vec2(30, 30), 10.f, Color4F{0.f, 1.f, 0.f, 1.f});
  node->drawSolidRect(Vec2(100, 20), Vec2(140, 50), Color4F{1.f, 1.f, 0.f, 1.f});
  node->drawSegment(Vec2(20, 90), Vec2(60, 90), 4.f, Color4F{1.f, 0.f, 0.f, 1.f});
  const Vec2 triangle[3] = {{100, 70}, {140, 70}, {120, 110}};
  node->drawPolygon(triangle, 3, Color4F{0.f, 0.f, 1.f, 1.f}, 0.f, Color4F{});
  node->drawLine(Vec2(0, 5.5f), Vec2(159, 5.5f), Color4F{1.f, 1.f, 1.f, 1.f});  // mid-row 5
  scene_->addChild(node);
  draw();
  expectPixels({// The dot: radius 10 around (30, 30).
                {30, 30, kGreen},
                {30, 38, kGreen},
                {30, 42, kBlack},
                {42, 30, kBlack},
                // The rectangle's corners (100, 20) and (140, 50).
                {101, 21, kYellow},
                {138, 48, kYellow},
                {99, 30, kBlack},
                {120, 51, kBlack},
                // The segment: 4 either side of y 90, round ends reaching x 16 and 64.
                {40, 92, kRed},
                {40, 87, kRed},
                {40, 95, kBlack},
                {17, 90, kRed},
                {66, 90, kBlack},
                // The triangle (100, 70), (140, 70), (120, 110).
                {120, 80, kBlue},
                {102, 100, kBlack},
                // The line through row 5.
                {80, 5, kWhite},
                {80, 8, kBlack}});
}

TEST_F(ShapeDrawingTest, ADrawNodesPrimitivesAreTintedByItsOpacity) {
  // White at the node's opacity 128 over black: 128 on each channel.
  DrawNode* node = DrawNode::create();
  node->drawSolidRect(Vec2(0, 0), Vec2(40, 40), Color4F{1.f, 1.f, 1.f, 1.f});
  node->setOpacity(128);
  scene_->addChild(node);
  draw();
  EXPECT_PRED2(looksLike, pixel(20, 20), (Color4B{128, 128, 128, 255}));
}

}  // namespace
}  // namespace engine::testing
