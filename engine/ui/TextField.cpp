// TextField: shown text, limits, masking and the keyboard calls.
#include "engine/ui/TextField.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/label/Label.h"
#include "engine/ui/detail/TextUtil.h"

namespace engine::ui {

// Keeps the real text in text_ and works out in refresh what the label shows. Look and font
// setters store their value and refresh; changes of text or limit go through setString, so the cut
// comes before the display. Keyboard input enters by insertText and deleteBackward, which report
// to the listener after text and label are up to date.
TextField* TextField::create() {
  auto* field = new TextField();
  return autoreleaseIfInitialised(field, field->init());
}

TextField* TextField::create(const std::string& placeholder, const std::string& fontName,
                             float fontSize) {
  TextField* field = create();
  if (field == nullptr) return nullptr;
  // Assigned directly because setFontSize applies name and size to the label together.
  field->fontName_ = fontName;
  field->setFontSize(fontSize);
  field->setPlaceHolder(placeholder);
  return field;
}

bool TextField::init() {
  if (!Widget::init()) return false;
  label_ = Label::createWithSystemFont("", fontName_, fontSize_);
  if (label_ == nullptr) return false;
  addChild(label_, -1);
  setTouchEnabled(true);
  refresh();
  return true;
}

std::string TextField::limited(const std::string& text) const {
  if (!maxLengthEnabled_) return text;
  // maxLength_ is kept at 0 or more by setMaxLength, so the cast cannot wrap to a huge count. With
  // a limit of 3, "abcde" becomes "abc".
  return detail::utf8Prefix(text, static_cast<std::size_t>(maxLength_));
}

void TextField::setString(const std::string& text) {
  text_ = limited(text);
  refresh();
}

int TextField::getStringLength() const { return static_cast<int>(detail::utf8Length(text_)); }

void TextField::setPlaceHolder(const std::string& placeholder) {
  placeholder_ = placeholder;
  refresh();
}

void TextField::setPlaceHolderColor(const Color4B& color) {
  placeholderColor_ = color;
  refresh();
}

void TextField::setTextColor(const Color4B& color) {
  textColor_ = color;
  refresh();
}

void TextField::setFontSize(float size) {
  fontSize_ = size;
  detail::applyFont(label_, fontName_, fontSize_);
  refresh();
}

void TextField::setFontName(const std::string& name) {
  fontName_ = name;
  detail::applyFont(label_, fontName_, fontSize_);
  refresh();
}

void TextField::setPasswordEnabled(bool enabled) {
  passwordEnabled_ = enabled;
  refresh();
}

void TextField::setPasswordStyleText(const std::string& pattern) {
  if (pattern.empty()) return;
  passwordPattern_ = detail::utf8First(pattern);
  refresh();
}

void TextField::setMaxLengthEnabled(bool enabled) {
  maxLengthEnabled_ = enabled;
  // Runs the present text through the limit again, so switching it on cuts at once; switching it
  // off brings no cut characters back. limited builds a new string before text_ is assigned, so
  // text_ can be its own source.
  setString(text_);
}

void TextField::setMaxLength(int length) {
  maxLength_ = std::max(0, length);
  setString(text_);
}

void TextField::attachWithIME() {
  if (attached_) return;
  // Set before the event, so a listener that calls attachWithIME again returns at the check above.
  attached_ = true;
  emitFieldEvent(EventType::ATTACH_WITH_IME);
}

void TextField::detachWithIME() {
  if (!attached_) return;
  attached_ = false;
  emitFieldEvent(EventType::DETACH_WITH_IME);
}

void TextField::insertText(const std::string& text) {
  if (text.size() > detail::kMaxInputBytes) {
    log("TextField: typed text of %zu bytes refused (at most %zu)", text.size(),
        detail::kMaxInputBytes);
    return;
  }
  const std::string before = text_;
  setString(text_ + text);
  // At the limit the cut can take the typed text off again: with limit 3, "abc" plus "d" ends as
  // "abc" and nothing is reported.
  if (text_ != before) emitFieldEvent(EventType::INSERT_TEXT);
}

void TextField::deleteBackward() {
  const std::size_t length = detail::utf8Length(text_);
  if (length == 0) return;
  setString(detail::utf8Prefix(text_, length - 1));
  emitFieldEvent(EventType::DELETE_BACKWARD);
}

void TextField::emitFieldEvent(EventType type) {
  if (!fieldCallback_) return;
  // The listener may drop the last reference to the field or replace itself; the guard and the
  // copy keep both alive until it returns.
  const RefPtr<Ref> guard(this);
  ccTextFieldCallback callback = fieldCallback_;
  callback(this, type);
}

void TextField::releaseUpEvent() {
  const RefPtr<Ref> guard(this);
  Widget::releaseUpEvent();
  attachWithIME();
}

Size TextField::getVirtualRendererSize() const { return label_->getContentSize(); }

void TextField::refresh() {
  if (text_.empty()) {
    label_->setString(placeholder_);
    label_->setTextColor(placeholderColor_);
  } else {
    label_->setString(passwordEnabled_ ? detail::maskText(text_, passwordPattern_) : text_);
    label_->setTextColor(textColor_);
  }
  updateContentSizeFromRenderer();
  // The call above skips onSizeChanged when the adopted size equals the present one, so the label
  // is placed here in either case.
  onSizeChanged();
}

void TextField::onSizeChanged() {
  const Size& size = getContentSize();
  label_->setPosition(size.width / 2.f, size.height / 2.f);
}

}  // namespace engine::ui
