// LayerColor and LayerGradient: window-sized defaults, colours and sizes.
#include "engine/nodes/LayerColor.h"

#include "engine/nodes/LayerGradient.h"
#include "engine/testing/EngineTest.h"

namespace engine::testing {
namespace {

// Checks the colour, opacity and size that LayerColor and LayerGradient report after creation and
// after resizing; nothing is drawn.
class LayerColorTest : public EngineTest {};

TEST_F(LayerColorTest, StartsTransparentBlackAtTheWindowSize) {
  LayerColor* layer = LayerColor::create();
  EXPECT_EQ(layer->getColor(), Color3B::BLACK);
  // Opacity starts at 0, so a layer made without a colour is fully transparent until one is set.
  EXPECT_EQ(layer->getOpacity(), 0);
  EXPECT_EQ(layer->getContentSize(), Size(1024, 768));
  EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
}

TEST_F(LayerColorTest, TakesItsColourOpacityAndSize) {
  // The four-part colour is split: the first three values become the layer's colour and the
  // fourth, 40, its opacity.
  LayerColor* layer = LayerColor::create(Color4B{10, 20, 30, 40});
  EXPECT_EQ(layer->getColor(), (Color3B{10, 20, 30}));
  EXPECT_EQ(layer->getOpacity(), 40);
  EXPECT_EQ(layer->getContentSize(), Size(1024, 768));
  // A negative side is raised to 0 without touching the other, so 100 by -5 gives 100 by 0.
  LayerColor* small = LayerColor::create(Color4B{1, 2, 3, 255}, 100, -5);
  EXPECT_EQ(small->getContentSize(), Size(100, 0));
  // Each call changes one side and keeps the other: 100 by 0 becomes 30 by 0, then 30 by 40.
  small->changeWidth(30);
  small->changeHeight(40);
  EXPECT_EQ(small->getContentSize(), Size(30, 40));
  small->changeWidthAndHeight(7, 8);
  EXPECT_EQ(small->getContentSize(), Size(7, 8));
}

TEST_F(LayerColorTest, AGradientKeepsBothEndsAndItsDirection) {
  LayerGradient* plain = LayerGradient::create();
  EXPECT_EQ(plain->getVector(), Vec2(0, -1));
  EXPECT_TRUE(plain->isCompressedInterpolation());
  EXPECT_EQ(plain->getContentSize(), Size(1024, 768));
  LayerGradient* layer = LayerGradient::create(Color4B{255, 0, 0, 200}, Color4B{0, 0, 255, 50},
                                               Vec2(1, 0));
  EXPECT_EQ(layer->getStartColor(), Color3B::RED);
  EXPECT_EQ(layer->getEndColor(), Color3B::BLUE);
  EXPECT_EQ(layer->getStartOpacity(), 200);
  EXPECT_EQ(layer->getEndOpacity(), 50);
  EXPECT_EQ(layer->getVector(), Vec2(1, 0));
  EXPECT_EQ(layer->getColor(), Color3B::RED);  // the layer's own colour is the start
  // The start's alpha of 200 stays in the start opacity; the layer's own opacity remains 255, even
  // though its colour is taken from the start.
  EXPECT_EQ(layer->getOpacity(), 255);
}

}  // namespace
}  // namespace engine::testing
