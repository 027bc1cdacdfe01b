// ImageView: size from the picture, files and frames, fitting to a given size.
#include "engine/ui/ImageView.h"

#include "tests/engine/support/WidgetTestSupport.h"
#include "engine/sprites/Scale9Sprite.h"

namespace engine::ui {
namespace {

using engine::testing::WidgetTest;

// Checks that an image view takes its size from each newly loaded picture, file or sprite frame,
// and that a size set by hand scales the picture to fit instead.
TEST_F(WidgetTest, ImageViewFollowsItsPictureUntilGivenASize) {
  ImageView* image = ImageView::create(picture("logo.png", 64, 32));
  EXPECT_EQ(image->getContentSize(), Size(64.f, 32.f));
  EXPECT_FALSE(image->isTouchEnabled());
  image->loadTexture(frame("icon.png", 16, 16), TextureResType::PLIST);
  EXPECT_EQ(image->getContentSize(), Size(16.f, 16.f));
  EXPECT_EQ(image->getTextureName(), "icon.png");
  image->setContentSize(Size(48.f, 32.f));
  // 48 / 16 = 3 across and 32 / 16 = 2 down: each axis is scaled by itself, so proportions are not
  // kept.
  EXPECT_FLOAT_EQ(image->getVirtualRenderer()->getScaleX(), 3.f);
  EXPECT_FLOAT_EQ(image->getVirtualRenderer()->getScaleY(), 2.f);
  EXPECT_EQ(image->getVirtualRenderer()->getPosition(), Vec2(24.f, 16.f));
}

TEST_F(WidgetTest, ImageViewKeepsItsPictureWhenANameIsEmptyOrMissing) {
  ImageView* image = ImageView::create(picture("logo.png", 64, 32));
  // Neither failed load may clear the name or the size, so both are checked only after the two
  // calls.
  image->loadTexture("");
  image->loadTexture("missing.png");
  EXPECT_EQ(image->getTextureName(), "logo.png");
  EXPECT_EQ(image->getContentSize(), Size(64.f, 32.f));
}

}  // namespace
}  // namespace engine::ui
