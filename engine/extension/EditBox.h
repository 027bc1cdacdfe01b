// The edit box: a one-line text entry on a nine-slice background, edited through the platform
// keyboard, with a placeholder, a maximum length, a password flag that masks what is shown, and a
// delegate told when editing begins, the text changes, editing ends and return is pressed.
// Engine thread only.
#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/ui/Widget.h"

namespace engine {
class Label;
class Scale9Sprite;
}  // namespace engine

namespace engine::extension {

class EditBox;

/// Not retained by the box: it must outlive the box or be cleared.
class EditBoxDelegate {
 public:
  virtual ~EditBoxDelegate() = default;
  virtual void editBoxEditingDidBegin(EditBox* box) { (void)box; }
  /// The keyboard changed the text; `text` is the box's new text.
  virtual void editBoxTextChanged(EditBox* box, const std::string& text) {
    (void)box;
    (void)text;
  }
  virtual void editBoxEditingDidEnd(EditBox* box) { (void)box; }
  /// The return key was pressed (after editBoxEditingDidEnd).
  virtual void editBoxReturn(EditBox* box) = 0;
};

/// Anchor (0.5, 0.5); its size is the given one and the background is stretched to it.
/// Touch-enabled: a tap opens the keyboard. The platform keyboard (the host, or a test) then
/// reports through typeText, pressReturn and closeKeyboard; only one box edits at a time, so
/// opening one closes the other. setText reports nothing.
///
/// Shown: the placeholder (in its font and colour) while the text is empty; otherwise the text,
/// or with the PASSWORD input flag kPasswordMask once per character, so the text itself is never
/// shown. Text is cut to the maximum length (in characters); keyboard text longer than
/// ui::detail::kMaxInputBytes bytes is refused with a log line.
class EditBox : public ui::Widget {
 public:
  enum class InputMode { ANY, EMAIL_ADDRESS, NUMERIC, PHONE_NUMBER, URL, DECIMAL, SINGLE_LINE };
  enum class InputFlag {
    PASSWORD,
    SENSITIVE,
    INITIAL_CAPS_WORD,
    INITIAL_CAPS_SENTENCE,
    INITIAL_CAPS_ALL_CHARACTERS,
    LOWERCASE_ALL_CHARACTERS,
  };
  enum class KeyboardReturnType { DEFAULT, DONE, SEND, SEARCH, GO, NEXT };

  /// Shown once per character of a password box's text.
  static constexpr const char* kPasswordMask = "\u25CF";

  /// A box of `size` on `background` (retained as a child; null gives a box without one).
  /// Never null.
  static EditBox* create(const Size& size, Scale9Sprite* background);
  /// The background from an image file (LOCAL) or a sprite frame (PLIST).
  static EditBox* create(const Size& size, const std::string& background,
                         ui::TextureResType type = ui::TextureResType::LOCAL);
  bool initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* background);

  // --- text -----------------------------------------------------------------------------------
  /// Cut to the maximum length. Reports nothing.
  void setText(const std::string& text);
  [[nodiscard]] const std::string& getText() const { return text_; }
  void setPlaceHolder(const std::string& placeholder);
  [[nodiscard]] const std::string& getPlaceHolder() const { return placeholder_; }
  /// What the box shows now: the placeholder, the text, or its mask.
  [[nodiscard]] const std::string& getDisplayedText() const;

