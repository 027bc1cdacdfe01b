// EditBox: shown text, limits, masking and the keyboard entry points.
#include "engine/extension/EditBox.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/label/Label.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/ui/detail/TextUtil.h"

namespace engine::extension {
namespace {

// Space between the box's left edge and its text.
constexpr float kTextPadding = 5.f;

// The one box the keyboard edits (not retained: a box clears it when it stops editing or dies).
EditBox* g_editingBox = nullptr;

}  // namespace

EditBox* EditBox::create(const Size& size, Scale9Sprite* background) {
  auto* box = new EditBox();
  return autoreleaseIfInitialised(box, box->initWithSizeAndBackgroundSprite(size, background));
}

EditBox* EditBox::create(const Size& size, const std::string& background, ui::TextureResType type) {
  Scale9Sprite* sprite = type == ui::TextureResType::PLIST
                             ? Scale9Sprite::createWithSpriteFrameName(background)
                             : Scale9Sprite::create(background);
  return create(size, sprite);
}

EditBox::~EditBox() {
  // The pointer is cleared just when it names this box, so destroying an idle box leaves another
  // box's editing session alone.
  if (g_editingBox == this) g_editingBox = nullptr;
}

EditBox* EditBox::getEditingBox() { return g_editingBox; }

bool EditBox::initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* background) {
  // A false return here, for a parented background or for a missing label is passed by create to
  // autoreleaseIfInitialised.
  if (!Widget::init()) return false;
  if (background != nullptr) {
    if (background->getParent() != nullptr) {
      log("EditBox: the background sprite already has a parent");
      return false;
    }
    background_ = background;
    // The background goes in at -2 and the labels at -1, so the text is drawn over the background,
    // and children added at order 0 or above come in front of both.
    addChild(background_, -2);
  }
  textLabel_ = Label::createWithSystemFont("", fontName_, fontSize_);
  placeholderLabel_ = Label::createWithSystemFont("", placeholderFontName_, placeholderFontSize_);
  if (textLabel_ == nullptr || placeholderLabel_ == nullptr) return false;
  for (Label* label : {textLabel_, placeholderLabel_}) {
    label->setAnchorPoint(Vec2(0.f, 0.5f));
    label->setVerticalAlignment(TextVAlignment::CENTER);
    addChild(label, -1);
  }
  // The size is set after the labels and background exist, because onSizeChanged is where they are
  // placed and stretched.
  setContentSize(size);
  setTouchEnabled(true);
  refresh();
  return true;
}

// --- text and look ------------------------------------------------------------------------------

std::string EditBox::limited(const std::string& text) const {
  // Returning early for 0 and below also keeps a negative limit away from the cast, which would
  // turn it into a huge unsigned number.
  if (maxLength_ <= 0) return text;
  return ui::detail::utf8Prefix(text, static_cast<std::size_t>(maxLength_));
}

void EditBox::setText(const std::string& text) {
  text_ = limited(text);
  refresh();
}

void EditBox::setPlaceHolder(const std::string& placeholder) {
  placeholder_ = placeholder;
  refresh();
}

// Reads the label rather than text_, so a PASSWORD box holding "abc" gives three masks and not the
// letters.
const std::string& EditBox::getDisplayedText() const {
  return text_.empty() ? placeholderLabel_->getString() : textLabel_->getString();
}

// Both parts are stored because setFontName and setFontSize each change one and pass the stored
// other one back in.
void EditBox::setFont(const std::string& fontName, float fontSize) {
  fontName_ = fontName;
  fontSize_ = fontSize;
  ui::detail::applyFont(textLabel_, fontName_, fontSize_);
}

void EditBox::setFontColor(const Color4B& color) {
  fontColor_ = color;
  textLabel_->setTextColor(color);
}

void EditBox::setPlaceholderFont(const std::string& fontName, float fontSize) {
  placeholderFontName_ = fontName;
  placeholderFontSize_ = fontSize;
  ui::detail::applyFont(placeholderLabel_, placeholderFontName_, placeholderFontSize_);
}

void EditBox::setPlaceholderFontColor(const Color4B& color) {
  placeholderColor_ = color;
  placeholderLabel_->setTextColor(color);
}

void EditBox::setMaxLength(int maxLength) {
  maxLength_ = maxLength;
  // text_ is passed by reference to the method that overwrites it; this works because limited
  // returns a separate string before the assignment. Raising the limit later does not bring back
  // characters that were cut.
  setText(text_);
}

