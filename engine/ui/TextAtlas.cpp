// TextAtlas.
#include "engine/ui/TextAtlas.h"

#include "engine/base/Log.h"
#include "engine/label/LabelAtlas.h"

namespace engine::ui {

// Shows a text through one atlas label, held as a child at z -1. Each change of text or atlas goes
// to the label first and then through updateContentSizeFromRenderer, which adopts the label's new
// size or, once the widget was given its own, only centres the label again.
TextAtlas* TextAtlas::create() {
  auto* text = new TextAtlas();
  return autoreleaseIfInitialised(text, text->init());
}

TextAtlas* TextAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                             int itemHeight, const std::string& startCharMap) {
  TextAtlas* widget = create();
  if (widget != nullptr)
    widget->setProperty(text, charMapFile, itemWidth, itemHeight, startCharMap);
  return widget;
}

bool TextAtlas::init() {
  if (!Widget::init()) return false;
  label_ = LabelAtlas::create();
  if (label_ == nullptr) return false;
  // The renderer sits centred in the widget whatever the atlas label's own default anchor.
  label_->setAnchorPoint(Vec2(0.5f, 0.5f));
  addChild(label_, -1);
  return true;
}

void TextAtlas::setProperty(const std::string& text, const std::string& charMapFile, int itemWidth,
                            int itemHeight, const std::string& startCharMap) {
  // Tested before the label is touched, so a refused call leaves the old text and atlas in place.
  if (itemWidth <= 0 || itemHeight <= 0) {
    log("TextAtlas: cells of %d x %d refused; give positive cell sizes", itemWidth, itemHeight);
    return;
  }
  // The cast keeps bytes above 127 positive where char is signed: 0xE9 gives 233, not -23. Just
  // the first byte counts, even of a multi-byte character.
  const int startChar = startCharMap.empty() ? 0 : static_cast<unsigned char>(startCharMap[0]);
  label_->initWithString(text, charMapFile, itemWidth, itemHeight, startChar);
  updateContentSizeFromRenderer();
}

void TextAtlas::setString(const std::string& text) {
  label_->setString(text);
  updateContentSizeFromRenderer();
}

const std::string& TextAtlas::getString() const {
  return label_->getString();
}

Size TextAtlas::getVirtualRendererSize() const {
  return label_->getContentSize();
}

void TextAtlas::onSizeChanged() {
  const Size& size = getContentSize();
  label_->setPosition(size.width / 2.f, size.height / 2.f);
}

}  // namespace engine::ui
