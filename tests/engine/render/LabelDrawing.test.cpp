// Labels drawn by the SDL renderer: TrueType text inside its box, aligned and coloured; bitmap
// fonts and char maps cell by cell from their page images.
#include <algorithm>

#include "engine/label/Label.h"
#include "engine/label/LabelAtlas.h"
#include "engine/render/TtfFontMetrics.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine::testing {
namespace {

class LabelDrawingTest : public RenderTest {
 protected:
  struct Ink {
    int count = 0;
    int minX = 1 << 20, maxX = -1, minY = 1 << 20, maxY = -1;
    double sumX = 0, sumY = 0;
    Color4B brightest{0, 0, 0, 255};
    [[nodiscard]] double centreX() const { return sumX / count; }
    [[nodiscard]] double centreY() const { return sumY / count; }
  };
  Ink ink() const {
    Ink out;
    for (auto [x, y] : inkedPixels()) {
      ++out.count;
      out.minX = std::min(out.minX, x);
      out.maxX = std::max(out.maxX, x);
      out.minY = std::min(out.minY, y);
      out.maxY = std::max(out.maxY, y);
      out.sumX += x;
      out.sumY += y;
      const Color4B c = pixel(x, y);
      if (c.r + c.g + c.b > out.brightest.r + out.brightest.g + out.brightest.b) out.brightest = c;
    }
    return out;
  }
  // The label's box in frame pixels (one per point), as x0 <= x < x1, y0 <= y < y1.
  static void expectInside(const Ink& ink, const Label& label) {
    const Rect box = label.getBoundingBox();
    EXPECT_GE(ink.minX, static_cast<int>(box.getMinX()));
    EXPECT_LT(ink.maxX, static_cast<int>(box.getMaxX() + 0.5f));
    EXPECT_GE(ink.minY, static_cast<int>(box.getMinY()));
    EXPECT_LT(ink.maxY, static_cast<int>(box.getMaxY() + 0.5f));
  }
  // A page image in the resource root, `width` x `height`, coloured by x.
  void writePage(const std::string& name, int width, int height,
                 const std::function<Color4B(int)>& byColumn) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const Color4B c = byColumn(x);
        rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
      }
    }
    Image image;
    ASSERT_TRUE(image.initWithRawData(rgba.data(), rgba.size(), width, height));
    ASSERT_TRUE(image.saveToFile(resourceRoot() + name, false));
  }
};

TEST_F(LabelDrawingTest, TrueTypeTextFallsInsideTheLabelsBox) {
  // Default metrics: "Hello " is 6 x 12, the two wide characters 2 x 24: a 120 x 30 box centred
  // on (80, 60), so x 20..140 and y 45..75.
  Label* label = Label::createWithTTF("Hello 你好", "Microsoft Yahei", 24);
  label->setPosition(80, 60);
  scene_->addChild(label);
  draw();
  ASSERT_EQ(label->getContentSize(), Size(120, 30));
  const Ink drawn = ink();
  EXPECT_GT(drawn.count, 150);
  expectInside(drawn, *label);
  // Left-aligned text starts at the box's left and reaches well into its right half.
  EXPECT_LT(drawn.minX, 26);
  EXPECT_GT(drawn.maxX, 110);
}

TEST_F(LabelDrawingTest, WithTheFontsOwnMetricsTheBoxFitsTheDrawnText) {
  render::installFontMetrics();
  Label* label = Label::createWithSystemFont("Score 1200 分", "Marker Felt", 20);
  label->setPosition(80, 60);
  scene_->addChild(label);
  draw();
  const Ink drawn = ink();
  ASSERT_GT(drawn.count, 100);
  expectInside(drawn, *label);
  // Measured as drawn: the ink spans the box's width to within a few pixels of side bearing.
  const Rect box = label->getBoundingBox();
  EXPECT_LE(drawn.minX - box.getMinX(), 4.f);
  EXPECT_LE(box.getMaxX() - drawn.maxX, 4.f);
}

TEST_F(LabelDrawingTest, TextIsPlacedInItsBoxByItsAlignment) {
  struct AlignCase {
    TextHAlignment h;
    TextVAlignment v;
    double centreX;  // of the ink, in the box's own points (box 140 x 60, one 24-point glyph)
    double centreY;
  };
  // The glyph's line box is 24 wide, 30 high: left/top puts its centre near (12, 45), centre
  // near (70, 30), right/bottom near (128, 15).
  const std::vector<AlignCase> cases = {
      {TextHAlignment::LEFT, TextVAlignment::TOP, 12, 45},
      {TextHAlignment::CENTER, TextVAlignment::CENTER, 70, 30},
      {TextHAlignment::RIGHT, TextVAlignment::BOTTOM, 128, 15},
  };
  for (const AlignCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.h));
    Label* label = Label::createWithTTF("田", "Microsoft Yahei", 24, Size(140, 60), c.h, c.v);
    label->setAnchorPoint(Vec2::ZERO);
    label->setPosition(10, 30);
    scene_->addChild(label);
    draw();
    const Ink drawn = ink();
    ASSERT_GT(drawn.count, 30);
    EXPECT_NEAR(drawn.centreX() - 10, c.centreX, 4.0);
    EXPECT_NEAR(drawn.centreY() - 30, c.centreY, 4.0);
    label->removeFromParent();
  }
}

