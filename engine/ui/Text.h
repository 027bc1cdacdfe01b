// The text widget: one label in a system font or a TrueType file. Engine thread only.
#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/label/Label.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

/// Anchor (0.5, 0.5). The content size follows the label until a size is given; with a size the
/// label wraps inside it (its dimensions are the size). The label stays centred.
class Text : public Widget {
 public:
  /// Never null.
  static Text* create();
  /// A name ending in ".ttf" is a TrueType file, anything else a system font.
  static Text* create(const std::string& text, const std::string& fontName, float fontSize);
  bool init() override;

  void setString(const std::string& text);
  [[nodiscard]] const std::string& getString() const { return label_->getString(); }
  /// Characters (code points).
  [[nodiscard]] int getStringLength() const { return label_->getStringLength(); }
  void setFontSize(float size);
  [[nodiscard]] float getFontSize() const { return fontSize_; }
  void setFontName(const std::string& name);
  [[nodiscard]] const std::string& getFontName() const { return fontName_; }
  void setTextColor(const Color4B& color) { label_->setTextColor(color); }
  [[nodiscard]] const Color4B& getTextColor() const { return label_->getTextColor(); }
  /// Wraps inside `size` (the same as giving the widget that size).
  void setTextAreaSize(const Size& size) { setContentSize(size); }
  void setTextHorizontalAlignment(TextHAlignment alignment);
  void setTextVerticalAlignment(TextVAlignment alignment);
  [[nodiscard]] Label* getVirtualRenderer() const { return label_; }
  [[nodiscard]] Size getVirtualRendererSize() const override;
  void ignoreContentAdaptWithSize(bool ignore) override;

 protected:
  Text() = default;
  void onSizeChanged() override;

 private:
  void labelChanged();

  Label* label_ = nullptr;  // a child
  std::string fontName_ = "Thonburi";
  float fontSize_ = 10.f;
};

}  // namespace engine::ui