void EditBox::setInputFlag(InputFlag flag) {
  inputFlag_ = flag;
  refresh();
}

// Derives both labels from text_, placeholder_ and inputFlag_, so a method that changes one of
// these must call it afterwards. Exactly one label is visible, chosen by whether text_ is empty.
// Masking changes the label's string but not text_.
void EditBox::refresh() {
  const bool masked = inputFlag_ == InputFlag::PASSWORD;
  textLabel_->setString(masked ? ui::detail::maskText(text_, kPasswordMask) : text_);
  placeholderLabel_->setString(placeholder_);
  textLabel_->setVisible(!text_.empty());
  placeholderLabel_->setVisible(text_.empty());
}

void EditBox::onSizeChanged() {
  const Size& size = getContentSize();
  if (background_ != nullptr) {
    background_->setAnchorPoint(Vec2(0.5f, 0.5f));
    background_->setPosition(size.width / 2.f, size.height / 2.f);
    background_->setPreferredSize(size);
  }
  for (Label* label : {textLabel_, placeholderLabel_}) {
    // The labels are null until initWithSizeAndBackgroundSprite creates them, so a size change
    // before that has nothing to place.
    if (label == nullptr) continue;
    label->setPosition(kTextPadding, size.height / 2.f);
    // The padding is taken off both sides: a box 200 wide gives labels 190 wide. A box narrower
    // than 10 gets 0 instead of a negative width.
    label->setDimensions(std::max(0.f, size.width - 2.f * kTextPadding), size.height);
  }
}

void EditBox::onPressStateChanged() {
  if (background_ != nullptr) background_->setOpacity(isEnabled() && isBright() ? 255 : 128);
}

// --- keyboard -----------------------------------------------------------------------------------

void EditBox::releaseUpEvent() {
  // The guard holds the box through both calls, in case the last other reference is dropped during
  // the base class's release handling.
  const RefPtr<Ref> guard(this);
  Widget::releaseUpEvent();
  openKeyboard();
}

void EditBox::openKeyboard() {
  if (editing_) return;
  const RefPtr<Ref> guard(this);
  // The previous box is closed before this one registers, so its delegate hears the end of editing
  // before this box's delegate hears the beginning.
  if (g_editingBox != nullptr) g_editingBox->closeKeyboard();
  editing_ = true;
  g_editingBox = this;
  // Told last, so a delegate that asks isEditing or getEditingBox from the callback already finds
  // this box.
  if (delegate_ != nullptr) delegate_->editBoxEditingDidBegin(this);
}

void EditBox::typeText(const std::string& text) {
  // This limit counts bytes of the raw input, before the cut to maxLength_, which counts
  // characters.
  if (text.size() > ui::detail::kMaxInputBytes) {
    log("EditBox: keyboard text of %zu bytes refused (at most %zu)", text.size(),
        ui::detail::kMaxInputBytes);
    return;
  }
  const RefPtr<Ref> guard(this);
  // Does nothing when already editing; otherwise the delegate hears the beginning before the text
  // change.
  openKeyboard();
  setText(text);
  // Passes the stored text, not the argument: with a maximum length of 3, typing "hello" reports
  // "hel".
  if (delegate_ != nullptr) delegate_->editBoxTextChanged(this, text_);
}

void EditBox::endEditing(bool notify) {
  if (!editing_) return;
  // The state is cleared before the delegate is told, so a callback that calls closeKeyboard again
  // returns at once and the end is not reported twice.
  editing_ = false;
  if (g_editingBox == this) g_editingBox = nullptr;
  if (notify && delegate_ != nullptr) delegate_->editBoxEditingDidEnd(this);
}

void EditBox::closeKeyboard() {
  const RefPtr<Ref> guard(this);
  endEditing(true);
}

void EditBox::pressReturn() {
  if (!editing_) return;
  const RefPtr<Ref> guard(this);
  endEditing(true);
  // delegate_ is read again here, so a delegate that clears itself in editBoxEditingDidEnd does
  // not get editBoxReturn.
  if (delegate_ != nullptr) delegate_->editBoxReturn(this);
}

void EditBox::onExit() {
  // Off the stage the keyboard goes away; the delegate may be leaving too, so it is not told.
  endEditing(false);
  Widget::onExit();
}

}  // namespace engine::extension
