// FontMetrics and layoutText: the default metrics and greedy line breaking.
#include "engine/label/FontMetrics.h"

#include "engine/label/Utf8.h"
#include "engine/testing/EngineTest.h"

namespace engine::testing {
namespace {

class FontMetricsTest : public EngineTest {};

// Lines as the text they hold, with their widths.
struct Laid {
  std::vector<std::u32string> lines;
  std::vector<float> widths;
};

Laid lay(const std::string& text, float wrapWidth, bool breakAnywhere = false,
         const FontMetrics& metrics = getFontMetrics()) {
  std::u32string u = utf8ToUtf32(text);
  Laid out;
  for (const TextLine& line : layoutText(u, metrics, "Arial", 20.f, {wrapWidth, breakAnywhere})) {
    out.lines.push_back(u.substr(line.begin, line.end - line.begin));
    out.widths.push_back(line.width);
  }
  return out;
}

TEST_F(FontMetricsTest, DefaultAdvancesAndLineHeight) {
  const FontMetrics& m = getFontMetrics();
  // Half the size below U+2E80, the whole size from there on.
  EXPECT_EQ(m.advance(U'a', "", 20.f), 10.f);
  EXPECT_EQ(m.advance(0x2E7F, "", 20.f), 10.f);
  EXPECT_EQ(m.advance(0x2E80, "", 20.f), 20.f);
  EXPECT_EQ(m.advance(0x6597, "", 20.f), 20.f);  // 斗
  EXPECT_EQ(m.lineHeight("", 20.f), 25.f);       // 20 x 1.25
  EXPECT_EQ(m.kerning(U'a', U'b', "", 20.f), 0.f);
}

TEST_F(FontMetricsTest, GreedyBreaking) {
  // Font size 20: narrow 10, wide 20.
  struct Case {
    const char* text;
    float wrap;
    bool anywhere;
    std::vector<std::u32string> lines;
    std::vector<float> widths;
  };
  const Case cases[] = {
      {"", 0, false, {}, {}},
      {"abc", 0, false, {U"abc"}, {30}},
      {"a\nbc", 0, false, {U"a", U"bc"}, {10, 20}},
      {"a\n", 0, false, {U"a", U""}, {10, 0}},
      // "\r\n" is one break and draws nothing; a wrapped line ends there too.
      {"a\r\nbc\r\n", 0, false, {U"a", U"bc", U""}, {10, 20, 0}},
      {"ab cd\r\ne", 30, false, {U"ab", U"cd", U"e"}, {20, 20, 10}},
      // "hello " is 60 and fits; "w" would make 70: break at the space, which is dropped.
      {"hello world", 60, false, {U"hello", U"world"}, {50, 50}},
      // Exactly the width fits.
      {"a b", 30, false, {U"a b"}, {30}},
      // Four wide characters of 20 in 50: break between two wide ones.
      {"\xE6\x96\x97\xE5\x9C\xB0\xE4\xB8\xBB\xE5\x95\x8A",
       50,
       false,
       {U"\u6597\u5730", U"\u4E3B\u554A"},
       {40, 40}},
      // No opportunity between a narrow and a wide character: the line runs past the width.
      {"ab\xE6\x96\x97", 25, false, {U"ab\u6597"}, {40}},
      // One long word never breaks inside.
      {"abcdefgh", 30, false, {U"abcdefgh"}, {80}},
      // The break falls in a run of spaces: all of them go.
      {"ab  cd", 35, false, {U"ab", U"cd"}, {20, 20}},
      // Back to the last space when the word that follows does not fit.
      {"ab cdef", 50, false, {U"ab", U"cdef"}, {20, 40}},
      // Leading spaces stay; a break opportunity needs something before it on the line.
      {" abcd", 30, false, {U" abcd"}, {50}},
      // Breaking anywhere cuts words.
      {"abcdef", 30, true, {U"abc", U"def"}, {30, 30}},
      // "hi " is 30; the wide 20 after it would make 50 > 45, and a narrow-wide pair is no
      // opportunity, so the line goes back to its space: "hi" (20) and the wide pair (40).
      {"hi \xE6\x96\x97\xE5\x9C\xB0", 45, false, {U"hi", U"\u6597\u5730"}, {20, 40}},
      // A wide run after a word that fits breaks between wide characters: "hi " 30 + 20 = 50
      // fits in 60, the next wide one (70) breaks between the two wide ones.
      {"hi \xE6\x96\x97\xE5\x9C\xB0", 60, false, {U"hi \u6597", U"\u5730"}, {50, 20}},
  };
  for (const Case& c : cases) {
    Laid got = lay(c.text, c.wrap, c.anywhere);
    EXPECT_EQ(got.lines, c.lines) << c.text << " in " << c.wrap;
    EXPECT_EQ(got.widths, c.widths) << c.text << " in " << c.wrap;
  }
}

TEST_F(FontMetricsTest, InstalledMetricsReplaceTheDefaultUntilReset) {
  struct Fixed final : FontMetrics {
    float advance(char32_t, const std::string&, float) const override { return 7.f; }
    float lineHeight(const std::string&, float) const override { return 9.f; }
  };
  setFontMetrics(std::make_shared<Fixed>());
  EXPECT_EQ(getFontMetrics().advance(U'a', "", 20.f), 7.f);
  EXPECT_EQ(lay("abc", 0).widths, std::vector<float>{21});
  resetFontMetrics();
  EXPECT_EQ(getFontMetrics().advance(U'a', "", 20.f), 10.f);
}

TEST_F(FontMetricsTest, Utf8DecodingReplacesEveryBadByte) {
  struct Case {
    std::string bytes;
    std::u32string expected;
  };
  const Case cases[] = {
      {"a\xC3\xA9", U"a\u00E9"},
      {"\xF0\x9F\x83\x8F", U"\U0001F0CF"},
      {"\xFF", U"\uFFFD"},
      {"\xC3", U"\uFFFD"},                                // cut short
      {"\xC0\xAF", U"\uFFFD\uFFFD"},                      // overlong '/'
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},            // a surrogate
      {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {"\xE6\x96x", U"\uFFFD\uFFFDx"},                    // a bad continuation
  };
  for (const Case& c : cases) EXPECT_EQ(utf8ToUtf32(c.bytes), c.expected) << c.bytes;
}

}  // namespace
}  // namespace engine::testing
