// Text.
#include "engine/ui/Text.h"

#include "engine/ui/detail/TextUtil.h"

namespace engine::ui {

// Wraps a single label child and keeps two sizes in step: the label's measured size feeds the
// widget's content size, and a fixed content size feeds back as the label's wrapping area. Text
// and font changes go to the label first and then through labelChanged, which must come last
// because it measures the result. The label is created in init, so the setters need that to have
// succeeded.
Text* Text::create() {
  auto* text = new Text();
  return autoreleaseIfInitialised(text, text->init());
}

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize) {
  Text* widget = create();
  if (widget == nullptr) return nullptr;
  // Set directly rather than through the setters, so the widget is measured once, by setString.
  widget->fontName_ = fontName;
  widget->fontSize_ = fontSize;
  detail::applyFont(widget->label_, fontName, fontSize);
  widget->setString(text);
  return widget;
}

bool Text::init() {
  if (!Widget::init()) return false;
  label_ = Label::createWithSystemFont("", fontName_, fontSize_);
  if (label_ == nullptr) return false;
  addChild(label_, -1);
  labelChanged();
  return true;
}

void Text::setString(const std::string& text) {
  label_->setString(text);
  labelChanged();
}

void Text::setFontSize(float size) {
  fontSize_ = size;
  detail::applyFont(label_, fontName_, fontSize_);
  labelChanged();
}

void Text::setFontName(const std::string& name) {
  fontName_ = name;
  detail::applyFont(label_, fontName_, fontSize_);
  labelChanged();
}

void Text::setTextHorizontalAlignment(TextHAlignment alignment) {
  label_->setHorizontalAlignment(alignment);
}

void Text::setTextVerticalAlignment(TextVAlignment alignment) {
  label_->setVerticalAlignment(alignment);
}

Size Text::getVirtualRendererSize() const {
  return label_->getContentSize();
}

void Text::ignoreContentAdaptWithSize(bool ignore) {
  // Lifts the wrapping limits first, so that the label measures at its natural size again.
  if (ignore) label_->setDimensions(0.f, 0.f);
  Widget::ignoreContentAdaptWithSize(ignore);
}

void Text::labelChanged() {
  updateContentSizeFromRenderer();
  // Called directly so that the label is placed again even if the content size came out unchanged.
  onSizeChanged();
}

void Text::onSizeChanged() {
  const Size& size = getContentSize();
  if (!isIgnoreContentAdaptWithSize()) label_->setDimensions(size.width, size.height);
  label_->setPosition(size.width / 2.f, size.height / 2.f);
}

}  // namespace engine::ui
