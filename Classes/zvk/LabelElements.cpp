// Labels of layout files: system font, TrueType, bitmap font and character map, and the
// character-atlas label.
#include <string>

#include "engine/label/Label.h"
#include "engine/label/LabelAtlas.h"
#include "zvk/LayoutValues.h"
#include "zvk/detail/ElementBuilders.h"

namespace zvk {
namespace {

// Creates text labels from layout elements. The texture attribute decides the kind of label in
// createLabel, which returns it unattached, and buildLabel then passes it to finishNode for the
// common attributes and its place under the parent. The atlas label has a builder of its own and
// does not go through createLabel. Alignment names that are absent or unknown fall back to centre
// vertically and left horizontally.
engine::TextVAlignment verticalAlignment(const char* name) {
  if (equals(name, "Top")) return engine::TextVAlignment::TOP;
  if (equals(name, "Bottom")) return engine::TextVAlignment::BOTTOM;
  return engine::TextVAlignment::CENTER;
}

engine::TextHAlignment horizontalAlignment(const char* name) {
  if (equals(name, "Center")) return engine::TextHAlignment::CENTER;
  if (equals(name, "Right")) return engine::TextHAlignment::RIGHT;
  return engine::TextHAlignment::LEFT;
}

// Whether `extension` occurs in `file` after its first character.
bool namesKind(const std::string& file, const char* extension) {
  // The match is case-sensitive and need not be at the end: "fonts/a.ttf" matches ".ttf" at 7, a
  // bare ".ttf" matches at 0 and is refused, and "A.TTF" is not found.
  const std::size_t at = file.find(extension);
  return at != std::string::npos && at > 0;
}

}  // namespace

// Gives null when the texture names no known kind or a character map lacks its first character.
// Width, height, font name and vertical alignment count only for the system font; the other kinds
// do not use them.
engine::Node* createLabel(const tinyxml2::XMLElement& element) {
  using elements::floatAttribute;
  using elements::intAttribute;
  using elements::textOf;
  const std::string texture = textOf(element, "texture");
  const std::string fontName = textOf(element, "fontName", "arial");
  const std::string text = textOf(element, "text");
  const float fontSize = floatAttribute(element, "fontSize", 0.f);
  const int width = intAttribute(element, "width", 0);
  const int height = intAttribute(element, "height", 0);
  const engine::TextHAlignment hAlignment = horizontalAlignment(attributeText(element, "hAlign"));
  const engine::TextVAlignment vAlignment = verticalAlignment(attributeText(element, "vAlign"));

  if (texture.empty()) {
    return engine::Label::createWithSystemFont(
        text, fontName, fontSize,
        engine::Size(static_cast<float>(width), static_cast<float>(height)), hAlignment,
        vAlignment);
  }
  // The order of these tests decides when a name holds several extensions: "a.ttf.png" is loaded
  // as a TrueType font.
  if (namesKind(texture, ".ttf")) {
    engine::TTFConfig config;
    config.fontFilePath = texture;
    config.fontSize = fontSize;
    config.distanceFieldEnabled = false;
    config.outlineSize = 0;
    return engine::Label::createWithTTF(config, text, hAlignment, 0.f);
  }
  if (namesKind(texture, ".fnt")) {
    return engine::Label::createWithBMFont(texture, text, hAlignment, 0.f, engine::Vec2::ZERO);
  }
  if (namesKind(texture, ".png")) {
    const char* firstChar = attributeText(element, "firstChar");
    // The first character is given as the character itself, so "0" means code 48. The atlas label
    // below reads its firstChar as a number and needs "48" for the same start. Only the first byte
    // counts, and the unsigned cast keeps bytes above 127 from turning negative.
    if (firstChar == nullptr || *firstChar == '\0') return nullptr;
    engine::Label* label = engine::Label::createWithCharMap(
        texture, intAttribute(element, "charWidth", 0), intAttribute(element, "charHeight", 0),
        static_cast<unsigned char>(firstChar[0]));
    // The character map factory takes no text, so the text is set once the label exists.
    if (label != nullptr) label->setString(text);
    return label;
  }
  return nullptr;
}

namespace elements {

engine::Ref* buildLabel(ZVKReader& reader, engine::Ref* parent,
                        const tinyxml2::XMLElement& element) {
  engine::Node* label = createLabel(element);
  // Leaving here keeps a null label away from finishNode, and nothing is added to the parent.
  if (label == nullptr) return nullptr;
  return finishNode(reader, parent, element, label);
}

engine::Ref* buildLabelAtlas(ZVKReader& reader, engine::Ref* parent,
                             const tinyxml2::XMLElement& element) {
  engine::LabelAtlas* label = engine::LabelAtlas::create(
      textOf(element, "text"), textOf(element, "texture"), intAttribute(element, "charWidth", 0),
      intAttribute(element, "charHeight", 0), intAttribute(element, "firstChar", 0));
  if (label == nullptr) return nullptr;  // cells that are not positive, logged by the engine
  return finishNode(reader, parent, element, label);
}

}  // namespace elements
}  // namespace zvk
