// BMFontConfiguration: the text .fnt reader, its metrics, its cache and damaged files.
#include "engine/label/BMFontConfiguration.h"

#include "tests/engine/support/TestData.h"
#include "engine/label/Utf8.h"
#include "engine/storage/FileUtils.h"
#include "engine/testing/EngineTest.h"

namespace engine::testing {
namespace {

// Feeds .fnt text to the font reader and compares the values, measured widths and log lines that
// come out. Most tests put a file into the resources and go through load, which finds it by the
// FileUtils search paths and keeps the parsed font in a cache. That cache and the paths outlast a
// single call, so the order of loads, purges and path changes inside a test matters. One test
// hands its text straight to parse and needs no file.
class BMFontConfigurationTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    writeResource("fonts/digits.fnt", readTestData("digits.fnt"));
  }
};

TEST_F(BMFontConfigurationTest, ReadsCommonValuesGlyphsAndKerning) {
  auto font = BMFontConfiguration::load("fonts/digits.fnt");
  // ASSERT leaves the test on null, before the lines below dereference the font.
  ASSERT_NE(font, nullptr);
  // Values as written in tests/engine/data/digits.fnt.
  EXPECT_EQ(font->getFace(), "Digits");
  EXPECT_EQ(font->getFontSize(), 24);
  EXPECT_EQ(font->getLineHeight(), 30);
  EXPECT_EQ(font->getBase(), 24);
  EXPECT_EQ(font->getAtlasName(), "digits.png");
  EXPECT_EQ(font->getGlyphCount(), 4u);
  const BMFontConfiguration::Glyph* two = font->findGlyph(U'2');
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->rect, Rect(12, 0, 12, 20));
  EXPECT_EQ(two->xAdvance, 13);
  EXPECT_EQ(two->yOffset, 4);
  EXPECT_EQ(font->findGlyph(U'9'), nullptr);
  EXPECT_EQ(font->getKerning(U'1', U'2'), -2);
  // Kerning belongs to an ordered pair: 1 then 2 moves closer by 2, 2 then 1 stays at 0.
  EXPECT_EQ(font->getKerning(U'2', U'1'), 0);
}

TEST_F(BMFontConfigurationTest, ItsMetricsUseItsOwnAdvancesKerningAndLineHeight) {
  auto font = BMFontConfiguration::load("fonts/digits.fnt");
  ASSERT_NE(font, nullptr);
  const FontMetrics& m = font->metrics();
  EXPECT_EQ(m.lineHeight("", 99.f), 30.f);  // the size asked for does not matter
  // "12 1": 11 + (13 - 2) + 6 + 11 = 39; '9' is missing and advances 0.
  std::u32string text = utf8ToUtf32("12 19");
  // The size passed is 0, yet the width is 39: advances and kerning are taken as the file gives
  // them and not scaled.
  std::vector<TextLine> lines = layoutText(text, m, "", 0.f, {});
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].width, 39.f);
  // 万 (U+4E07) is in the font with 24: wrapping at 30 breaks "万万" between the two.
  lines = layoutText(utf8ToUtf32("\xE4\xB8\x87\xE4\xB8\x87"), m, "", 0.f, {30.f, false});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].width, 24.f);
}

TEST_F(BMFontConfigurationTest, ParsedOncePerResolvedFile) {
  auto first = BMFontConfiguration::load("fonts/digits.fnt");
  // With fonts as a search path the short name leads to the same file, so load must return the
  // same object. The cache goes by the resolved file, not by the name it was asked for.
  FileUtils::getInstance()->setSearchPaths({"fonts"});
  EXPECT_EQ(BMFontConfiguration::load("digits.fnt"), first);
  BMFontConfiguration::purgeCache();
  EXPECT_NE(BMFontConfiguration::load("digits.fnt"), first);
}

TEST_F(BMFontConfigurationTest, DamagedFilesGiveNullAndOneLogLine) {
  // This line is valid by itself. Put before a bad row it gets the reader past the lineHeight
  // check, so the reason logged is that of the row.
  const std::string good = "common lineHeight=30 base=24\n";
  struct Case {
    std::string text;
    const char* reason;
  };
  // Each reason is a piece of the expected log line. "3x" is refused whole rather than read as 3,
  // and 1114112 is 0x110000, one past the last code point U+10FFFF.
  const Case cases[] = {
      {"", "lineHeight"},
      {"info face=\"x\" size=24\n", "lineHeight"},
      {"common lineHeight=0\n", "lineHeight"},
      {"common lineHeight=3x\n", "lineHeight"},
      {good + "char id=65 x=0 y=0 width=1 height=1 xadvance=abc\n", "char field"},
      {good + "char id=1114112 xadvance=3\n", "out of range"},
      {good + "char id=-1 xadvance=3\n", "out of range"},
      {good + "char id=65 width=-1\n", "negative"},
      {good + "kerning first=65 second=x amount=1\n", "kerning"},
      {"BMF\x03\x01\x02", "lineHeight"},  // the binary form is not read
  };
  int i = 0;
  for (const Case& c : cases) {
    std::string name = "bad" + std::to_string(i++) + ".fnt";
    writeResource(name, c.text);
    // The log is emptied for each case, so the count of 1 belongs to this load alone.
    clearLog();
    EXPECT_EQ(BMFontConfiguration::load(name), nullptr) << c.text;
    EXPECT_EQ(logLines().size(), 1u) << c.text;
    EXPECT_TRUE(logContains(c.reason)) << c.text << ": " << (logLines().empty() ? "" : logLines()[0]);
  }
  clearLog();
  EXPECT_EQ(BMFontConfiguration::load("missing.fnt"), nullptr);
  EXPECT_EQ(logLines().size(), 1u);
}

TEST_F(BMFontConfigurationTest, AFailedFileIsReadAgainOnceRepaired) {
  writeResource("fix.fnt", "common lineHeight=0\n");
  EXPECT_EQ(BMFontConfiguration::load("fix.fnt"), nullptr);
  // Same name, new content: had the failure been cached, the second load would return null again.
  writeResource("fix.fnt", "common lineHeight=12\nchar id=65 xadvance=5\n");
  auto font = BMFontConfiguration::load("fix.fnt");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->getLineHeight(), 12);
}

TEST_F(BMFontConfigurationTest, QuotedValuesMayHoldBlanks) {
  std::string error;
  // Splitting the line at every blank would cut the face to "Microsoft" and the file to "my". A
  // font without any char row is accepted.
  auto font = BMFontConfiguration::parse(
      "info face=\"Microsoft Yahei\" size=18\ncommon lineHeight=22\npage id=0 file=\"my font.png\"\n",
      error);
  ASSERT_NE(font, nullptr) << error;
  EXPECT_EQ(font->getFace(), "Microsoft Yahei");
  EXPECT_EQ(font->getAtlasName(), "my font.png");
}

}  // namespace
}  // namespace engine::testing
