// TextAtlas: the atlas label's size and the first character of the atlas.
#include "engine/ui/TextAtlas.h"

#include "tests/engine/support/WidgetTestSupport.h"
#include "engine/label/LabelAtlas.h"

namespace engine::ui {
namespace {

using engine::testing::WidgetTest;

TEST_F(WidgetTest, TextAtlasMeasuresByItsCells) {
  TextAtlas* text = TextAtlas::create("123", picture("digits.png", 100, 10), 10, 14, "0");
  // Three cells of 10 x 14.
  EXPECT_EQ(text->getContentSize(), Size(30.f, 14.f));
  EXPECT_EQ(text->getVirtualRenderer()->getStartCharMap(), '0');
  text->setString("12345");
  EXPECT_EQ(text->getContentSize(), Size(50.f, 14.f));
  // The atlas label inside covers the widget exactly, though a bare atlas label's anchor is (0, 0).
  EXPECT_EQ(text->getVirtualRenderer()->getBoundingBox(), Rect(0.f, 0.f, 50.f, 14.f));
}

TEST_F(WidgetTest, TextAtlasRefusesCellsThatAreNotPositive) {
  TextAtlas* text = TextAtlas::create("12", picture("digits.png", 100, 10), 10, 14, "");
  EXPECT_EQ(text->getVirtualRenderer()->getStartCharMap(), 0);  // empty start text: code 0
  clearLog();
  text->setProperty("999", "digits.png", 0, 14, "0");
  EXPECT_EQ(logCount("TextAtlas: cells of 0 x 14 refused"), 1u);
  EXPECT_EQ(text->getString(), "12");
  EXPECT_EQ(text->getContentSize(), Size(20.f, 14.f));
}

}  // namespace
}  // namespace engine::ui
