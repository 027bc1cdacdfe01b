// "RichText" and its text and image runs.
#include <gtest/gtest.h>

#include "ZvkTestSupport.h"
#include "engine/ui/RichText.h"

namespace {

namespace ui = engine::ui;
using zvk::testing::ZvkTest;

// Builds rich text widgets from XML snippets and checks the result from two sides: the widget's
// own element list, read by position and cast to the expected run type, and the reader's lookup
// tables for names and tags. Rejected runs are checked on both sides too, so that a run that was
// not appended is not left behind as an entry.
class RichTextElements : public ZvkTest {};

TEST_F(RichTextElements, RichTextTakesItsAdaptFlag) {
  auto* fixed =
      dynamic_cast<ui::RichText*>(loadChild(R"(<RichText ignoreContentAdaptWithSize="false"/>)"));
  ASSERT_NE(fixed, nullptr);
  EXPECT_FALSE(fixed->isIgnoreContentAdaptWithSize());
  auto* adapting = dynamic_cast<ui::RichText*>(loadChild(R"(<RichText/>)"));
  ASSERT_NE(adapting, nullptr);
  EXPECT_TRUE(adapting->isIgnoreContentAdaptWithSize());  // the widget's default
}

TEST_F(RichTextElements, RunsAreAppendedWithTheirDefaults) {
  auto* rich = dynamic_cast<ui::RichText*>(loadChild(
      R"(<RichText>
           <RichTextElement text="plain"/>
           <RichTextElement text="styled" color="#80FF0000" fontName="Courier" fontSize="14" tag="3" name="styled"/>
           <RichTextElement text="" image="star.png" tag="-2" name="star"/>
         </RichText>)"));
  ASSERT_NE(rich, nullptr);
  // Stops the test here if a run was dropped, since the at(0) to at(2) calls below rely on three
  // elements in document order.
  ASSERT_EQ(rich->getElements().size(), 3u);

  auto* plain = dynamic_cast<ui::RichElementText*>(rich->getElements().at(0));
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->getText(), "plain");
  EXPECT_EQ(plain->getColor(), engine::Color3B::BLACK);
  EXPECT_EQ(plain->getFontName(), "Marker Felt");
  EXPECT_FLOAT_EQ(plain->getFontSize(), 10.f);  // 0 or less gives 10
  EXPECT_EQ(plain->getOpacity(), 255);

  auto* styled = dynamic_cast<ui::RichElementText*>(rich->getElements().at(1));
  ASSERT_NE(styled, nullptr);
  EXPECT_EQ(styled->getColor(), engine::Color3B::RED);  // three-byte form: alpha ignored
  EXPECT_EQ(styled->getOpacity(), 255);
  EXPECT_EQ(styled->getFontName(), "Courier");
  EXPECT_FLOAT_EQ(styled->getFontSize(), 14.f);
  EXPECT_EQ(styled->getTag(), 3);
  // The tables must hand back the very run that sits in the widget, so pointers are compared
  // rather than contents.
  EXPECT_EQ(m_pReader->getRefByTag(3), styled);
  EXPECT_EQ(m_pReader->getRef("styled"), styled);

  auto* star = dynamic_cast<ui::RichElementImage*>(rich->getElements().at(2));
  ASSERT_NE(star, nullptr);
  EXPECT_EQ(star->getFilePath(), "star.png");
  EXPECT_EQ(m_pReader->getRef("star"), star);
  EXPECT_EQ(m_pReader->getRefByTag(-2), nullptr);  // only tags above 0 are entered
}

// What counts is that the text attribute is present, not that it has content: the star run above
// passes text="" and is built, while this image run has no text attribute and is dropped.
TEST_F(RichTextElements, ARunNeedsTextAndARichTextParent) {
  auto* rich = dynamic_cast<ui::RichText*>(
      loadChild(R"(<RichText><RichTextElement image="star.png" name="noText"/></RichText>)"));
  ASSERT_NE(rich, nullptr);
  EXPECT_TRUE(rich->getElements().empty());
  EXPECT_EQ(m_pReader->getRef("noText"), nullptr);
  engine::Node* parent = makeParent(100, 100);
  // The parent here is a plain node, so the run has no rich text to join and the load itself
  // yields null.
  EXPECT_EQ(load(R"(<RichTextElement text="orphan" name="orphan"/>)", parent), nullptr);
  EXPECT_EQ(m_pReader->getRef("orphan"), nullptr);
}

}  // namespace
