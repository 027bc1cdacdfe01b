// TextBMFont: the bitmap-font label and its size.
#include "engine/ui/TextBMFont.h"

#include "tests/engine/support/WidgetTestSupport.h"
#include "engine/label/Label.h"

namespace engine::ui {
namespace {

using engine::testing::WidgetTest;

TEST_F(WidgetTest, TextBMFontUsesTheFontsOwnAdvances) {
  // A font whose "A" advances 12 and whose lines are 30 high.
  writeResource("num.fnt",
                "info face=\"num\" size=24\n"
                "common lineHeight=30 base=24 scaleW=64 scaleH=64 pages=1\n"
                "page id=0 file=\"num.png\"\n"
                "chars count=1\n"
                "char id=65 x=0 y=0 width=10 height=20 xoffset=0 yoffset=0 xadvance=12 page=0\n");
  picture("num.png", 64, 64);
  TextBMFont* text = TextBMFont::create("AAA", "num.fnt");
  EXPECT_EQ(text->getVirtualRenderer()->getLabelType(), Label::LabelType::BMFONT);
  EXPECT_EQ(text->getContentSize(), Size(36.f, 30.f));
  EXPECT_EQ(text->getFntFile(), "num.fnt");
  text->setString("A");
  EXPECT_EQ(text->getContentSize(), Size(12.f, 30.f));
}

}  // namespace
}  // namespace engine::ui
