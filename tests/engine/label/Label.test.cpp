// Label: content sizes from the default metrics, bitmap fonts and char maps; wrapping and
// dimensions; missing fonts and images.
#include "engine/label/Label.h"

#include "tests/engine/support/TestData.h"
#include "engine/label/FontMetrics.h"
#include "engine/storage/FileUtils.h"
#include "engine/testing/EngineTest.h"

namespace engine::testing {
namespace {

// Compares label sizes with sums worked out by hand: the width comes from the advances of the
// widest line or from the dimension given, the height from the number of lines times the line
// height. Labels are made from system, TTF and bitmap fonts and from char maps, then changed
// through their setters to see the size follow. The fixture stores a .fnt and its image under
// fonts and makes that folder the search path, so the tests can use bare file names. The log shows
// whether a missing or refused resource was reported, and how often.
class LabelTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    writeResource("fonts/digits.fnt", readTestData("digits.fnt"));
    // The image serves twice: as the atlas named in digits.fnt and as the char map picture.
    writeResource("fonts/digits.png", readTestData("digits.png"));
    FileUtils::getInstance()->setSearchPaths({"fonts"});
  }
};

TEST_F(LabelTest, SystemFontSizesFromTheDefaultMetrics) {
  struct Case {
    const char* text;
    float fontSize;
    Size dimensions;
    Size expected;
    int lines;
  };
  // Narrow advance = size / 2, wide = size, line height = size x 1.25.
  const Case cases[] = {
      {"abcd", 20, {0, 0}, {40, 25}, 1},                        // 4 x 10 by 25
      {"\xE6\x96\x97\xE5\x9C\xB0\xE4\xB8\xBB", 24, {0, 0}, {72, 30}, 1},  // 3 x 24 by 30
      {"ab\ncde", 20, {0, 0}, {30, 50}, 2},                     // widest 30, 2 lines
      {"", 20, {0, 0}, {0, 0}, 0},
      {"hello world", 20, {60, 0}, {60, 50}, 2},                // wraps at 60: the width is 60
      {"hello world", 20, {60, 40}, {60, 40}, 2},               // both given: fixed height
      {"ab", 20, {0, 40}, {20, 25}, 1},                         // a height alone does not fix it
      {"abc", 20, {100, 0}, {100, 25}, 1},                      // the width is the dimension
  };
  // "hello world" at size 20 and width 60 breaks into two lines of 50, which makes 2 x 25 = 50
  // high. A height of 40 given with the width replaces the 50, but the line count stays 2, so no
  // line is dropped to fit.
  for (const Case& c : cases) {
    Label* label = Label::createWithSystemFont(c.text, "Arial", c.fontSize, c.dimensions);
    EXPECT_EQ(label->getContentSize(), c.expected) << c.text;
    EXPECT_EQ(label->getStringNumLines(), c.lines) << c.text;
    EXPECT_EQ(label->getLabelType(), Label::LabelType::SYSTEM_FONT);
  }
}

TEST_F(LabelTest, TheContentSizeFollowsEveryChange) {
  // The steps below build on each other: every expected size depends on the text, font size and
  // width left by the steps before it.
  Label* label = Label::createWithSystemFont("abcd", "Arial", 20);
  EXPECT_EQ(label->getContentSize(), Size(40, 25));
  label->setString("abcdef");
  EXPECT_EQ(label->getContentSize(), Size(60, 25));
  label->setSystemFontSize(10);  // 6 x 5 by 12.5
  EXPECT_EQ(label->getContentSize(), Size(30, 12.5f));
  label->setDimensions(20, 0);  // "abcdef" has no break opportunity: one line past the width
  EXPECT_EQ(label->getContentSize(), Size(20, 12.5f));
  label->setLineBreakWithoutSpace(true);  // now 4 per 20 points: "abcd", "ef"
  EXPECT_EQ(label->getStringNumLines(), 2);
  EXPECT_EQ(label->getContentSize(), Size(20, 25));
  // A line height set by hand takes the place of the 12.5 derived from the font size: 2 x 30 = 60.
  label->setLineHeight(30);
  EXPECT_EQ(label->getContentSize(), Size(20, 60));
  EXPECT_EQ(label->getLineHeight(), 30.f);
}

TEST_F(LabelTest, TtfLabelsNeedNoFontFileAndWrapAtTheirMaximumLineWidth) {
  Label* label = Label::createWithTTF("ab cd", "fonts/missing.ttf", 20);
  EXPECT_EQ(label->getLabelType(), Label::LabelType::TTF);
  EXPECT_EQ(label->getTTFConfig().fontFilePath, "fonts/missing.ttf");
  EXPECT_EQ(label->getContentSize(), Size(50, 25));
  // The label is measured with the default metrics, 5 x 10 by 25, and the absent font file is not
  // even logged.
  EXPECT_TRUE(logLines().empty());
  TTFConfig config;
  config.fontFilePath = "a.ttf";
  config.fontSize = 20;
  // "ab " is 30 and fits; "c" would make 40, so the line breaks at the space, which is dropped.
  // That leaves two lines of 20, 2 x 25 = 50 high.
  Label* wrapped = Label::createWithTTF(config, "ab cd", TextHAlignment::CENTER, 30);
  // Wrapped at 30 into "ab" and "cd": the width is the widest line, not the maximum.
  EXPECT_EQ(wrapped->getContentSize(), Size(20, 50));
  EXPECT_EQ(wrapped->getHorizontalAlignment(), TextHAlignment::CENTER);
}