TEST_F(LabelDrawingTest, WrappedTextDrawsOnEveryLine) {
  // 24-point wide characters in a 50-point width: two per line, two lines of 30 points.
  Label* label = Label::createWithTTF("你好你好", "Microsoft Yahei", 24, Size(50, 0));
  label->setPosition(80, 60);
  scene_->addChild(label);
  draw();
  ASSERT_EQ(label->getContentSize(), Size(50, 60));
  const Ink drawn = ink();
  expectInside(drawn, *label);
  EXPECT_LT(drawn.minY, 50);  // something below the middle (y 60)
  EXPECT_GT(drawn.maxY, 70);  // and above it
}

TEST_F(LabelDrawingTest, TheTextColourTheNodesColourAndOpacityMultiply) {
  struct ColourCase {
    const char* name;
    Color4B text;
    Color3B node;
    uint8_t opacity;
    Color4B brightest;  // the fully covered glyph pixels over black
  };
  const std::vector<ColourCase> cases = {
      {"white", {255, 255, 255, 255}, Color3B::WHITE, 255, kWhite},
      {"node colour", {255, 255, 255, 255}, Color3B::RED, 255, kRed},
      // Green text in a node coloured (255, 128, 255): (0, 255 x 128 / 255, 0) = (0, 128, 0).
      {"both", {0, 255, 0, 255}, {255, 128, 255}, 255, {0, 128, 0, 255}},
      // White at 128 over black: 128 each.
      {"opacity", {255, 255, 255, 255}, Color3B::WHITE, 128, {128, 128, 128, 255}},
  };
  for (const ColourCase& c : cases) {
    SCOPED_TRACE(c.name);
    Label* label = Label::createWithTTF("田", "Microsoft Yahei", 40);
    label->setTextColor(c.text);
    label->setColor(c.node);
    label->setOpacity(c.opacity);
    label->setPosition(80, 60);
    scene_->addChild(label);
    draw();
    EXPECT_PRED3(near, ink().brightest, c.brightest, 4);
    label->removeFromParent();
  }
}

TEST_F(LabelDrawingTest, ABitmapFontLabelDrawsItsGlyphsFromItsPage) {
  // Page 20 x 10: glyph "1" the red left half, glyph "2" the green right half, advance 10.
  writePage("digits.png", 20, 10, [](int x) { return x < 10 ? kRed : kGreen; });
  writeResource("digits.fnt",
                "info face=\"t\" size=10\n"
                "common lineHeight=10 base=8 scaleW=20 scaleH=10 pages=1\n"
                "page id=0 file=\"digits.png\"\n"
                "chars count=2\n"
                "char id=49 x=0 y=0 width=10 height=10 xoffset=0 yoffset=0 xadvance=10 page=0\n"
                "char id=50 x=10 y=0 width=10 height=10 xoffset=0 yoffset=0 xadvance=10 page=0\n");
  // "212" is 30 x 10, centred on (80, 60): x 65..95, y 55..65.
  Label* label = Label::createWithBMFont("digits.fnt", "212");
  label->setPosition(80, 60);
  scene_->addChild(label);
  draw();
  ASSERT_EQ(label->getContentSize(), Size(30, 10));
  expectPixels({{66, 60, kGreen},
                {74, 60, kGreen},
                {76, 56, kRed},
                {84, 64, kRed},
                {86, 60, kGreen},
                {94, 60, kGreen},
                {64, 60, kBlack},
                {96, 60, kBlack},
                {80, 66, kBlack}});
}

TEST_F(LabelDrawingTest, CharMapsPickOneCellPerCharacter) {
  // Cells 10 x 10 from "0": red "0", green "1", blue "2".
  writePage("cells.png", 30, 10, [](int x) { return x < 10 ? kRed : x < 20 ? kGreen : kBlue; });
  LabelAtlas* atlas = LabelAtlas::create("201", "cells.png", 10, 10, '0');
  ASSERT_NE(atlas, nullptr);
  atlas->setPosition(10, 10);  // its own anchor (0, 0): the cells start at the position
  Label* label = Label::createWithCharMap("cells.png", 10, 10, '0');
  label->setString("12");
  label->setAnchorPoint(Vec2::ZERO);
  label->setPosition(10, 50);
  scene_->addChild(atlas);
  scene_->addChild(label);
  draw();
  expectPixels({{15, 15, kBlue},
                {25, 15, kRed},
                {35, 15, kGreen},
                {45, 15, kBlack},
                {15, 55, kGreen},
                {25, 55, kBlue},
                {35, 55, kBlack}});
}

}  // namespace
}  // namespace engine::testing
