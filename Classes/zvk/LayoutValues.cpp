// Positions, sizes and colour texts of layout files.
#include "zvk/LayoutValues.h"

#include <tinyxml2.h>

#include <cmath>
#include <cstring>

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace zvk {
namespace {

// Turns the texts and numbers of layout attributes into positions, whole-number sizes and colours.
// The x and y functions are thin fronts for one shared rule each, positionValue and sizeValue,
// which take the axis as an argument. A position is first scaled by its unit and then placed by
// its anchoring, both against the size from getReferenceSize, while the colour functions all read
// their text through getColor4B. Nothing is kept between calls: sizes are asked of the parent or
// the director each time, so a result holds for the layout as it stands at that moment.
enum class Axis { X, Y };

// Where a position type puts a value along one axis: kept, moved by half the reference, or
// measured from the far edge.
enum class Anchoring { Near, Middle, Far, VisibleOrigin, Unknown };

// Looks the whole name up in a table, case-sensitively, and picks the column of the axis.
// "RightCenter" gives Far for x and Middle for y. The type must not be null, which positionValue
// makes sure of before it calls.
Anchoring anchoringOf(const char* type, Axis axis) {
  struct Row {
    const char* name;
    Anchoring x;
    Anchoring y;
  };
  // x follows the first word (Left, Center, Right), y the second (Top, Center, Bottom).
  static constexpr Row kRows[] = {
      {"LeftTop", Anchoring::Near, Anchoring::Far},
      {"LeftCenter", Anchoring::Near, Anchoring::Middle},
      {"LeftBottom", Anchoring::Near, Anchoring::Near},
      {"CenterTop", Anchoring::Middle, Anchoring::Far},
      {"Center", Anchoring::Middle, Anchoring::Middle},
      {"CenterBottom", Anchoring::Middle, Anchoring::Near},
      {"RightTop", Anchoring::Far, Anchoring::Far},
      {"RightCenter", Anchoring::Far, Anchoring::Middle},
      {"RightBottom", Anchoring::Far, Anchoring::Near},
      {"VisibleOrigin", Anchoring::VisibleOrigin, Anchoring::VisibleOrigin},
  };
  for (const Row& row : kRows) {
    if (std::strcmp(row.name, type) == 0) return axis == Axis::X ? row.x : row.y;
  }
  return Anchoring::Unknown;
}

float positionValue(const engine::Ref* parent, const PositionUnits& units, float value, Axis axis) {
  const char* type = units.type;
  const char* unit = units.unit;
  // Plain values leave here without asking the parent or the director for a size.
  if (type == nullptr && unit == nullptr) return value;

  const engine::Size reference = getReferenceSize(parent);
  // The extent is cut to whole points before it is used. "Percent" is a fraction, not a number out
  // of 100: with a width of 333.7 the extent is 333, and a value of 0.5 gives 166.5.
  const int extent = truncateToInt(axis == Axis::X ? reference.width : reference.height);
  const float scaled = equals(unit, "Percent") ? value * static_cast<float>(extent) : value;
  if (type == nullptr) return scaled;

  switch (anchoringOf(type, axis)) {
    case Anchoring::Near:
      return scaled;
    case Anchoring::Middle:
      // The halving is done on integers: an extent of 333 adds 166, so a value of 10 lands at 176.
      return scaled + static_cast<float>(extent / 2);
    case Anchoring::Far:
      // Positive values move inward from the far edge: with an extent of 480, a value of 20 gives
      // 460, and 0.25 in "Percent" gives 480 - 120 = 360.
      return static_cast<float>(extent) - scaled;
    case Anchoring::VisibleOrigin: {
      const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
      return value + (axis == Axis::X ? origin.x : origin.y);
    }
    case Anchoring::Unknown:
      break;
  }
  return value;
}

// Unlike a position, a size uses the reference untruncated and cuts only the product. Half of a
// parent width of 101.5 is 50.75 and gives 50, where cutting the width first would give 50.5.
int sizeValue(const engine::Ref* parent, const tinyxml2::XMLElement& element, float value,
              Axis axis) {
  const char* type = attributeText(element, "sizeType");
  float result = value;
  if (equals(type, "Percent")) {
    const engine::Size reference = getReferenceSize(parent);
    result = value * (axis == Axis::X ? reference.width : reference.height);
  } else if (equals(type, "VisiblePercent")) {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    result = value * (axis == Axis::X ? visible.width : visible.height);
  }
  return truncateToInt(result);
}

// The base-16 value of the valid leading digits of text[offset], text[offset + 1].
uint8_t hexPair(const std::string& text, std::size_t offset) {
  // Both characters must exist, which the length checks in getColor4B ensure. Two digits reach at
  // most 15 x 16 + 15 = 255, so the final cast loses nothing.
  int value = 0;
  for (std::size_t i = offset; i < offset + 2; ++i) {
    const char c = text[i];
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      // This leaves the loop, not just the digit test, so a bad first digit also drops the second:
      // "z8" gives 0.
      break;
    }
    value = value * 16 + digit;
  }
  return static_cast<uint8_t>(value);
}

// Both lengths count the leading '#', which is why the first pair starts at offset 1.
constexpr std::size_t kRgbLength = 7;   // #RRGGBB
constexpr std::size_t kArgbLength = 9;  // #AARRGGBB

}  // namespace

