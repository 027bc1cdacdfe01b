// The atlas text widget: a one-line text drawn from a character atlas image. Engine thread only.
#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace engine {
class LabelAtlas;
}

namespace engine::ui {

/// Anchor (0.5, 0.5); the content size follows the atlas label until a size is given.
class TextAtlas : public Widget {
 public:
  /// Never null.
  static TextAtlas* create();
  /// See setProperty.
  static TextAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth,
                           int itemHeight, const std::string& startCharMap);
  bool init() override;

  /// Cells of itemWidth x itemHeight points in `charMapFile`; the first cell shows the first
  /// character of `startCharMap` (code 0 when it is empty). Cells that are not positive are
  /// refused with a log line and change nothing.
  void setProperty(const std::string& text, const std::string& charMapFile, int itemWidth,
                   int itemHeight, const std::string& startCharMap);
  void setString(const std::string& text);
  [[nodiscard]] const std::string& getString() const;
  [[nodiscard]] LabelAtlas* getVirtualRenderer() const { return label_; }
  [[nodiscard]] Size getVirtualRendererSize() const override;

 protected:
  TextAtlas() = default;
  void onSizeChanged() override;

 private:
  LabelAtlas* label_ = nullptr;  // a child
};

}  // namespace engine::ui
