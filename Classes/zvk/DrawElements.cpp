// Clipping nodes with their stencils, draw nodes with their drawings, and progress timers of
// layout files.
#include "engine/base/Log.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/ProgressTimer.h"
#include "zvk/ElementBuilders.h"
#include "zvk/LayoutValues.h"

namespace zvk::elements {
namespace {

constexpr float kDrawNodeLineWidth = 2.f;
constexpr const char* kDefaultDrawColor = "#FF000000";  // opaque black

// Drawings go onto the enclosing draw node; they yield that node, so drawings may nest.
// Coordinates are plain numbers in the draw node's space (no position types or units).
template <typename Draw>
engine::Ref* drawOnParent(engine::Ref* parent, const tinyxml2::XMLElement& element, Draw draw) {
  auto* node = dynamic_cast<engine::DrawNode*>(parent);
  if (node == nullptr) return nullptr;
  draw(*node, getColor4F(textOf(element, "color", kDefaultDrawColor)));
  return node;
}

engine::Vec2 pointOf(const tinyxml2::XMLElement& element, const char* x, const char* y) {
  return {element.FloatAttribute(x, 0.f), element.FloatAttribute(y, 0.f)};
}

}  // namespace

engine::Ref* buildClippingNode(ZVKReader& reader, engine::Ref* parent,
                               const tinyxml2::XMLElement& element) {
  engine::ClippingNode* node = engine::ClippingNode::create();
  applyAttributes(reader, parent, node, element, [&](const tinyxml2::XMLAttribute& a) {
    if (named(a, "alphaThreshold")) {
      node->setAlphaThreshold(floatValue(a));
    } else if (named(a, "inverted")) {
      node->setInverted(boolValue(a));
    } else {
      return false;
    }
    return true;
  });
  reader.addChildNode(parent, node, element);
  return node;
}

engine::Ref* buildClippingStencil(ZVKReader&, engine::Ref* parent, const tinyxml2::XMLElement&) {
  auto* clipping = dynamic_cast<engine::ClippingNode*>(parent);
  if (clipping == nullptr) return nullptr;
  engine::Node* stencil = engine::Node::create();
  clipping->setStencil(stencil);
  return stencil;  // its child elements build the stencil's content
}

engine::Ref* buildDrawNode(ZVKReader& reader, engine::Ref* parent,
                           const tinyxml2::XMLElement& element) {
  engine::DrawNode* node = engine::DrawNode::create();
  node->setLineWidth(kDrawNodeLineWidth);
  engine::log("parseDrawNode");
  reader.applyNodeAttributes(parent, node, element);
  reader.addChildNode(parent, node, element);
  return node;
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
                   element.FloatAttribute("pointSize", 0.f), color);
  });
}

engine::Ref* buildDrawDot(ZVKReader&, engine::Ref* parent, const tinyxml2::XMLElement& element) {
  return drawOnParent(parent, element, [&](engine::DrawNode& node, const engine::Color4F& color) {
    node.drawDot(pointOf(element, "positionX", "positionY"), element.FloatAttribute("radius", 0.f),
                 color);
  });
}

engine::Ref* buildDrawCircle(ZVKReader&, engine::Ref* parent, const tinyxml2::XMLElement& element) {
  return drawOnParent(parent, element, [&](engine::DrawNode& node, const engine::Color4F& color) {
    const int segments = element.IntAttribute("segments", 0);
    node.drawCircle(pointOf(element, "positionX", "positionY"),
                    element.FloatAttribute("radius", 0.f), element.FloatAttribute("angle", 0.f),
                    segments > 0 ? static_cast<unsigned int>(segments) : 0u,
                    element.BoolAttribute("linceToCenter", false),  // the format spells it so
                    element.FloatAttribute("scaleX", 0.f), element.FloatAttribute("scaleY", 0.f),
                    color);
  });
}

engine::Ref* buildDrawSegment(ZVKReader&, engine::Ref* parent, const tinyxml2::XMLElement& element) {
  return drawOnParent(parent, element, [&](engine::DrawNode& node, const engine::Color4F& color) {
    node.drawSegment(pointOf(element, "fromX", "fromY"), pointOf(element, "toX", "toY"),
                     element.FloatAttribute("radius", 0.f), color);
  });
}

engine::Ref* buildProgressTimer(ZVKReader& reader, engine::Ref* parent,
                                const tinyxml2::XMLElement& element) {
  engine::ProgressTimer* timer = engine::ProgressTimer::create(nullptr);
  timer->setMidpoint(pointOf(element, "midpointX", "midpointY"));
  timer->setBarChangeRate(pointOf(element, "barChangeRateX", "barChangeRateY"));
  for (const tinyxml2::XMLAttribute* a = element.FirstAttribute(); a != nullptr; a = a->Next()) {
    if (named(*a, "type")) {
      if (equals(a->Value(), "Radial")) {
        timer->setType(engine::ProgressTimer::Type::RADIAL);
      } else if (equals(a->Value(), "Bar")) {
        timer->setType(engine::ProgressTimer::Type::BAR);
      }
    } else if (named(*a, "percentage")) {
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