bool equals(const char* a, const char* b) {
  return a != nullptr && b != nullptr && std::strcmp(a, b) == 0;
}

const char* attributeText(const tinyxml2::XMLElement& element, const char* name) {
  for (const tinyxml2::XMLAttribute* a = element.FirstAttribute(); a != nullptr; a = a->Next()) {
    const char* candidate = a->Name();
    // Comparing the first characters avoids a full comparison for names that differ there. It also
    // works for an empty name, whose first character is the terminator.
    if (candidate[0] == name[0] && std::strcmp(candidate, name) == 0) return a->Value();
  }
  return nullptr;
}

int truncateToInt(float value) {
  // 2^31 is exact in float; every float below it (and at or above -2^31) converts safely.
  constexpr float kLimit = 2147483648.f;
  // NaN has to be caught first: it fails both range tests below and would reach the cast, where
  // the result is undefined.
  if (std::isnan(value)) return 0;
  if (value >= kLimit) return 2147483647;
  // The lowest int is written as a subtraction because 2147483648 does not fit an int literal. The
  // test is strict because -2^31 itself converts exactly.
  if (value < -kLimit) return -2147483647 - 1;
  return static_cast<int>(value);
}

engine::Size getReferenceSize(const engine::Ref* parent) {
  // A null parent fails the cast too, so elements at the top of a layout are measured against the
  // window.
  if (const auto* node = dynamic_cast<const engine::Node*>(parent)) return node->getContentSize();
  return engine::Director::getInstance()->getWinSize();
}

int getSizeWidth(const engine::Ref* parent, const tinyxml2::XMLElement& element, float value) {
  return sizeValue(parent, element, value, Axis::X);
}

int getSizeHeight(const engine::Ref* parent, const tinyxml2::XMLElement& element, float value) {
  return sizeValue(parent, element, value, Axis::Y);
}

float getPositionXValue(const engine::Ref* parent, const engine::Node* /*node*/,
                        const tinyxml2::XMLElement& element, float value) {
  return positionValue(parent, getPositionUnits(element), value, Axis::X);
}

float getPositionYValue(const engine::Ref* parent, const engine::Node* /*node*/,
                        const tinyxml2::XMLElement& element, float value) {
  return positionValue(parent, getPositionUnits(element), value, Axis::Y);
}

// Collects both texts in one pass over the attributes. The null checks keep the first of two equal
// names, as attributeText does.
PositionUnits getPositionUnits(const tinyxml2::XMLElement& element) {
  PositionUnits units;
  for (const tinyxml2::XMLAttribute* a = element.FirstAttribute(); a != nullptr; a = a->Next()) {
    const char* name = a->Name();
    if (name[0] != 'p') continue;
    if (std::strcmp(name, "positionType") == 0) {
      if (units.type == nullptr) units.type = a->Value();
    } else if (std::strcmp(name, "positionUnit") == 0) {
      if (units.unit == nullptr) units.unit = a->Value();
    }
  }
  return units;
}

float getPositionXValue(const engine::Ref* parent, const PositionUnits& units, float value) {
  return positionValue(parent, units, value, Axis::X);
}

float getPositionYValue(const engine::Ref* parent, const PositionUnits& units, float value) {
  return positionValue(parent, units, value, Axis::Y);
}

engine::Color4B getColor4B(const std::string& text) {
  if (text.size() == kRgbLength) {
    return {hexPair(text, 1), hexPair(text, 3), hexPair(text, 5), 255};
  }
  if (text.size() == kArgbLength) {
    // The alpha pair comes first in the text but last in the colour: "#80FF0000" gives red 255,
    // green 0, blue 0 and alpha 128.
    return {hexPair(text, 3), hexPair(text, 5), hexPair(text, 7), hexPair(text, 1)};
  }
  return {255, 255, 255, 255};
}

engine::Color3B getColor3B(const std::string& text) {
  const engine::Color4B color = getColor4B(text);
  return {color.r, color.g, color.b};
}

engine::Color4F getColor4F(const std::string& text) {
  const engine::Color4B color = getColor4B(text);
  return {color.r / 255.f, color.g / 255.f, color.b / 255.f, color.a / 255.f};
}

void parseColor3B(engine::Node* node, const std::string& text) {
  if (node == nullptr) return;
  const engine::Color4B color = getColor4B(text);
  node->setColor({color.r, color.g, color.b});
  // The short form leaves the opacity alone, so an opacity set earlier survives it. With the long
  // form, whichever of colour and opacity is applied later wins.
  if (text.size() == kArgbLength) node->setOpacity(color.a);
}

// Both bounds are tested before the cast, because converting a float outside the byte range is
// undefined. Fractions are dropped, so 254.9 gives 254 and 0.5 gives 0.
unsigned char opacityFromValue(float value) {
  if (!(value > 0.f)) return 0;  // also NaN
  if (value >= 255.f) return 255;
  return static_cast<unsigned char>(value);
}

}  // namespace zvk
