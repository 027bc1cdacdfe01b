// TextBMFont.
#include "engine/ui/TextBMFont.h"

#include "engine/label/Label.h"

namespace engine::ui {

// Shows a text through one bitmap-font label, held as a child at z -1; a new font or text goes to
// the label first, and then the widget's size or the label's position is brought in line with it.
TextBMFont* TextBMFont::create() {
  auto* text = new TextBMFont();
  return autoreleaseIfInitialised(text, text->init());
}

TextBMFont* TextBMFont::create(const std::string& text, const std::string& fntFile) {
  TextBMFont* widget = create();
  if (widget == nullptr) return nullptr;
  widget->setFntFile(fntFile);
  widget->setString(text);
  return widget;
}

bool TextBMFont::init() {
  if (!Widget::init()) return false;
  label_ = Label::create();
  if (label_ == nullptr) return false;
  addChild(label_, -1);
  return true;
}

void TextBMFont::setFntFile(const std::string& fntFile) {
  // Stored whatever the label makes of the file, so getFntFile returns the last path asked for.
  fntFile_ = fntFile;
  label_->setBMFontFilePath(fntFile);
  updateContentSizeFromRenderer();
}

void TextBMFont::setString(const std::string& text) {
  label_->setString(text);
  updateContentSizeFromRenderer();
}

const std::string& TextBMFont::getString() const {
  return label_->getString();
}

Size TextBMFont::getVirtualRendererSize() const {
  return label_->getContentSize();
}

void TextBMFont::onSizeChanged() {
  // A 200 x 40 widget puts the label at (100, 20).
  const Size& size = getContentSize();
  label_->setPosition(size.width / 2.f, size.height / 2.f);
}

}  // namespace engine::ui
