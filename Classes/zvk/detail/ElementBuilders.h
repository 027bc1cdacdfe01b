// Internal to the layout runtime (not for other layers): the builders of the layout elements,
// one group per source file, and the helpers they share. The reader's element table
// (ZVKReader.cpp) maps element names to these builders.
#pragma once

#include <tinyxml2.h>

#include <cstring>

#include "engine/base/Ref.h"
#include "zvk/LayoutValues.h"
#include "zvk/StringUtil.h"

namespace engine {
class Node;
}

namespace zvk {

class ZVKReader;

namespace elements {

/// Builds the object of `element` under `parent` (which may be null) and returns it, or null
/// for "nothing" (the element's children are then skipped). Node builders attach what they
/// build through ZVKReader::addChildNode.
using Builder = engine::Ref* (*)(ZVKReader& reader, engine::Ref* parent,
                                 const tinyxml2::XMLElement& element);

/// Whether an attribute has this name.
inline bool named(const tinyxml2::XMLAttribute& attribute, const char* name) {
  return std::strcmp(attribute.Name(), name) == 0;
}
/// Typed readers of attribute values: decimal integers and reals as the layout runtime's text
/// helpers read them (leading blanks skipped, trailing text ignored, 0 for a text that is not a
/// number or lies outside the type's range, so no infinity or NaN gets in), and booleans as
/// "true"/"True"/"TRUE", "false"/"False"/"FALSE" or an integer where 0 is false. They stand in for
/// TinyXML-2's typed readers, which go through sscanf and cost more than the rest of a load.
inline int intValue(const char* text) {
  return text != nullptr ? StringUtil::stringToInt(text) : 0;
}
inline float floatValue(const char* text) {
  return text != nullptr ? StringUtil::stringToFloat(text) : 0.f;
}
inline bool boolValue(const char* text) {
  if (text == nullptr) return false;
  for (const char* yes : {"true", "True", "TRUE"}) {
    if (std::strcmp(text, yes) == 0) return true;
  }
  return StringUtil::stringToInt(text) != 0;
}
inline int intValue(const tinyxml2::XMLAttribute& attribute) {
  return intValue(attribute.Value());
}
inline float floatValue(const tinyxml2::XMLAttribute& attribute) {
  return floatValue(attribute.Value());
}
inline bool boolValue(const tinyxml2::XMLAttribute& attribute) {
  return boolValue(attribute.Value());
}
/// The element's attribute `name` read as the type; `fallback` when the attribute is absent.
inline int intAttribute(const tinyxml2::XMLElement& element, const char* name, int fallback = 0) {
  const char* text = attributeText(element, name);
  return text != nullptr ? intValue(text) : fallback;
}
inline float floatAttribute(const tinyxml2::XMLElement& element, const char* name,
                            float fallback = 0.f) {
  const char* text = attributeText(element, name);
  return text != nullptr ? floatValue(text) : fallback;
}
inline bool boolAttribute(const tinyxml2::XMLElement& element, const char* name,
                          bool fallback = false) {
  const char* text = attributeText(element, name);
  return text != nullptr ? boolValue(text) : fallback;
}
/// A text attribute of the element, or `fallback` when absent.
inline const char* textOf(const tinyxml2::XMLElement& element, const char* name,
                          const char* fallback = "") {
  const char* value = attributeText(element, name);
  return value != nullptr ? value : fallback;
}

/// Applies every attribute of `element` to `node` in file order: `own(attribute)` first, and
/// the common node set for each attribute it does not take (returns false for).
template <typename Own>
void applyAttributes(ZVKReader& reader, engine::Ref* parent, engine::Node* node,
                     const tinyxml2::XMLElement& element, Own own);
/// The usual end of a node builder: applyAttributes, then the node attached to `parent`;
/// returns the node.
template <typename Own>
engine::Ref* finishNode(ZVKReader& reader, engine::Ref* parent, const tinyxml2::XMLElement& element,
                        engine::Node* node, Own own);
/// As above, every attribute taken as a common node attribute.
engine::Ref* finishNode(ZVKReader& reader, engine::Ref* parent, const tinyxml2::XMLElement& element,
                        engine::Node* node);

// --- nodes and layers (NodeElements.cpp) ------------------------------------------------------
engine::Ref* buildNode(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);
engine::Ref* buildLayer(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);
engine::Ref* buildLayerColor(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);
engine::Ref* buildLayerGradient(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);
engine::Ref* buildMenu(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);
engine::Ref* buildParallaxNode(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);
engine::Ref* buildScene(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);

// --- sprites (SpriteElements.cpp) -------------------------------------------------------------
engine::Ref* buildSprite(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);
engine::Ref* buildScale9Sprite(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);

// --- labels (LabelElements.cpp) ---------------------------------------------------------------
engine::Ref* buildLabel(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);
engine::Ref* buildLabelAtlas(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);

// --- menu items (MenuItemElements.cpp) --------------------------------------------------------
engine::Ref* buildMenuItemToggle(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);
engine::Ref* buildMenuItemImage(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);
engine::Ref* buildMenuItemFont(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);
engine::Ref* buildMenuItemAtlasFont(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);
engine::Ref* buildMenuItemLabel(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);

// --- particles (ParticleElement.cpp) ----------------------------------------------------------
engine::Ref* buildParticles(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);

// --- widgets (WidgetElements.cpp, RichTextElements.cpp) ---------------------------------------
engine::Ref* buildLayout(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);
engine::Ref* buildButton(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);
engine::Ref* buildScrollView(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);
engine::Ref* buildListView(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);
engine::Ref* buildPageView(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);
engine::Ref* buildTextField(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);
engine::Ref* buildTextBMFont(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);
engine::Ref* buildTextAtlas(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);
engine::Ref* buildLoadingBar(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);
engine::Ref* buildSlider(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);
engine::Ref* buildImageView(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);
engine::Ref* buildCheckBox(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);
engine::Ref* buildRichText(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);
engine::Ref* buildRichTextElement(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);

// --- clipping, drawing, progress (DrawElements.cpp) -------------------------------------------
engine::Ref* buildClippingNode(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);
engine::Ref* buildClippingStencil(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);
engine::Ref* buildDrawNode(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);
engine::Ref* buildDrawLine(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);
engine::Ref* buildDrawRect(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);
engine::Ref* buildDrawPoint(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);
engine::Ref* buildDrawDot(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);
engine::Ref* buildDrawCircle(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);
engine::Ref* buildDrawSegment(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);
engine::Ref* buildProgressTimer(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);

// --- composition and components (CompositionElements.cpp) -------------------------------------
engine::Ref* buildComponent(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);
engine::Ref* buildNestedReader(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);
engine::Ref* buildIncludeNode(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);
engine::Ref* buildInclude(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);

// --- elements that yield nothing (ZVKReader.cpp) ----------------------------------------------
/// "MenuItemSprite", "UI" and "Armature": kept as names so their children are skipped.
engine::Ref* buildStub(ZVKReader&, engine::Ref*, const tinyxml2::XMLElement&);

}  // namespace elements

/// The label of a "Label" or "MenuItemLabel" element, without its common attributes; null for
/// an unsupported "texture" or a character map without "firstChar" (LabelElements.cpp).
[[nodiscard]] engine::Node* createLabel(const tinyxml2::XMLElement& element);

}  // namespace zvk

#include "zvk/ZVKReader.h"

namespace zvk::elements {

template <typename Own>
void applyAttributes(ZVKReader& reader, engine::Ref* parent, engine::Node* node,
                     const tinyxml2::XMLElement& element, Own own) {
  for (const tinyxml2::XMLAttribute* a = element.FirstAttribute(); a != nullptr; a = a->Next()) {
    if (!own(*a)) reader.parseNodeAttribute(parent, node, element, *a);
  }
}

template <typename Own>
engine::Ref* finishNode(ZVKReader& reader, engine::Ref* parent, const tinyxml2::XMLElement& element,
                        engine::Node* node, Own own) {
  applyAttributes(reader, parent, node, element, own);
  reader.addChildNode(parent, node, element);
  return node;
}

inline engine::Ref* finishNode(ZVKReader& reader, engine::Ref* parent,
                               const tinyxml2::XMLElement& element, engine::Node* node) {
  reader.applyNodeAttributes(parent, node, element);
  reader.addChildNode(parent, node, element);
  return node;
}

}  // namespace zvk::elements
