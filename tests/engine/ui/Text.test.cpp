// ui::Text: size from the label, fonts, and wrapping inside a given size.
#include "engine/ui/Text.h"

#include "tests/engine/support/WidgetTestSupport.h"

namespace engine::ui {
namespace {

using engine::testing::WidgetTest;

// Checks that a text widget is as large as its label until it is given an area, and that the label
// is laid out again when the text, area or font changes. The widget is asked for its size, and the
// label inside it for position, wrapping and type.
TEST_F(WidgetTest, TextTakesTheLabelsSize) {
  // Default metrics at 20 points: 10 per character, 25 per line.
  Text* text = Text::create("hello", "Arial", 20.f);
  EXPECT_EQ(text->getString(), "hello");
  EXPECT_EQ(text->getContentSize(), Size(50.f, 25.f));
  // The widest line sets the width, "there" with 5 x 10 = 50, and two lines of 25 make the height.
  text->setString("hi\nthere");
  EXPECT_EQ(text->getContentSize(), Size(50.f, 50.f));
  EXPECT_EQ(text->getVirtualRenderer()->getPosition(), Vec2(25.f, 25.f));
}

TEST_F(WidgetTest, TextWrapsInsideAGivenSize) {
  Text* text = Text::create("aaaa bbbb", "Arial", 20.f);
  // On one line the nine characters need 90 points, more than 60, so the text breaks at the space.
  text->setTextAreaSize(Size(60.f, 100.f));
  EXPECT_EQ(text->getContentSize(), Size(60.f, 100.f));
  EXPECT_EQ(text->getVirtualRenderer()->getDimensions(), Size(60.f, 100.f));
  EXPECT_EQ(text->getVirtualRenderer()->getStringNumLines(), 2);
  // Adapting again drops the given area, and the text returns to a single line.
  text->ignoreContentAdaptWithSize(true);
  EXPECT_EQ(text->getContentSize(), Size(90.f, 25.f));
}

TEST_F(WidgetTest, TextFontByName) {
  Text* text = Text::create("x", "fonts/chinese.ttf", 28.f);
  EXPECT_EQ(text->getVirtualRenderer()->getLabelType(), Label::LabelType::TTF);
  // The font name picks the kind of label: a .ttf path gives a TTF label, a plain name a system
  // font.
  text->setFontName("Marker Felt");
  EXPECT_EQ(text->getVirtualRenderer()->getLabelType(), Label::LabelType::SYSTEM_FONT);
  EXPECT_EQ(text->getFontName(), "Marker Felt");
  text->setTextColor(Color4B{134, 37, 0, 255});
  EXPECT_EQ(text->getTextColor(), (Color4B{134, 37, 0, 255}));
}

}  // namespace
}  // namespace engine::ui