  // --- look -----------------------------------------------------------------------------------
  /// A name ending in ".ttf" is a TrueType file, anything else a system font.
  void setFont(const std::string& fontName, float fontSize);
  void setFontName(const std::string& fontName) { setFont(fontName, fontSize_); }
  void setFontSize(float fontSize) { setFont(fontName_, fontSize); }
  [[nodiscard]] const std::string& getFontName() const { return fontName_; }
  [[nodiscard]] float getFontSize() const { return fontSize_; }
  void setFontColor(const Color3B& color) { setFontColor(Color4B{color.r, color.g, color.b, 255}); }
  void setFontColor(const Color4B& color);
  [[nodiscard]] const Color4B& getFontColor() const { return fontColor_; }
  void setPlaceholderFont(const std::string& fontName, float fontSize);
  void setPlaceholderFontName(const std::string& fontName) {
    setPlaceholderFont(fontName, placeholderFontSize_);
  }
  void setPlaceholderFontSize(float fontSize) {
    setPlaceholderFont(placeholderFontName_, fontSize);
  }
  void setPlaceholderFontColor(const Color3B& color) {
    setPlaceholderFontColor(Color4B{color.r, color.g, color.b, 255});
  }
  void setPlaceholderFontColor(const Color4B& color);
  [[nodiscard]] const Color4B& getPlaceholderFontColor() const { return placeholderColor_; }
  [[nodiscard]] Scale9Sprite* getBackgroundSprite() const { return background_; }
  [[nodiscard]] Label* getTextLabel() const { return textLabel_; }
  [[nodiscard]] Label* getPlaceholderLabel() const { return placeholderLabel_; }

  // --- keyboard settings ----------------------------------------------------------------------
  /// Characters; 0 or less means no limit (the default).
  void setMaxLength(int maxLength);
  [[nodiscard]] int getMaxLength() const { return maxLength_; }
  /// Default SENSITIVE; PASSWORD masks what is shown.
  void setInputFlag(InputFlag flag);
  [[nodiscard]] InputFlag getInputFlag() const { return inputFlag_; }
  /// Recorded for the keyboard (default SINGLE_LINE).
  void setInputMode(InputMode mode) { inputMode_ = mode; }
  [[nodiscard]] InputMode getInputMode() const { return inputMode_; }
  /// Recorded for the keyboard (default DEFAULT).
  void setReturnType(KeyboardReturnType type) { returnType_ = type; }
  [[nodiscard]] KeyboardReturnType getReturnType() const { return returnType_; }
  /// Not retained.
  void setDelegate(EditBoxDelegate* delegate) { delegate_ = delegate; }
  [[nodiscard]] EditBoxDelegate* getDelegate() const { return delegate_; }

  // --- the keyboard (host or test) ------------------------------------------------------------
  /// Starts editing (editBoxEditingDidBegin); another box that was editing ends first.
  void openKeyboard();
  /// The keyboard's new text for the box: cut to the maximum length, then
  /// editBoxTextChanged. Opens the keyboard first when it is closed. Refused (log line, nothing
  /// changes) when longer than ui::detail::kMaxInputBytes.
  void typeText(const std::string& text);
  /// Return key: editing ends (editBoxEditingDidEnd), then editBoxReturn. Ignored while the
  /// keyboard is closed.
  void pressReturn();
  /// Editing ends without return (editBoxEditingDidEnd). Ignored while closed.
  void closeKeyboard();
  [[nodiscard]] bool isEditing() const { return editing_; }
  /// The box being edited, or null.
  [[nodiscard]] static EditBox* getEditingBox();

  void onExit() override;

 protected:
  EditBox() = default;
  ~EditBox() override;
  void releaseUpEvent() override;
  void onSizeChanged() override;
  void onPressStateChanged() override;

 private:
  void refresh();
  [[nodiscard]] std::string limited(const std::string& text) const;
  /// Ends editing, telling the delegate only when `notify`.
  void endEditing(bool notify);

  Scale9Sprite* background_ = nullptr;  // a child, or null
  Label* textLabel_ = nullptr;          // children
  Label* placeholderLabel_ = nullptr;
  std::string text_;
  std::string placeholder_;
  std::string fontName_ = "Arial";
  float fontSize_ = 20.f;
  Color4B fontColor_{255, 255, 255, 255};
  std::string placeholderFontName_ = "Arial";
  float placeholderFontSize_ = 20.f;
  Color4B placeholderColor_{166, 166, 166, 255};
  int maxLength_ = 0;
  InputFlag inputFlag_ = InputFlag::SENSITIVE;
  InputMode inputMode_ = InputMode::SINGLE_LINE;
  KeyboardReturnType returnType_ = KeyboardReturnType::DEFAULT;
  EditBoxDelegate* delegate_ = nullptr;  // not retained
  bool editing_ = false;
};

}  // namespace engine::extension
