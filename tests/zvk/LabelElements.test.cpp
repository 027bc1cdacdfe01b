// "Label" in its four kinds, its alignments and defaults, and "LabelAtlas".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZvkTestSupport.h"
#include "engine/label/Label.h"
#include "engine/label/LabelAtlas.h"

namespace {

using engine::Label;
using zvk::testing::ZvkTest;

// Checks which kind of label the reader builds from layout XML and how it is set up. A Label
// without a texture uses a system font; with one, the ending of the texture name selects a TTF,
// bitmap-font or character-map label, and an unsupported name or missing character data yields
// null. LabelAtlas is a separate element with its own reading of firstChar and its own anchor.
// Images and the bitmap font file are written before the loads that are expected to use them.
class LabelElements : public ZvkTest {};

TEST_F(LabelElements, WithoutTextureASystemFontLabelWithDimensions) {
  auto* label = dynamic_cast<Label*>(loadChild(
      R"(<Label text="hello" fontName="Helvetica" fontSize="18.5" width="200" height="40" name="l"/>)"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getLabelType(), Label::LabelType::SYSTEM_FONT);
  EXPECT_EQ(label->getString(), "hello");
  EXPECT_EQ(label->getSystemFontName(), "Helvetica");
  EXPECT_FLOAT_EQ(label->getSystemFontSize(), 18.5f);
  EXPECT_EQ(label->getDimensions(), engine::Size(200, 40));
  EXPECT_EQ(label->getContentSize(), engine::Size(200, 40));  // also set as common attributes
  // Entered under its name like other nodes, so handlers and code can look it up through the
  // reader.
  EXPECT_EQ(m_pReader->getRef("l"), label);
}

TEST_F(LabelElements, DefaultsAreArialCentredVerticallyAndLeftAligned) {
  auto* label = dynamic_cast<Label*>(loadChild(R"(<Label/>)"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getSystemFontName(), "arial");
  EXPECT_EQ(label->getString(), "");
  // The two axes have different defaults: left horizontally, centre vertically.
  EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::LEFT);
  EXPECT_EQ(label->getVerticalAlignment(), engine::TextVAlignment::CENTER);
}

TEST_F(LabelElements, AlignmentsByName) {
  // One row sets both alignments; h and v are the values expected for the texts hAlign and vAlign.
  struct Case {
    const char* hAlign;
    const char* vAlign;
    engine::TextHAlignment h;
    engine::TextVAlignment v;
  };
  // The first three rows cover every alignment value once per axis. The last has lower-case names,
  // which match nothing and leave the defaults, left and centre.
  const std::vector<Case> cases = {
      {"Left", "Top", engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP},
      {"Center", "Center", engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER},
      {"Right", "Bottom", engine::TextHAlignment::RIGHT, engine::TextVAlignment::BOTTOM},
      {"right", "top", engine::TextHAlignment::LEFT,
       engine::TextVAlignment::CENTER},  // case matters
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.hAlign) + "/" + c.vAlign);
    auto* label = dynamic_cast<Label*>(loadChild(std::string(R"(<Label hAlign=")") + c.hAlign +
                                                 R"(" vAlign=")" + c.vAlign + R"("/>)"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getHorizontalAlignment(), c.h);
    EXPECT_EQ(label->getVerticalAlignment(), c.v);
  }
}

TEST_F(LabelElements, TheTextureNamesTheKindOfLabel) {
  auto* ttf = dynamic_cast<Label*>(
      loadChild(R"(<Label texture="fonts/a.ttf" fontSize="24" text="t" hAlign="Right"/>)"));
  ASSERT_NE(ttf, nullptr);
  EXPECT_EQ(ttf->getLabelType(), Label::LabelType::TTF);
  // The texture path is passed on as the font file path, and the font size comes from fontSize.
  EXPECT_EQ(ttf->getTTFConfig().fontFilePath, "fonts/a.ttf");
  EXPECT_FLOAT_EQ(ttf->getTTFConfig().fontSize, 24.f);
  EXPECT_EQ(ttf->getHorizontalAlignment(), engine::TextHAlignment::RIGHT);

  // Two lines are enough of a font description here, since only the kind of label is checked.
  writeResource("a.fnt", "info size=20\ncommon lineHeight=22\n");
  auto* fnt = dynamic_cast<Label*>(loadChild(R"(<Label texture="a.fnt" text="1"/>)"));
  ASSERT_NE(fnt, nullptr);
  EXPECT_EQ(fnt->getLabelType(), Label::LabelType::BMFONT);

  // At 100 x 20 with cells of 10 x 20 the image holds one row of ten characters, enough for the
  // digits from '0' on.
  writePng("digits.png", 100, 20);
  auto* charMap = dynamic_cast<Label*>(loadChild(
      R"(<Label texture="digits.png" charWidth="10" charHeight="20" firstChar="0x" text="42"/>)"));
  ASSERT_NE(charMap, nullptr);
  EXPECT_EQ(charMap->getLabelType(), Label::LabelType::CHARMAP);
  EXPECT_EQ(charMap->getStartCharMap(), '0');  // the first character of "0x"
  EXPECT_EQ(charMap->getString(), "42");
  EXPECT_EQ(charMap->getItemWidth(), 10);
}

TEST_F(LabelElements, UnsupportedTexturesYieldNothing) {
  const std::vector<std::string> labels = {
      R"(<Label texture="digits.png" charWidth="10" charHeight="20"/>)",  // no firstChar
      R"(<Label texture="digits.png" firstChar="" charWidth="10" charHeight="20"/>)",
      R"(<Label texture="font.txt"/>)",
      R"(<Label texture=".ttf"/>)",  // the extension at position 0
  };
  // Each text describes a label that cannot be built; the loop also gives it a child to show that
  // the child is skipped too.
  for (const std::string& xml : labels) {
    SCOPED_TRACE(xml);
    // A new parent for each case keeps the child count independent of the cases before it.
    engine::Node* parent = makeParent(100, 100);
    // Cuts the two closing characters off the self-closing element and reopens it around a child
    // node.
    EXPECT_EQ(load(xml.substr(0, xml.size() - 2) + "><Node name=\"child\"/></Label>", parent),
              nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_EQ(m_pReader->getRef("child"), nullptr);
  }
}

TEST_F(LabelElements, LabelAtlasIsBuiltFromItsCells) {
  writePng("digits.png", 100, 20);
  auto* label = dynamic_cast<engine::LabelAtlas*>(loadChild(
      R"(<LabelAtlas texture="digits.png" text="123" charWidth="10" charHeight="20" firstChar="48" positionX="7"/>)"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getString(), "123");
  // Here firstChar is read as a number, so "48" is the code of '0'; a Label takes the first
  // character of the text instead.
  EXPECT_EQ(label->getStartCharMap(), 48);
  EXPECT_EQ(label->getContentSize(), engine::Size(30, 20));  // 3 characters of 10 x 20
  EXPECT_EQ(label->getPositionX(), 7.f);
  // Unlike the font labels it keeps the plain node anchor unless the layout gives one.
  EXPECT_EQ(label->getAnchorPoint(), engine::Vec2(0, 0));
  auto* centred = dynamic_cast<engine::LabelAtlas*>(loadChild(
      R"(<LabelAtlas texture="digits.png" text="1" charWidth="10" charHeight="20" anchorPointX="0.5" anchorPointY="1"/>)"));
  ASSERT_NE(centred, nullptr);
  // An anchor given in the layout is kept as written.
  EXPECT_EQ(centred->getAnchorPoint(), engine::Vec2(0.5f, 1.f));
  // Without cell sizes and a first character there is nothing to cut the image by, so no label is
  // built.
  EXPECT_EQ(loadChild(R"(<LabelAtlas texture="digits.png" text="1"/>)"), nullptr);  // no cells
}

}  // namespace
