// How layout files write numbers that depend on their surroundings: positions with a unit and an
// anchoring type, sizes relative to the parent or the visible area, and colour texts. Used by
// every element of the layout reader. Engine thread only (they read the director's sizes).
#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {
class Node;
class Ref;
}  // namespace engine

namespace tinyxml2 {
class XMLElement;
}

namespace zvk {

/// True when both texts are present and equal; false when either is null.
[[nodiscard]] bool equals(const char* a, const char* b);

/// The value of the element's attribute `name`, or null when absent. The same answer as
/// TinyXML-2's Attribute(name), with a cheaper comparison: layouts look several names up per
/// element.
[[nodiscard]] const char* attributeText(const tinyxml2::XMLElement& element, const char* name);

/// Converts toward zero to a 32-bit integer, saturating at the int range; NaN gives 0. Layout
/// numbers are outside input, so a huge or NaN value must not reach a plain cast.
[[nodiscard]] int truncateToInt(float value);

/// The size relative values of an element refer to: the content size of `parent` when it is a
/// node, else (no parent, or a parent that is not a node) the director's window size.
[[nodiscard]] engine::Size getReferenceSize(const engine::Ref* parent);

/// A size attribute's value by the element's "sizeType": absent or unknown: `value`;
/// "Percent": value x the reference width (see getReferenceSize); "VisiblePercent": value x
/// the visible width. The product is truncated toward zero (99.9 gives 99).
[[nodiscard]] int getSizeWidth(const engine::Ref* parent, const tinyxml2::XMLElement& element,
                               float value);
/// As getSizeWidth, along the height.
[[nodiscard]] int getSizeHeight(const engine::Ref* parent, const tinyxml2::XMLElement& element,
                                float value);

/// A position attribute's value by the element's "positionUnit" and "positionType", against
/// the reference size truncated to whole points (W x H):
/// - neither attribute: `value`;
/// - unit "Percent" first multiplies the value by W (x) or H (y);
/// - type "Left*" keeps x, "Center*" adds W div 2 (integer halving), "Right*" gives W - x;
///   "*Bottom" keeps y, "*Center" adds H div 2, "*Top" gives H - y;
/// - "VisibleOrigin" adds the visible origin to the plain value (no percent);
/// - a type that is none of these gives the plain value; no type with unit "Percent" gives
///   the product alone.
/// `node` is the node being placed (unused by the rule, kept so key frames can pass theirs).
[[nodiscard]] float getPositionXValue(const engine::Ref* parent, const engine::Node* node,
                                      const tinyxml2::XMLElement& element, float value);
[[nodiscard]] float getPositionYValue(const engine::Ref* parent, const engine::Node* node,
                                      const tinyxml2::XMLElement& element, float value);

/// An element's "positionType" and "positionUnit" texts (null when absent), looked up once for
/// callers that read several positions of one element. The pointers live as long as the
/// element's document.
struct PositionUnits {
  const char* type = nullptr;
  const char* unit = nullptr;
};
[[nodiscard]] PositionUnits getPositionUnits(const tinyxml2::XMLElement& element);
/// As getPositionXValue / getPositionYValue, with the units already looked up.
[[nodiscard]] float getPositionXValue(const engine::Ref* parent, const PositionUnits& units,
                                      float value);
[[nodiscard]] float getPositionYValue(const engine::Ref* parent, const PositionUnits& units,
                                      float value);

/// Colour texts are read by length, without checking the leading '#': 7 characters are
/// #RRGGBB, 9 characters #AARRGGBB, any other length is opaque white. Each pair is base 16 and
/// reads only its valid leading digits ("zz" gives 0, "8z" gives 8).
[[nodiscard]] engine::Color4B getColor4B(const std::string& text);
/// The colour bytes of a colour text; the alpha pair is ignored.
[[nodiscard]] engine::Color3B getColor3B(const std::string& text);
/// Each byte of getColor4B divided by 255.
[[nodiscard]] engine::Color4F getColor4F(const std::string& text);
/// The node form of the "color" attribute: sets the node's colour and, for the 9-character
/// form, its opacity to the alpha pair. A null node is ignored.
void parseColor3B(engine::Node* node, const std::string& text);

/// The "opacity" attribute's value as an opacity byte: truncated and clamped into 0..255
/// (300 gives 255, -5 and NaN give 0), never wrapped.
[[nodiscard]] unsigned char opacityFromValue(float value);

}  // namespace zvk
