// The bitmap-font text widget: one label drawn from a .fnt font. Engine thread only.
#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace engine {
class Label;
}

namespace engine::ui {

/// Anchor (0.5, 0.5); the content size follows the label until a size is given. A .fnt that is
/// missing or damaged is logged by the label, which then measures with the default metrics.
class TextBMFont : public Widget {
 public:
  /// Never null.
  static TextBMFont* create();
  static TextBMFont* create(const std::string& text, const std::string& fntFile);
  bool init() override;

  void setFntFile(const std::string& fntFile);
  [[nodiscard]] const std::string& getFntFile() const { return fntFile_; }
  void setString(const std::string& text);
  [[nodiscard]] const std::string& getString() const;
  [[nodiscard]] Label* getVirtualRenderer() const { return label_; }
  [[nodiscard]] Size getVirtualRendererSize() const override;

 protected:
  TextBMFont() = default;
  void onSizeChanged() override;

 private:
  Label* label_ = nullptr;  // a child
  std::string fntFile_;
};

}  // namespace engine::ui