TEST_F(LabelTest, BitmapFontLabelsUseTheFntAdvancesAndLineHeight) {
  Label* label = Label::createWithBMFont("digits.fnt", "12 1");
  // 11 + 13 - 2 (kerning 1-2) + 6 + 11 = 39 wide, line height 30.
  EXPECT_EQ(label->getContentSize(), Size(39, 30));
  EXPECT_EQ(label->getLabelType(), Label::LabelType::BMFONT);
  // No size is passed on creation, so this is the size the .fnt states.
  EXPECT_EQ(label->getRenderingFontSize(), 24.f);
  label->setString("1\n2");
  // The lines are 11 and 13 wide. The "2" keeps its full 13 because the kerning of -2 does not
  // reach across the line break.
  EXPECT_EQ(label->getContentSize(), Size(13, 60));
  EXPECT_TRUE(logLines().empty());
}

TEST_F(LabelTest, AnUnreadableFntGivesADefaultMeasuredLabelAndOneLogLine) {
  writeResource("fonts/broken.fnt", "common lineHeight=0\n");
  // The first file does not exist and the second exists but cannot be parsed; both must end in the
  // same fallback.
  for (const char* font : {"absent.fnt", "broken.fnt"}) {
    clearLog();
    Label* label = Label::createWithBMFont(font, "ab");
    ASSERT_NE(label, nullptr) << font;
    EXPECT_EQ(logLines().size(), 1u) << font;
    EXPECT_EQ(label->getLabelType(), Label::LabelType::BMFONT);
    // Default metrics at size 12: 2 x 6 by 15.
    EXPECT_EQ(label->getContentSize(), Size(12, 15)) << font;
  }
  // On an existing label a failed font changes nothing.
  Label* good = Label::createWithBMFont("digits.fnt", "1");
  clearLog();
  EXPECT_FALSE(good->setBMFontFilePath("absent.fnt"));
  EXPECT_EQ(logLines().size(), 1u);
  // The path is checked along with the size: a path stored before the load had succeeded would
  // name a font the label does not use.
  EXPECT_EQ(good->getBMFontFilePath(), "digits.fnt");
  EXPECT_EQ(good->getContentSize(), Size(11, 30));
}

TEST_F(LabelTest, CharMapsAreItemWidthPerCharacterByItemHeight) {
  Label* label = Label::createWithCharMap("digits.png", 8, 12, '0');
  label->setString("12345");
  EXPECT_EQ(label->getContentSize(), Size(40, 12));  // 5 x 8 by 12
  EXPECT_EQ(label->getLabelType(), Label::LabelType::CHARMAP);
  EXPECT_EQ(label->getStartCharMap(), '0');
  EXPECT_TRUE(logLines().empty());
  Label* missing = Label::createWithCharMap("nodigits.png", 10, 20, '0');
  EXPECT_EQ(logLines().size(), 1u);
  missing->setString("123");
  // The size comes from the item size passed in, not from the picture, so it holds without an
  // image: 3 x 10 by 20.
  EXPECT_EQ(missing->getContentSize(), Size(30, 20));
  clearLog();
  // The image exists, so the item width of 0 is what gets refused. The label keeps its earlier
  // width of 8.
  EXPECT_FALSE(label->setCharMap("digits.png", 0, 12, '0'));
  EXPECT_EQ(logLines().size(), 1u);
  EXPECT_EQ(label->getItemWidth(), 8);
}

TEST_F(LabelTest, InstalledMetricsMeasureSystemFontLabels) {
  // Any font name but "Mono" measures 0, so the width of 3 x 10 also proves that the label passes
  // its font name on to the metrics.
  struct Wide final : FontMetrics {
    float advance(char32_t, const std::string& font, float size) const override {
      return font == "Mono" ? size : 0.f;
    }
    float lineHeight(const std::string&, float size) const override { return size * 2; }
  };
  setFontMetrics(std::make_shared<Wide>());
  Label* label = Label::createWithSystemFont("abc", "Mono", 10);
  EXPECT_EQ(label->getContentSize(), Size(30, 20));
}

TEST_F(LabelTest, EffectsAndColoursAreKept) {
  Label* label = Label::createWithSystemFont("x", "Arial", 12);
  label->setTextColor(Color4B{1, 2, 3, 4});
  label->enableOutline(Color4B{9, 9, 9, 255}, 2);
  label->enableShadow();
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(label->getTextColor(), (Color4B{1, 2, 3, 4}));
  EXPECT_EQ(label->getOutlineSize(), 2);
  EXPECT_TRUE(label->isShadowEnabled());
  EXPECT_EQ(label->getShadowOffset(), Size(2, -2));
  // One call without arguments clears the outline and the shadow together.
  label->disableEffect();
  EXPECT_EQ(label->getOutlineSize(), 0);
  EXPECT_FALSE(label->isShadowEnabled());
  EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
}

}  // namespace
}  // namespace engine::testing
