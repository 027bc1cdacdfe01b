// RichText: runs laid out in lines, wrapping at the width, sizes, colours and images.
#include "engine/ui/RichText.h"

#include <string>
#include <vector>

#include "tests/engine/support/WidgetTestSupport.h"
#include "engine/label/Label.h"
#include "engine/sprites/Sprite.h"

namespace engine::ui {
namespace {

using engine::testing::WidgetTest;

// Text of each label piece, in laying order ("[image]" for sprites).
std::vector<std::string> pieces(const RichText* text) {
  std::vector<std::string> out;
  for (Node* piece : text->getRendererContainer()->getChildren()) {
    auto* label = dynamic_cast<Label*>(piece);
    out.push_back(label != nullptr ? label->getString() : "[image]");
  }
  return out;
}

RichElementText* run(const std::string& text, float size = 20.f) {
  return RichElementText::create(1, Color3B{255, 0, 0}, 200, text, "Arial", size);
}

TEST_F(WidgetTest, RichTextAdaptsToOneLineOfItsRuns) {
  RichText* text = RichText::create();
  text->pushBackElement(run("ab"));
  text->pushBackElement(run("cd", 40.f));
  // Default metrics: "ab" at 20 is 20 x 25, "cd" at 40 is 40 x 50; one line 60 x 50.
  EXPECT_EQ(text->getContentSize(), Size(60.f, 50.f));
  EXPECT_EQ(pieces(text), (std::vector<std::string>{"ab", "cd"}));
  const Vector<Node*>& laid = text->getRendererContainer()->getChildren();
  EXPECT_EQ(laid.at(0)->getPosition(), Vec2(0.f, 0.f));
  EXPECT_EQ(laid.at(1)->getPosition(), Vec2(20.f, 0.f));
  auto* first = static_cast<Label*>(laid.at(0));
  EXPECT_EQ(first->getTextColor(), (Color4B{255, 0, 0, 200}));
  EXPECT_EQ(text->getLineCount(), 1);
}

TEST_F(WidgetTest, RichTextWrapsAtItsWidth) {
  RichText* text = RichText::create();
  text->ignoreContentAdaptWithSize(false);
  text->setContentSize(Size(100.f, 200.f));
  text->setVerticalSpace(5.f);
  // 10 points per character: "hello world" would be 110, so the first line ends at the space
  // after "hello"; "world again" is 110 too, so the second ends after "world".
  text->pushBackElement(run("hello world again"));
  EXPECT_EQ(pieces(text), (std::vector<std::string>{"hello", "world", "again"}));
  EXPECT_EQ(text->getLineCount(), 3);
  EXPECT_EQ(text->getContentSize(), Size(100.f, 200.f));  // a given size stays
  const Vector<Node*>& laid = text->getRendererContainer()->getChildren();
  // Lines from the top, 25 high with 5 between: baselines at 175, 145 and 115.
  EXPECT_EQ(laid.at(0)->getPosition(), Vec2(0.f, 175.f));
  EXPECT_EQ(laid.at(1)->getPosition(), Vec2(0.f, 145.f));
  EXPECT_EQ(laid.at(2)->getPosition(), Vec2(0.f, 115.f));
}

TEST_F(WidgetTest, RichTextBreaksWideTextBetweenCharacters) {
  RichText* text = RichText::create();
  text->ignoreContentAdaptWithSize(false);
  text->setContentSize(Size(60.f, 100.f));
  // Four Chinese characters of 20 points each (wide: a whole font size): three fit in 60.
  text->pushBackElement(run("\xE6\x88\x91\xE5\x9C\xA8\xE7\x8E\xA9\xE7\x89\x8C"));
  EXPECT_EQ(pieces(text),
            (std::vector<std::string>{"\xE6\x88\x91\xE5\x9C\xA8\xE7\x8E\xA9", "\xE7\x89\x8C"}));
}

TEST_F(WidgetTest, RichTextNewLinesAndImages) {
  RichText* text = RichText::create();
  text->pushBackElement(run("a\nbb"));
  text->pushBackElement(RichElementImage::create(2, Color3B{255, 255, 255}, 255,
                                                 picture("exp1.png", 30, 40)));
  text->pushBackElement(RichElementNewLine::create(3, Color3B{255, 255, 255}, 255));
  text->pushBackElement(run("c"));
  EXPECT_EQ(pieces(text), (std::vector<std::string>{"a", "bb", "[image]", "c"}));
  EXPECT_EQ(text->getLineCount(), 3);
  // Lines: "a" (10 x 25), "bb" + image (20 + 30 wide, 40 high), "c" (10 x 25): 50 x 90.
  EXPECT_EQ(text->getContentSize(), Size(50.f, 90.f));
  const Vector<Node*>& laid = text->getRendererContainer()->getChildren();
  EXPECT_EQ(laid.at(2)->getPosition(), Vec2(20.f, 25.f));
  EXPECT_EQ(laid.at(2)->getTag(), 2);
}

TEST_F(WidgetTest, RichTextElementsCanBeRemoved) {
  RichText* text = RichText::create();
  RichElementText* a = run("a");
  text->pushBackElement(a);
  text->pushBackElement(run("b"));
  text->insertElement(run("c"), 0);
  EXPECT_EQ(pieces(text), (std::vector<std::string>{"c", "a", "b"}));
  text->removeElement(a);
  text->removeElement(5);  // out of range: ignored
  EXPECT_EQ(pieces(text), (std::vector<std::string>{"c", "b"}));
  text->removeElement(0);
  text->removeElement(0);
  EXPECT_TRUE(pieces(text).empty());
  EXPECT_EQ(text->getContentSize(), Size::ZERO);
}

}  // namespace
}  // namespace engine::ui
