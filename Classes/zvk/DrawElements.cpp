// Clipping nodes with their stencils, draw nodes with their drawings, and progress timers of
// layout files.
#include "engine/base/Log.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/ProgressTimer.h"
#include "zvk/LayoutValues.h"
#include "zvk/detail/ElementBuilders.h"

namespace zvk::elements {
namespace {

// Builds clipping nodes, draw nodes and progress timers from their layout elements. The node
// builders create an engine node, apply its attributes and attach it to the parent, while a
// stencil is handed to its clipping node through setStencil instead. The drawing elements create
// nothing: each looks for a draw node in the parent it is given, draws on it at once and returns
// that same node. The parent pointer is thus the link between an outer element and the ones inside
// it, and a builder that returns null has found no fitting parent.
constexpr float kDrawNodeLineWidth = 2.f;
constexpr const char* kDefaultDrawColor = "#FF000000";  // opaque black

// Drawings go onto the enclosing draw node; they yield that node, so drawings may nest.
// Coordinates are plain numbers in the draw node's space (no position types or units).
template <typename Draw>
engine::Ref* drawOnParent(engine::Ref* parent, const tinyxml2::XMLElement& element, Draw draw) {
  // The cast also gives null for a null parent, so a drawing without a draw node directly around
  // it ends here before its attributes are read.
  auto* node = dynamic_cast<engine::DrawNode*>(parent);
  if (node == nullptr) return nullptr;
  // The default stands in for a missing colour only. A colour text of the wrong length still
  // reaches getColor4F, which turns it into opaque white, not black.
  draw(*node, getColor4F(textOf(element, "color", kDefaultDrawColor)));
  return node;
}

// Each coordinate falls back to 0 on its own, so a line that gives only toX and toY starts at the
// draw node's origin.
engine::Vec2 pointOf(const tinyxml2::XMLElement& element, const char* x, const char* y) {
  return {floatAttribute(element, x, 0.f), floatAttribute(element, y, 0.f)};
}

}  // namespace

engine::Ref* buildClippingNode(ZVKReader& reader, engine::Ref* parent,
                               const tinyxml2::XMLElement& element) {
  engine::ClippingNode* node = engine::ClippingNode::create();
  return finishNode(reader, parent, element, node, [&](const tinyxml2::XMLAttribute& a) {
    // The callback returns true for an attribute it has used itself and false for one that is left
    // to the common handling.
    if (named(a, "alphaThreshold")) {
      node->setAlphaThreshold(floatValue(a));
    } else if (named(a, "inverted")) {
      node->setInverted(boolValue(a));
    } else {
      return false;
    }
    return true;
  });
}

engine::Ref* buildClippingStencil(ZVKReader&, engine::Ref* parent, const tinyxml2::XMLElement&) {
  auto* clipping = dynamic_cast<engine::ClippingNode*>(parent);
  if (clipping == nullptr) return nullptr;
  // The stencil is a fresh node whose own attributes are not read. Relative positions inside it
  // refer to its own content size, not to that of the clipping node, because it becomes the parent
  // of its child elements.
  engine::Node* stencil = engine::Node::create();
  clipping->setStencil(stencil);
  return stencil;  // its child elements build the stencil's content
}

engine::Ref* buildDrawNode(ZVKReader& reader, engine::Ref* parent,
                           const tinyxml2::XMLElement& element) {
  engine::DrawNode* node = engine::DrawNode::create();
  // The width must be set before this builder returns, since the child elements draw on the node
  // afterwards.
  node->setLineWidth(kDrawNodeLineWidth);
  engine::log("parseDrawNode");
  return finishNode(reader, parent, element, node);
}

engine::Ref* buildDrawLine(ZVKReader&, engine::Ref* parent, const tinyxml2::XMLElement& element) {
  return drawOnParent(parent, element, [&](engine::DrawNode& node, const engine::Color4F& color) {
    node.drawLine(pointOf(element, "fromX", "fromY"), pointOf(element, "toX", "toY"), color);
  });
}

engine::Ref* buildDrawRect(ZVKReader&, engine::Ref* parent, const tinyxml2::XMLElement& element) {
  return drawOnParent(parent, element, [&](engine::DrawNode& node, const engine::Color4F& color) {
    node.drawRect(pointOf(element, "fromX", "fromY"), pointOf(element, "toX", "toY"), color);
  });
}

engine::Ref* buildDrawPoint(ZVKReader&, engine::Ref* parent, const tinyxml2::XMLElement& element) {
  return drawOnParent(parent, element, [&](engine::DrawNode& node, const engine::Color4F& color) {
    node.drawPoint(pointOf(element, "positionX", "positionY"),
                   floatAttribute(element, "pointSize", 0.f), color);
  });
}

engine::Ref* buildDrawDot(ZVKReader&, engine::Ref* parent, const tinyxml2::XMLElement& element) {
  return drawOnParent(parent, element, [&](engine::DrawNode& node, const engine::Color4F& color) {
    node.drawDot(pointOf(element, "positionX", "positionY"), floatAttribute(element, "radius", 0.f),
                 color);
  });
}

engine::Ref* buildDrawCircle(ZVKReader&, engine::Ref* parent, const tinyxml2::XMLElement& element) {
  return drawOnParent(parent, element, [&](engine::DrawNode& node, const engine::Color4F& color) {
    // A negative count would wrap to a huge unsigned number (-1 gives 4294967295), so anything
    // below 1 is passed on as 0.
    const int segments = intAttribute(element, "segments", 0);
    node.drawCircle(pointOf(element, "positionX", "positionY"),
                    floatAttribute(element, "radius", 0.f), floatAttribute(element, "angle", 0.f),
                    segments > 0 ? static_cast<unsigned int>(segments) : 0u,
                    boolAttribute(element, "linceToCenter", false),  // the format spells it so
                    floatAttribute(element, "scaleX", 0.f), floatAttribute(element, "scaleY", 0.f),
                    color);
  });
}

engine::Ref* buildDrawSegment(ZVKReader&, engine::Ref* parent,
                              const tinyxml2::XMLElement& element) {
  return drawOnParent(parent, element, [&](engine::DrawNode& node, const engine::Color4F& color) {
    node.drawSegment(pointOf(element, "fromX", "fromY"), pointOf(element, "toX", "toY"),
                     floatAttribute(element, "radius", 0.f), color);
  });
}

engine::Ref* buildProgressTimer(ZVKReader& reader, engine::Ref* parent,
                                const tinyxml2::XMLElement& element) {
  engine::ProgressTimer* timer = engine::ProgressTimer::create(nullptr);
  // The midpoint and the change rate each need two attributes together, so they are looked up here
  // and not in the loop below, which sees one attribute at a time.
  timer->setMidpoint(pointOf(element, "midpointX", "midpointY"));
  timer->setBarChangeRate(pointOf(element, "barChangeRateX", "barChangeRateY"));
  for (const tinyxml2::XMLAttribute* a = element.FirstAttribute(); a != nullptr; a = a->Next()) {
    if (named(*a, "type")) {
      // A type other than these two names leaves the timer's current type as it is.
      if (equals(a->Value(), "Radial")) {
        timer->setType(engine::ProgressTimer::Type::RADIAL);
      } else if (equals(a->Value(), "Bar")) {
        timer->setType(engine::ProgressTimer::Type::BAR);
      }
    } else if (named(*a, "percentage")) {
      // The percentage is read as an integer, so the timer gets whole percents only.
      timer->setPercentage(static_cast<float>(intValue(*a)));
    } else if (named(*a, "reverseDirection")) {
      timer->setReverseDirection(boolValue(*a));
    }
    // Every attribute, the timer's own included, also goes through the common set.
    reader.parseNodeAttribute(parent, timer, element, *a);
  }
  reader.addChildNode(parent, timer, element);
  return timer;
}

}  // namespace zvk::elements
