// The text field widget: one line of text typed through the platform keyboard, with a
// placeholder, an optional password style and an optional maximum length. Engine thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Color.h"
#include "engine/ui/Widget.h"

namespace engine {
class Label;
}

namespace engine::ui {

/// Anchor (0.5, 0.5); the content size follows the shown label until a size is given.
/// Touch-enabled from creation: a tap attaches the keyboard (ATTACH_WITH_IME). The keyboard (the
/// host, or a test) then calls insertText and deleteBackward, which report INSERT_TEXT and
/// DELETE_BACKWARD; detachWithIME reports DETACH_WITH_IME. setString reports nothing.
///
/// Shown: the placeholder (in its colour) while the text is empty; otherwise the text, or with
/// password mode on the password pattern once per character, so the text itself is never shown.
/// With the maximum length enabled, text is cut to that many characters. Keyboard text longer
/// than detail::kMaxInputBytes bytes is refused with a log line.
class TextField : public Widget {
 public:
  enum class EventType { ATTACH_WITH_IME, DETACH_WITH_IME, INSERT_TEXT, DELETE_BACKWARD };
  using ccTextFieldCallback = std::function<void(Ref* sender, EventType type)>;

  /// Never null.
  static TextField* create();
  static TextField* create(const std::string& placeholder, const std::string& fontName,
                           float fontSize);
  bool init() override;

  // --- text -----------------------------------------------------------------------------------
  /// Cut to the maximum length when it is enabled. Reports nothing.
  void setString(const std::string& text);
  [[nodiscard]] const std::string& getString() const { return text_; }
  /// Characters (code points) of the text.
  [[nodiscard]] int getStringLength() const;
  void setPlaceHolder(const std::string& placeholder);
  [[nodiscard]] const std::string& getPlaceHolder() const { return placeholder_; }
  /// Default grey (166, 166, 166).
  void setPlaceHolderColor(const Color4B& color);
  void setTextColor(const Color4B& color);
  void setFontSize(float size);
  [[nodiscard]] float getFontSize() const { return fontSize_; }
  /// A name ending in ".ttf" is a TrueType file, anything else a system font.
  void setFontName(const std::string& name);
  [[nodiscard]] const std::string& getFontName() const { return fontName_; }

  // --- password and length --------------------------------------------------------------------
  void setPasswordEnabled(bool enabled);
  [[nodiscard]] bool isPasswordEnabled() const { return passwordEnabled_; }
  /// The first character of `pattern` stands for each typed character (default "*"); an empty
  /// pattern changes nothing.
  void setPasswordStyleText(const std::string& pattern);
  [[nodiscard]] const std::string& getPasswordStyleText() const { return passwordPattern_; }
  /// Default off.
  void setMaxLengthEnabled(bool enabled);
  [[nodiscard]] bool isMaxLengthEnabled() const { return maxLengthEnabled_; }
  /// Characters; values below 0 are taken as 0. Default 10.
  void setMaxLength(int length);
  [[nodiscard]] int getMaxLength() const { return maxLength_; }

  // --- keyboard -------------------------------------------------------------------------------
  void attachWithIME();
  void detachWithIME();
  [[nodiscard]] bool isAttachedWithIME() const { return attached_; }
  /// Appends typed text (cut to the maximum length). Refused (log line, nothing changes) when
  /// longer than detail::kMaxInputBytes.
  void insertText(const std::string& text);
  /// Removes the last character.
  void deleteBackward();

  /// Replaces any earlier listener; empty removes it.
  void addEventListener(const ccTextFieldCallback& callback) { fieldCallback_ = callback; }

  /// The label that shows the placeholder, the text or its mask.
  [[nodiscard]] Label* getVirtualRenderer() const { return label_; }
  [[nodiscard]] Size getVirtualRendererSize() const override;

 protected:
  TextField() = default;
  void releaseUpEvent() override;
  void onSizeChanged() override;

 private:
  void refresh();
  void emitFieldEvent(EventType type);
  [[nodiscard]] std::string limited(const std::string& text) const;

  Label* label_ = nullptr;  // a child
  std::string text_;
  std::string placeholder_;
  Color4B placeholderColor_{166, 166, 166, 255};
  Color4B textColor_{255, 255, 255, 255};
  std::string fontName_ = "Thonburi";
  float fontSize_ = 10.f;
  bool passwordEnabled_ = false;
  std::string passwordPattern_ = "*";
  bool maxLengthEnabled_ = false;
  int maxLength_ = 10;
  bool attached_ = false;
  ccTextFieldCallback fieldCallback_;
};

}  // namespace engine::ui
