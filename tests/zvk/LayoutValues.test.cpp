// Positions with each unit and anchoring type, sizes, colour texts, opacity and the number
// conversions of layout files.
#include "zvk/LayoutValues.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/testing/EngineTest.h"

namespace {

using engine::Color3B;
using engine::Color4B;

// An element "E" with the given attribute text, e.g. R"(positionType="Center")".
class ElementHolder {
 public:
  // Wraps the attributes into one self-closing element and parses it. EXPECT is used because the
  // ASSERT macros return from the function and do not compile in a constructor; a parse error is
  // reported with the full text.
  explicit ElementHolder(const std::string& attributes) {
    const std::string xml = "<E " + attributes + "/>";
    EXPECT_EQ(document_.Parse(xml.c_str()), tinyxml2::XML_SUCCESS) << xml;
  }
  // The reference points into document_, so it is valid only while the holder lives. It needs a
  // successful parse, since a document without a root element would give a null pointer here.
  const tinyxml2::XMLElement& element() const { return *document_.FirstChildElement(); }

 private:
  // Owns the parsed element, which is why the holder has to stay in scope for as long as the
  // element is used.
  tinyxml2::XMLDocument document_;
};

// Used for the tests that need nodes or the window; the colour text and number tests below are
// plain TESTs without a fixture.
class LayoutValuesTest : public engine::testing::EngineTest {};

// The unit is applied first and the type second: Percent turns the value into a share of the
// parent's size, then the type adds half the size or subtracts the result from the full size. For
// RightTop with 0.5 on a width of 300 that is 300 - 0.5 x 300 = 150.
TEST_F(LayoutValuesTest, PositionsFollowUnitAndTypeAgainstTheParentSize) {
  struct Case {
    const char* attributes;
    float parentWidth, parentHeight;
    float value;
    float expectedX, expectedY;  // the value read as positionX, then as positionY
  };
  // Left and Bottom keep the value, Center adds half the size, Right and Top subtract from the
  // full size. Halves use whole numbers: a size of 100.9 becomes 100 and then 50, not 50.45.
  const std::vector<Case> cases = {
      {"", 300, 200, 12.5f, 12.5f, 12.5f},                      // no unit, no type: as written
      {R"(positionUnit="Percent")", 300, 200, 0.5f, 150, 100},  // 0.5 x 300, 0.5 x 200
      {R"(positionUnit="Pixels")", 300, 200, 7, 7, 7},          // another unit changes nothing
      {R"(positionType="Center" positionUnit="Percent")", 300, 200, 0.5f, 300,
       200},  // 150+150, 100+100
      {R"(positionType="RightTop" positionUnit="Percent")", 300, 200, 0.5f, 150,
       100},                                                    // 300-150, 200-100
      {R"(positionType="Center")", 301, 201, 0, 150, 100},      // 301 div 2 = 150, 201 div 2 = 100
      {R"(positionType="Center")", 100.9f, 50.9f, 0, 50, 25},   // sizes truncated first: 100, 50
      {R"(positionType="LeftTop")", 300, 200, 20, 20, 180},     // x kept, y = 200 - 20
      {R"(positionType="LeftCenter")", 300, 200, 20, 20, 120},  // y = 20 + 100
      {R"(positionType="LeftBottom")", 300, 200, 20, 20, 20},
      {R"(positionType="CenterTop")", 300, 200, 20, 170, 180},  // x = 20 + 150
      {R"(positionType="CenterBottom")", 300, 200, 20, 170, 20},
      {R"(positionType="RightCenter")", 300, 200, 20, 280, 120},  // x = 300 - 20
      {R"(positionType="RightBottom")", 300, 200, 20, 280, 20},
      {R"(positionType="Middle" positionUnit="Percent")", 300, 200, 0.5f, 0.5f,
       0.5f},                                              // unknown type
      {R"(positionType="center")", 300, 200, 20, 20, 20},  // names are case-sensitive
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    ElementHolder holder(c.attributes);
    // Carries the size of this case. Both getters receive the same value, so one row checks the x
    // and the y rule together.
    engine::Node* parent = engine::Node::create();
    parent->setContentSize({c.parentWidth, c.parentHeight});
    EXPECT_FLOAT_EQ(zvk::getPositionXValue(parent, nullptr, holder.element(), c.value),
                    c.expectedX);
    EXPECT_FLOAT_EQ(zvk::getPositionYValue(parent, nullptr, holder.element(), c.value),
                    c.expectedY);
  }
}

TEST_F(LayoutValuesTest, WithoutAParentPositionsReferToTheWindow) {
  // The fixture's window is 1024 x 768: centre at 512, 384.
  ElementHolder holder(R"(positionType="Center")");
  // With a value of 0 the result is the bare offset: 1024 / 2 = 512 across and 768 / 2 = 384 up.
  EXPECT_FLOAT_EQ(zvk::getPositionXValue(nullptr, nullptr, holder.element(), 0), 512);
  EXPECT_FLOAT_EQ(zvk::getPositionYValue(nullptr, nullptr, holder.element(), 0), 384);
}

TEST_F(LayoutValuesTest, VisibleOriginAddsTheOriginWithoutPercent) {
  // 800 x 800 design with no border on a 1024 x 768 frame: scale max(1.28, 0.96) = 1.28, the
  // visible part is 800 x 600, so the origin is (0, (800 - 600) / 2) = (0, 100).
  setDesignResolution(800, 800, engine::ResolutionPolicy::NO_BORDER);
  engine::Node* parent = engine::Node::create();
  // The size must not enter any result below; it is there so that a percentage of it would be
  // noticed.
  parent->setContentSize({300, 200});
  ElementHolder plain(R"(positionType="VisibleOrigin")");
  // The visible origin is 0 on x, so the value comes back unchanged; on y it is 100, which gives
  // 105.
  EXPECT_FLOAT_EQ(zvk::getPositionXValue(parent, nullptr, plain.element(), 5), 5);
  EXPECT_FLOAT_EQ(zvk::getPositionYValue(parent, nullptr, plain.element(), 5), 105);
  ElementHolder percent(R"(positionType="VisibleOrigin" positionUnit="Percent")");
  // Percent is not applied with this type: 0.5 + 100 = 100.5, where a share of the parent would
  // give 0.5 x 200 + 100 = 200.
  EXPECT_FLOAT_EQ(zvk::getPositionYValue(parent, nullptr, percent.element(), 0.5f), 100.5f);
}

TEST_F(LayoutValuesTest, SizesFollowTheSizeType) {
  // The expected sizes are whole numbers because the size getters truncate, unlike the position
  // getters, which return fractions.
  struct Case {
    const char* attributes;
    float value;
    int expectedWidth, expectedHeight;
  };
  // Parent 201 x 101; the fixture's visible area is 1024 x 768.
  const std::vector<Case> cases = {
      {"", 99.9f, 99, 99},  // truncated toward zero
      {"", -3.7f, -3, -3},
      {R"(sizeType="Percent")", 0.5f, 100, 50},           // 100.5 and 50.5 truncated
      {R"(sizeType="VisiblePercent")", 0.25f, 256, 192},  // 0.25 x 1024, 0.25 x 768
      {R"(sizeType="Pixels")", 42.7f, 42, 42},            // unknown type: the value
      {"", 1e20f, INT_MAX, INT_MAX},                      // saturates instead of overflowing
      {"", -1e20f, INT_MIN, INT_MIN},
  };
  engine::Node* parent = engine::Node::create();
  // Odd sizes, so that half of them leaves a fraction: 0.5 x 201 = 100.5 must become 100 and not
  // 101.
  parent->setContentSize({201, 101});
  for (const Case& c : cases) {
    // Several rows have empty attributes, so the value is needed to tell them apart in a failure.
    SCOPED_TRACE(std::string(c.attributes) + " " + std::to_string(c.value));
    ElementHolder holder(c.attributes);
    EXPECT_EQ(zvk::getSizeWidth(parent, holder.element(), c.value), c.expectedWidth);
    EXPECT_EQ(zvk::getSizeHeight(parent, holder.element(), c.value), c.expectedHeight);
  }
}

// The length alone selects the form: 7 characters are red, green, blue with full opacity, 9 are
// alpha, red, green, blue, and every other length gives opaque white.
TEST(LayoutColours, TextsAreReadByLength) {
  struct Case {
    std::string text;
    Color4B expected;
  };
  // Each pair of digits is read on its own and reading stops at the first invalid one, so "8z"
  // gives 8 and "zz" gives 0 without affecting the other channels.
  const std::vector<Case> cases = {
      {"#FF0000", {255, 0, 0, 255}},
      {"#80FF0000", {255, 0, 0, 128}},    // alpha first: 0x80 = 128
      {"#abcdef", {171, 205, 239, 255}},  // lower case: 0xab, 0xcd, 0xef
      {"X112233", {17, 34, 51, 255}},     // the '#' is not checked
      {"#zz0000", {0, 0, 0, 255}},        // no valid digit reads 0
      {"#8z1020", {8, 16, 32, 255}},      // only the valid leading digit of "8z"
      {"red", {255, 255, 255, 255}},      // other lengths: opaque white
      {"", {255, 255, 255, 255}},
      {"#1234567", {255, 255, 255, 255}},  // 8 characters
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(zvk::getColor4B(c.text), c.expected);
    // The three-channel reader must agree with the four-channel one and merely drop the alpha.
    EXPECT_EQ(zvk::getColor3B(c.text), (Color3B{c.expected.r, c.expected.g, c.expected.b}));
  }
  const engine::Color4F f = zvk::getColor4F("#80FF0000");
  EXPECT_FLOAT_EQ(f.r, 1.f);
  EXPECT_FLOAT_EQ(f.g, 0.f);
  // Channels are divided by 255, so 0x80 becomes 128 / 255, about 0.502 and not exactly one half.
  EXPECT_FLOAT_EQ(f.a, 128.f / 255.f);
  EXPECT_FLOAT_EQ(zvk::getColor4F("#000000").a, 1.f);
}

TEST_F(LayoutValuesTest, NodeColourTakesOpacityOnlyFromTheLongForm) {
  engine::Node* node = engine::Node::create();
  // Any value other than 255 and 128 works here: it shows whether the short form leaves the
  // opacity alone and the long form replaces it.
  node->setOpacity(77);
  zvk::parseColor3B(node, "#00FF00");
  EXPECT_EQ(node->getColor(), Color3B::GREEN);
  EXPECT_EQ(node->getOpacity(), 77);
  zvk::parseColor3B(node, "#80FF0000");
  EXPECT_EQ(node->getColor(), Color3B::RED);
  EXPECT_EQ(node->getOpacity(), 128);
  // A text of another length still sets a colour, white, instead of keeping the previous red.
  zvk::parseColor3B(node, "red");
  EXPECT_EQ(node->getColor(), Color3B::WHITE);
  // Passes when the call returns, since there is no node to check.
  zvk::parseColor3B(nullptr, "#80FF0000");  // ignored
}

// Stored in eight bits without a clamp, 256 would become 0, 300 would become 44 and -5 would
// become 251, so a layout asking for too much opacity would turn nearly transparent.
TEST(LayoutNumbers, OpacityIsClampedNotWrapped) {
  struct Case {
    float value;
    int expected;
  };
  // The row for 44.9 shows that fractions are cut and not rounded. NaN is neither above nor below
  // a limit and has its own defined result, 0.
  const std::vector<Case> cases = {
      {255, 255},  {256, 255}, {300, 255}, {1e30f, 255},
      {44.9f, 44}, {0, 0},     {-5, 0},    {std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(zvk::opacityFromValue(c.value), c.expected);
  }
}

// Converting a float outside the int range is undefined in C++, so the function has to limit the
// value before the cast. 3e9 lies above INT_MAX, 2147483647, and becomes exactly that.
TEST(LayoutNumbers, TruncationSaturatesAtTheIntRange) {
  struct Case {
    float value;
    int expected;
  };
  // Both signs are cut toward zero: -99.9 gives -99, where rounding down would give -100.
  const std::vector<Case> cases = {
      {99.9f, 99},
      {-99.9f, -99},
      {0.f, 0},
      {3e9f, INT_MAX},
      {-3e9f, INT_MIN},
      {std::numeric_limits<float>::infinity(), INT_MAX},
      {std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(zvk::truncateToInt(c.value), c.expected);
  }
}

// A null text stands for no text at all and equals nothing, not even another null, while two empty
// texts are equal. Null has to be handled before the comparison, since strcmp does not accept it.
TEST(LayoutNumbers, EqualsNeedsBothTexts) {
  EXPECT_FALSE(zvk::equals(nullptr, nullptr));
  EXPECT_FALSE(zvk::equals("a", nullptr));
  EXPECT_FALSE(zvk::equals(nullptr, "a"));
  EXPECT_FALSE(zvk::equals("a", "b"));
  EXPECT_TRUE(zvk::equals("a", "a"));
  EXPECT_TRUE(zvk::equals("", ""));
}

}  // namespace
