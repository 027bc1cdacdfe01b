// Menu items of layout files: image, font, atlas-font and label items, and toggles of them.
#include <cstring>

#include "engine/menu/MenuItem.h"
#include "engine/sprites/Sprite.h"
#include "zvk/detail/ElementBuilders.h"
#include "zvk/detail/SpriteReference.h"

namespace zvk::elements {
namespace {

// The builders a toggle accepts for its sub-items.
Builder subItemBuilder(const char* name) {
  struct Row {
    const char* name;
    Builder build;
  };
  static constexpr Row kRows[] = {
      {"MenuItemImage", buildMenuItemImage},
      {"MenuItemFont", buildMenuItemFont},
      {"MenuItemAtlasFont", buildMenuItemAtlasFont},
      {"MenuItemLabel", buildMenuItemLabel},
  };
  for (const Row& row : kRows) {
    if (std::strcmp(row.name, name) == 0) return row.build;
  }
  return nullptr;
}

// Sets one picture of an image item from a sprite reference; a reference that names nothing
// leaves that picture as it is (the caches have logged the miss).
void setPicture(engine::MenuItemImage* item, const tinyxml2::XMLAttribute& attribute,
                void (engine::MenuItemSprite::*setter)(engine::Node*)) {
  if (engine::Sprite* sprite = createSprite(attribute.Value())) (item->*setter)(sprite);
}

}  // namespace

engine::Ref* buildMenuItemImage(ZVKReader& reader, engine::Ref* parent,
                                const tinyxml2::XMLElement& element) {
  engine::MenuItemImage* item = engine::MenuItemImage::create();
  return finishNode(reader, parent, element, item, [&](const tinyxml2::XMLAttribute& a) {
    if (named(a, "normalTexture")) {
      setPicture(item, a, &engine::MenuItemSprite::setNormalImage);
    } else if (named(a, "selectedTexture")) {
      setPicture(item, a, &engine::MenuItemSprite::setSelectedImage);
    } else if (named(a, "disabledTexture")) {
      setPicture(item, a, &engine::MenuItemSprite::setDisabledImage);
    } else {
      return false;
    }
    return true;
  });
}

engine::Ref* buildMenuItemFont(ZVKReader& reader, engine::Ref* parent,
                               const tinyxml2::XMLElement& element) {
  const char* text = attributeText(element, "text");
  if (text == nullptr) return nullptr;
  engine::MenuItemFont* item = engine::MenuItemFont::create(text);
  // The font attributes style this item; the class-wide defaults stay as they are.
  return finishNode(reader, parent, element, item, [&](const tinyxml2::XMLAttribute& a) {
    if (named(a, "fontName")) {
      item->setFontNameObj(a.Value());
    } else if (named(a, "fontSize")) {
      item->setFontSizeObj(intValue(a));
    } else {
      return named(a, "text");
    }
    return true;
  });
}

engine::Ref* buildMenuItemAtlasFont(ZVKReader& reader, engine::Ref* parent,
                                    const tinyxml2::XMLElement& element) {
  // The first character is an 8-bit signed code.
  const auto firstChar =
      static_cast<char>(static_cast<signed char>(intAttribute(element, "firstChar", 0)));
  engine::MenuItemAtlasFont* item = engine::MenuItemAtlasFont::create(
      textOf(element, "text"), textOf(element, "texture"), intAttribute(element, "charWidth", 0),
      intAttribute(element, "charHeight", 0), firstChar);
  if (item == nullptr) return nullptr;  // cells that are not positive, logged by the engine
  return finishNode(reader, parent, element, item);
}

engine::Ref* buildMenuItemLabel(ZVKReader& reader, engine::Ref* parent,
                                const tinyxml2::XMLElement& element) {
  engine::Node* label = createLabel(element);
  if (label == nullptr) return nullptr;
  engine::MenuItemLabel* item = engine::MenuItemLabel::create(label);
  return finishNode(reader, parent, element, item);
}

engine::Ref* buildMenuItemToggle(ZVKReader& reader, engine::Ref* parent,
                                 const tinyxml2::XMLElement& element) {
  engine::MenuItemToggle* toggle = engine::MenuItemToggle::create();
  reader.applyNodeAttributes(parent, toggle, element);
  // Sub-items are built without a parent (their relative values refer to the window) and
  // their own child elements are not read.
  for (const tinyxml2::XMLElement* child = element.FirstChildElement(); child != nullptr;
       child = child->NextSiblingElement()) {
    Builder build = subItemBuilder(child->Name());
    if (build == nullptr) continue;
    if (auto* item = dynamic_cast<engine::MenuItem*>(build(reader, nullptr, *child))) {
      toggle->addSubItem(item);
    }
  }
  reader.addChildNode(parent, toggle, element);
  return toggle;
}

}  // namespace zvk::elements
