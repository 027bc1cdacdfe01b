// Rich texts of layout files and their text and image runs.
#include "engine/ui/RichText.h"
#include "zvk/LayoutValues.h"
#include "zvk/detail/ElementBuilders.h"

namespace zvk::elements {
namespace {

constexpr const char* kDefaultRunColor = "#000000";
constexpr const char* kDefaultRunFont = "Marker Felt";
// A missing fontSize attribute is read as 0, so it ends up here too.
constexpr int kDefaultRunFontSize = 10;  // for a size of 0 or less
constexpr uint8_t kRunOpacity = 255;

}  // namespace

engine::Ref* buildRichText(ZVKReader& reader, engine::Ref* parent,
                           const tinyxml2::XMLElement& element) {
  engine::ui::RichText* text = engine::ui::RichText::create();
  return finishNode(reader, parent, element, text, [&](const tinyxml2::XMLAttribute& a) {
    // Returning false tells the caller that this builder did not handle the attribute.
    if (!named(a, "ignoreContentAdaptWithSize")) return false;
    text->ignoreContentAdaptWithSize(boolValue(a));
    return true;
  });
}

engine::Ref* buildRichTextElement(ZVKReader& reader, engine::Ref* parent,
                                  const tinyxml2::XMLElement& element) {
  // A run can live only inside a rich text, so under another kind of parent nothing is built and
  // null is returned.
  auto* richText = dynamic_cast<engine::ui::RichText*>(parent);
  const char* text = attributeText(element, "text");
  // The text is required for image runs as well, although only text runs show it: an element with
  // "image" but no "text" builds nothing.
  if (richText == nullptr || text == nullptr) return nullptr;

  const int tag = intAttribute(element, "tag", 0);
  const engine::Color3B color = getColor3B(textOf(element, "color", kDefaultRunColor));
  const int fontSize = intAttribute(element, "fontSize", 0);
  const char* image = attributeText(element, "image");
  engine::ui::RichElement* run = nullptr;
  // The presence of "image" alone decides the kind of run. Font name and size are then not used.
  if (image != nullptr) {
    run = engine::ui::RichElementImage::create(tag, color, kRunOpacity, image);
  } else {
    run = engine::ui::RichElementText::create(
        tag, color, kRunOpacity, text, textOf(element, "fontName", kDefaultRunFont),
        static_cast<float>(fontSize > 0 ? fontSize : kDefaultRunFontSize));
  }
  if (run == nullptr) return nullptr;
  // Tags of 0 or less are not entered, which includes the 0 read for a missing tag. This comes
  // after the null check, so no null run reaches the reader's tables.
  if (tag > 0) reader.enterTag(tag, run);
  if (const char* name = attributeText(element, "name")) reader.enterName(name, run);
  // Runs are appended, so their order in the rich text is the order in which they are built.
  richText->pushBackElement(run);
  return run;
}

}  // namespace zvk::elements
